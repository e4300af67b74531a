/*
 * Builds the control looks that every editor in the process shares, turns parameter echoes into
 * the editor-only indices that show them, and passes switchboard calls on to whichever panels,
 * keyboard, toolbar and frame have been registered. The three style tables are created lazily by
 * their getters and freed by the destructor of the last live instance, with the count and every
 * table guarded by one static mutex. Echoes go out twice: once under the index given by
 * ZelkDrivers::EchoIndex, then as a recomputed effect-pair switch when the index belongs to a
 * pair. Every forwarding call checks its target for null and does nothing when it is unset.
 */
#include "ZelkGuiInterface.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "ACablePanel.h"
#include "ADisplay.h"
#include "AFrame.h"
#include "AKeyboard.h"
#include "BitmapManager.h"
#include "InstrumentInterface.h"
#include "StylesPartages.h"
#include "ZelkBar.h"
#include "ZelkDrivers.h"
#include "ZelkIndices.h"

namespace
{
namespace ZI = ZelkIndices;

using namespace stylesPartages;
// These asserts make each create loop below read exactly one look per table slot, so adding a
// style without a look, or a look without a style, fails to compile.
static_assert(std::size(kKnobLooks) == ZelkGuiInterface::kNbrKnobStyles, "one look per shared knob style");
static_assert(std::size(kJackLooks) == ZelkGuiInterface::kNbrConnectorStyles, "one look per jack style");
static_assert(std::size(kSwitchLooks) == ZelkGuiInterface::kNbrSwitchStyles, "one look per shared switch style");

// Every shared switch style is built with two positions, whatever its look.
constexpr int kSwitchPositions = 2;

// Returns the first effect switch that lists `index` as either member, or null when the index
// belongs to no pair.
const ZI::EffectSwitch* PairOf(int index)
{
    for (const ZI::EffectSwitch& s : ZI::kEffectSwitches)
        if (s.first == index || s.second == index)
            return &s;
    return nullptr;
}

// The table is a unique_ptr to a std::array, so the style type comes from
// element_type::value_type. The caller must have created the table already. The typed null keeps
// both returns the same pointer type.
template <typename Table>
auto* Entry(Table& table, int i)
{
    using Style = typename Table::element_type::value_type;
    if (i < 0 || i >= int(table->size()))
        return static_cast<Style*>(nullptr);
    return table->data() + i;
}
} // namespace

std::mutex ZelkGuiInterface::sStylesLock_;
int ZelkGuiInterface::sRegisterCount_ = 0;
std::unique_ptr<std::array<AKnobStyle, ZelkGuiInterface::kNbrKnobStyles>> ZelkGuiInterface::sKnobStyles_;
std::unique_ptr<std::array<ACableConnectorStyle, ZelkGuiInterface::kNbrConnectorStyles>>
    ZelkGuiInterface::sConnectorStyles_;
std::unique_ptr<std::array<ASwitchStyle, ZelkGuiInterface::kNbrSwitchStyles>> ZelkGuiInterface::sSwitchStyles_;

// Each instance adds to the count, whether or not it ever asks for a style.
ZelkGuiInterface::ZelkGuiInterface()
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    ++sRegisterCount_;
}

ZelkGuiInterface::~ZelkGuiInterface()
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    // Only the instance that brings the count to zero frees the tables. A later getter call
    // rebuilds them from the look tables.
    if (--sRegisterCount_ == 0)
        deleteStyles();
}

// ---- Shared looks ----

void ZelkGuiInterface::createKnobStyles()
{
    // Each build makes a fresh array, so a pointer handed out before deleteStyles never points
    // into the new one.
    sKnobStyles_ = std::make_unique<std::array<AKnobStyle, kNbrKnobStyles>>();
    for (int i = 0; i < kNbrKnobStyles; ++i)
    {
        const KnobLook& l = kKnobLooks[i];
        AKnobStyle& s = (*sKnobStyles_)[i];
        s = AKnobStyle(getBitmap(l.bitmap), l.width, l.height, l.frames, true, nullptr);
        s.stepped = l.stepped;
        // Equal start and end angles in a look mean "keep the angles the AKnobStyle constructor
        // chose".
        if (l.startAngle != l.endAngle)
        {
            s.startAngle = l.startAngle;
            s.endAngle = l.endAngle;
        }
        s.circular = !l.linearOnly;
        s.stepOnClick = l.stepOnClick;
    }
}

void ZelkGuiInterface::createConnectorStyles()
{
    sConnectorStyles_ = std::make_unique<std::array<ACableConnectorStyle, kNbrConnectorStyles>>();
    for (int i = 0; i < kNbrConnectorStyles; ++i)
    {
        const JackLook& l = kJackLooks[i];
        ACableConnectorStyle& s = (*sConnectorStyles_)[i];
        // Jacks are square: the single size fills both width and height.
        s = ACableConnectorStyle(getBitmap(l.bitmap), l.size, l.size, true, l.ringFrames);
        s.connectedFrame = l.connectedFrame;
    }
}

void ZelkGuiInterface::createSwitchStyles()
{
    sSwitchStyles_ = std::make_unique<std::array<ASwitchStyle, kNbrSwitchStyles>>();
    for (int i = 0; i < kNbrSwitchStyles; ++i)
    {
        const SwitchLook& l = kSwitchLooks[i];
        ASwitchStyle& s = (*sSwitchStyles_)[i];
        s = ASwitchStyle(getBitmap(l.bitmap), l.width, l.height, kSwitchPositions, true, nullptr);
        s.reversed = l.reversed;
    }
}

void ZelkGuiInterface::deleteStyles()
{
    sKnobStyles_.reset();
    sConnectorStyles_.reset();
    sSwitchStyles_.reset();
}

AKnobStyle* ZelkGuiInterface::getKnobStyle(int i)
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    // The three tables are created independently, each on its own first request. A returned
    // pointer stays valid only until the last instance's destructor frees the table.
    if (!sKnobStyles_)
        createKnobStyles();
    return Entry(sKnobStyles_, i);
}

ACableConnectorStyle* ZelkGuiInterface::getConnectorStyle(int i)
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    if (!sConnectorStyles_)
        createConnectorStyles();
    return Entry(sConnectorStyles_, i);
}

ASwitchStyle* ZelkGuiInterface::getSwitchStyle(int i)
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    if (!sSwitchStyles_)
        createSwitchStyles();
    return Entry(sSwitchStyles_, i);
}

VSTGUI::CBitmap* ZelkGuiInterface::getBitmap(int id)
{
    return BitmapManager::getBitmap(id);
}

bool ZelkGuiInterface::HasStyles()
{
    std::lock_guard<std::mutex> verrou(sStylesLock_);
    return sKnobStyles_ || sConnectorStyles_ || sSwitchStyles_;
}

// ---- Echoes ----

void ZelkGuiInterface::setParameter(int index, float value)
{
    // The base broadcast uses the translated index. The pair check below uses the untranslated
    // one, because pairs are keyed by the model's own indices.
    GuiInterface::setParameter(ZelkDrivers::EchoIndex(index), value);
    EffectPairEcho(index);
}

void ZelkGuiInterface::EffectPairEcho(int index)
{
    // Nothing is echoed for an index outside every pair, or before an instrument is attached.
    const ZI::EffectSwitch* pair = PairOf(index);
    InstrumentInterface* instrument = getInstrumentInterface();
    if (pair == nullptr || instrument == nullptr)
        return;
    // The switch lights while both members are up; the second is not read
    // when the first already decides.
    const bool on = instrument->getParameter(pair->first) >= 0.5f && instrument->getParameter(pair->second) >= 0.5f;
    GuiInterface::setParameter(pair->index, on ? 1.0f : 0.0f);
}

// ---- Switchboard ----

void ZelkGuiInterface::sendNoteOn(int key)
{
    // Notes arriving before a keyboard is registered are dropped, not queued.
    if (keyboard_ != nullptr)
        keyboard_->setNote(key, true);
}

void ZelkGuiInterface::sendNoteOff(int key)
{
    if (keyboard_ != nullptr)
        keyboard_->setNote(key, false);
}

void ZelkGuiInterface::PadText(int pad, const char* text)
{
    // `pad` is one of the four kPad constants and is not range-checked here.
    if (pads_[pad] != nullptr)
        pads_[pad]->setText(text);
}

void ZelkGuiInterface::setCableTension(double value)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableTension(std::pow(value, 4.0) * kTensionSpan + kTensionMin);
}

double ZelkGuiInterface::getCableTension()
{
    if (cabledPanel_ == nullptr)
        return 0.0;
    // A tension below the slider's range reads as its bottom, not NaN.
    const double t = (cabledPanel_->getCableTension() - kTensionMin) / kTensionSpan;
    // The fourth root inverts the mapping: 3.59375 gives (3.59375 - 2.5) / 17.5 = 0.0625, whose
    // fourth root is 0.5. A tension above 20 reads above 1, because only the bottom is clamped.
    return std::sqrt(std::sqrt(std::max(t, 0.0)));
}

void ZelkGuiInterface::setFingerActive(bool active)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setFingerActive(active);
}

void ZelkGuiInterface::setCableFilterAll(bool all)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterAll(all);
}

void ZelkGuiInterface::setCableFilterSolo(bool solo)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterSolo(solo);
}

void ZelkGuiInterface::setCableFilterRed(bool show)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterRed(show);
}

void ZelkGuiInterface::setCableFilterYellow(bool show)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterYellow(show);
}

void ZelkGuiInterface::setCableFilterGreen(bool show)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterGreen(show);
}

void ZelkGuiInterface::setCableFilterBlue(bool show)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterBlue(show);
}

void ZelkGuiInterface::setCableFilterWhite(bool show)
{
    if (cabledPanel_ != nullptr)
        cabledPanel_->setCableFilterWhite(show);
}

void ZelkGuiInterface::setScrollOffset(int offset)
{
    if (frame_ != nullptr)
        frame_->setScrollOffset(offset);
}

int ZelkGuiInterface::getScrollOffset() const
{
    return frame_ != nullptr ? frame_->getScrollOffset() : 0;
}

void ZelkGuiInterface::enableScroll(bool enabled)
{
    if (frame_ != nullptr)
        frame_->enableScroll(enabled);
}

void ZelkGuiInterface::setAutoScroll(bool autoScroll)
{
    if (frame_ != nullptr)
        frame_->setAutoScroll(autoScroll);
}

void ZelkGuiInterface::close()
{
    // The cable panel is closed before the frame that contains it.
    if (cabledPanel_ != nullptr)
        cabledPanel_->close();
    if (frame_ != nullptr)
        frame_->close();
}

void ZelkGuiInterface::setCabledPanel(ACablePanel* panel)
{
    cabledPanel_ = panel;
    // The toolbar re-reads the tension through getCableTension, so after a null panel it shows 0.
    if (toolbar_ != nullptr)
        toolbar_->updateCableTension();
}

void ZelkGuiInterface::setToolbar(ZelkBar* toolbar)
{
    toolbar_ = toolbar;
    // A toolbar registered after the cable panel also picks up the current tension straight away.
    if (toolbar_ != nullptr)
        toolbar_->updateCableTension();
}

void ZelkGuiInterface::presetClean()
{
    if (toolbar_ != nullptr)
        toolbar_->presetClean();
}

void ZelkGuiInterface::presetModified()
{
    if (toolbar_ != nullptr)
        toolbar_->presetModified();
}
