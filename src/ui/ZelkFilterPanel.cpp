/*
 * Draws one rack filter module whose face changes with its filter type. The constructor builds the
 * fixed face, pulls out the optional knobs, selectors and shared modulation inputs, then applies
 * the current type. Each later change of the type parameter reaches typeChanged through
 * setParameter: it hides every optional part, then adds back and places those the new type's face
 * lists. Clicking the type strip asks the instrument to step the type, and the echoed parameter
 * redraws the face. Hover over the title and strip only changes outlines.
 */
#include "ZelkFilterPanel.h"

#include "IndexParametres.h"

#include <utility>

#include "ACableInput.h"
#include "AHighlightCadre.h"
#include "AKnob.h"
#include "ASelect.h"
#include "BitmapManager.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "ControlArguments.h"
#include "FilterTypes.h"
#include "GuiInterface.h"
#include "ZelkIndices.h"
#include "ZelkInterface.h"

using namespace ControlArguments;

namespace
{
constexpr int kHidden = FilterTypes::kHidden;

// Each filter's knob parameters: cutoff, resonance and gain 7 apart, the
// type knob one apart.
constexpr int kCutoff = IndexFiltre::kCoupure(1);
constexpr int kResonance = IndexFiltre::kResonance(1);
constexpr int kGain = IndexFiltre::kGain(1);
// The parameter distance from one filter's cutoff to the next filter's; cutoff, resonance and gain
// of filter i all add i times this stride.
constexpr int kKnobStride = IndexFiltre::kCoupure(2) - IndexFiltre::kCoupure(1);
constexpr int kTypeKnob = IndexFiltre::kType(1);
constexpr int kModulationRow = 191;

using TypeFace = FilterTypes::TypeFace;
constexpr const TypeFace* kTypes = FilterTypes::kFaces;

// Where "Freq. modulation 2" stands before the first type is shown.
constexpr int kSecondModulationX = 54;

// The title frame and the type strip, in panel coordinates.
constexpr int kStripLeft = 11, kStripRight = 101, kTypeStripTop = 9, kTypeStripBottom = 17;
constexpr int kTitleLeft = 42, kTitleRight = 76, kTitleTop = 3, kTitleBottom = 7;

constexpr char kResonanceName[] = "Filter Resonance";

// The key-follow and sequencer selectors of filter i + 1.
constexpr int kKeyFollow = IndexFiltre::kSuiviClavier(1);
// Key follow and sequencer selectors sit one parameter apart inside each filter, so selector k of
// filter i is kKeyFollow + k + i * kSelectStride.
constexpr int kSelectStride = IndexFiltre::kSelecteur(2) - IndexFiltre::kSelecteur(1);
constexpr int kSelectEntries = 5;
const char* const kSelectLists[2][kSelectEntries] = {
    {"No", "K1", "K2", "K3", "K4"},
    {"No", "S1", "S2", "S3", "S4"},
};
constexpr const FilterTypes::Place* kSelectPlaces = FilterTypes::kSelectPlaces;
constexpr VSTGUI::CColor kSelectText{255, 224, 0, 255};

// Stepped knobs move by frames; stepOnClick lets a click advance the two-way knob.
AKnobStyle Style(const FilterTypes::Look& look, int frames, bool stepped = false, bool stepOnClick = false)
{
    AKnobStyle s(BitmapManager::getBitmap(look.bitmap), look.width, look.height, frames, true, nullptr);
    s.stepped = stepped;
    s.stepOnClick = stepOnClick;
    return s;
}
} // namespace

ZelkFilterPanel::ZelkFilterPanel(ZelkInterface* instrument, int index, const char* name, ModifiableRack* rack)
    : Panel2U(instrument, name, rack), zelk_(instrument), index_(index),
      cutoffStyle_(Style(FilterTypes::kCutoffLook, kKnobFrames)),
      resonanceStyle_(Style(FilterTypes::kResonanceLook, kKnobFrames)),
      sevenWayStyle_(Style(FilterTypes::kSevenWayLook, 7, true)),
      twoWayStyle_(Style(FilterTypes::kTwoWayLook, 2, true, true)),
      gainStyle_(Style(FilterTypes::kGainLook, kKnobFrames)),
      jackStyle_(BitmapManager::getBitmap(FilterTypes::kJackLook.bitmap), FilterTypes::kJackLook.width,
                 FilterTypes::kJackLook.height, true),
      modulationStyle_(BitmapManager::getBitmap(FilterTypes::kModulationLook.bitmap),
                       FilterTypes::kModulationLook.width, FilterTypes::kModulationLook.height, true, kKnobFrames),
      selectStyle_(BitmapManager::getBitmap(FilterTypes::kSelectLook.bitmap), FilterTypes::kSelectLook.width,
                   FilterTypes::kSelectLook.height, 10, kSelectText)
{
    for (int t = 0; t < FilterTypes::kNbrTypes; ++t)
        backgrounds_[size_t(t)] = BitmapManager::getBitmap(kTypes[t].background);
    // The face is built first so that inputs() exists before the shared inputs are removed.
    buildFace(ModuleFaces::kFilter, index);
    // The shared place shows one of its two inputs once a type is known.
    removeComponent(inputs()[kFrequencyModulation1]);
    removeComponent(inputs()[kResonanceModulation]);
    cutoff_ = std::make_unique<AKnob>(&cutoffStyle_, instrument, kCutoff + kKnobStride * index, kNoSecondary,
                                      kLearnable);
    resonance_ = std::make_unique<AKnob>(&resonanceStyle_, instrument, kResonance + kKnobStride * index,
                                         kNoSecondary, kLearnable);
    typeKnob_ = std::make_unique<AKnob>(&sevenWayStyle_, instrument, kTypeKnob + index, kNoSecondary, kLearnable);
    gain_ = std::make_unique<AKnob>(&gainStyle_, instrument, kGain + kKnobStride * index, kNoSecondary, kLearnable);
    const int typeParameter = ZelkIndices::kFilterTypes[size_t(index)];
    // The listener is registered before the first typeChanged, and the initial face is drawn from
    // the parameter's current value.
    instrument->getGuiInterface()->addParameterListener(typeParameter, this);
    for (size_t k = 0; k < selects_.size(); ++k)
    {
        selects_[k] = std::make_unique<ASelect>(&selectStyle_, instrument, kKeyFollow + int(k) + kSelectStride * index,
                                                kSelectLists[k], kSelectEntries);
        selects_[k]->setLocation(kSelectPlaces[k].x, kSelectPlaces[k].y);
    }
    // If type_ already equals the current type, typeChanged returns at once and the optional parts
    // stay hidden.
    typeChanged(FilterTypes::TypeOfValue(instrument->getParameter(typeParameter)));
    titleFrame_ = std::make_unique<AHighlightCadre>();
    titleFrame_->setBounds(41, 2, 34, 8);
    addComponent(titleFrame_.get());
}

ACableConnectorStyle* ZelkFilterPanel::ownConnectorStyle(int code)
{
    // Only face code kOwnStyleB gets the modulation style; any other code gets the plain jack
    // style.
    return code == ModuleFaces::kOwnStyleB ? &modulationStyle_ : &jackStyle_;
}

ZelkFilterPanel::~ZelkFilterPanel() = default;

void ZelkFilterPanel::Hide()
{
    // Removes every optional part, including any that is not currently shown, so typeChanged can
    // start from an empty set.
    removeComponent(inputs()[kFrequencyModulation1]);
    removeComponent(inputs()[kResonanceModulation]);
    for (auto& select : selects_)
        removeComponent(select.get());
    removeComponent(resonance_.get());
    removeComponent(gain_.get());
    removeComponent(typeKnob_.get());
    removeComponent(cutoff_.get());
}

void ZelkFilterPanel::typeChanged(int type)
{
    // Repeated echoes of the same type cost nothing and do not repaint.
    if (type == type_)
        return;
    Hide();
    type_ = type;
    // An unknown type, e.g. -1 or a value of kNbrTypes or more, leaves every optional part hidden
    // and no background drawn.
    const bool known = type >= 0 && type < FilterTypes::kNbrTypes;
    ACableInput* second = inputs()[kFrequencyModulation2];
    // The second modulation input is always shown; only its x changes with the type.
    second->setLocation(known ? kTypes[type].secondModulationX : kSecondModulationX, kModulationRow);
    if (known)
    {
        const TypeFace& face = kTypes[type];
        // The two modulation inputs share one place, and the face decides which of them is shown.
        addComponent(inputs()[face.resonanceInput ? kResonanceModulation : kFrequencyModulation1]);
        for (auto& select : selects_)
            addComponent(select.get());
        const std::pair<AKnob*, FilterTypes::Place> knobs[] = {
            {resonance_.get(), face.resonance},
            {gain_.get(), face.gain},
            {typeKnob_.get(), face.typeKnob},
            {cutoff_.get(), face.cutoff},
        };
        for (const auto& [knob, place] : knobs)
        {
            // A knob with x set to kHidden stays out of this type's face.
            if (place.x == kHidden)
                continue;
            knob->setLocation(place.x, place.y);
            addComponent(knob);
        }
        resonance_->setStyle(face.resonanceLikeCutoff ? &cutoffStyle_ : &resonanceStyle_);
        typeKnob_->setStyle(face.sevenWay ? &sevenWayStyle_ : &twoWayStyle_);
        // Other types never reset the name, so once set it stays until the knob gets another.
        if (face.namesResonance)
            resonance_->setName(kResonanceName);
    }
    repaint();
}

void ZelkFilterPanel::setParameter(int, float value)
{
    typeChanged(FilterTypes::TypeOfValue(value));
}

bool ZelkFilterPanel::mousePressed(int x, int y, int buttons)
{
    // The bounds are inclusive: x 11 to 101 and y 9 to 17 in panel coordinates.
    if (x >= kStripLeft && x <= kStripRight && y >= kTypeStripTop && y <= kTypeStripBottom)
    {
        // The new type comes back through the type parameter's echo.
        zelk_->stepFilterType(index_);
        return true;
    }
    return Panel2U::mousePressed(x, y, buttons);
}

bool ZelkFilterPanel::mouseMoved(int x, int y)
{
    APanel::mouseMoved(x, y);
    const bool title = x >= kTitleLeft && x <= kTitleRight && y >= kTitleTop && y <= kTitleBottom;
    const bool strip = x >= kStripLeft && x <= kStripRight && y >= kTypeStripTop && y <= kTypeStripBottom;
    // Repaints only when a hover state flips, not on every move.
    if (title != titleHover_ || strip != typeHover_)
        repaint();
    titleHover_ = title;
    typeHover_ = strip;
    return true;
}

bool ZelkFilterPanel::mouseExited()
{
    APanel::mouseExited();
    if (titleHover_ || typeHover_)
        repaint();
    titleHover_ = false;
    typeHover_ = false;
    return true;
}

void ZelkFilterPanel::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    APanel::paint(ctx, x, y);
    ctx->setFrameColor(VSTGUI::kWhiteCColor);
    if (titleHover_)
        ctx->drawRect(VSTGUI::CRect(x + 41, y + 3, x + 76, y + 9));
    if (typeHover_)
        ctx->drawRect(VSTGUI::CRect(x + 3, y + 9, x + 110, y + 18));
}

void ZelkFilterPanel::paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect&)
{
    // This overload draws no hover outlines.
    APanel::paint(ctx, x, y);
}

void ZelkFilterPanel::paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                                unsigned char alpha)
{
    if (type_ >= 0 && type_ < FilterTypes::kNbrTypes)
        backgrounds_[size_t(type_)]->drawAlphaBlend(ctx, area, offset, alpha);
    // The title is drawn only for an unscrolled strip, when offset.y is 0, and only when a title
    // bitmap exists. It goes into the box 41 to 74 by 3 to 8 from the area's corner.
    if (offset.y != 0 || title() == nullptr)
        return;
    title()->draw(ctx, VSTGUI::CRect(area.left + 41, area.top + 3, area.left + 74, area.top + 8),
                  VSTGUI::CPoint(0, 0));
}
