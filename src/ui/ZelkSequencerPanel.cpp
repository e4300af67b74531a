/*
 * Builds the sequencer page from the layout tables of inventaireSequenceur. Each look and control
 * is made through parts_, placed, and added to the page in build's order, and the trigger jacks
 * are also registered with the connection manager when there is one. The chorus and phaser
 * controls live in two seven-slot groups: setParameter, driven by the effect-selection parameter,
 * takes one group off the page and adds the other, and paintBack draws the matching image. A press
 * on the effect label flips that parameter through the facade, and its echo then drives the swap.
 * At idle, the page lights the current step's lamp and sets the sequencer lamp from the facade's
 * state.
 */
#include "ZelkSequencerPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ACableConnectorStyle.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "AHighlightCadre.h"
#include "AKickButton.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ALamp.h"
#include "ASelect.h"
#include "ASelectStyle.h"
#include "ASwitch.h"
#include "ASwitchStyle.h"
#include "BitmapManager.h"
#include "CableConnectionManager.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "ControlArguments.h"
#include "PageRows.h"
#include "PageText.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "InventaireSequenceur.h"

using namespace ControlArguments;
using namespace inventaireSequenceur;

using PageRows::Place;
using PageRows::Placed;
using PageRows::Stride;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// Passed to setInversion for the start and stop buttons.
constexpr float kInverted = 1.0f;

// The effect's label: a press inside switches the effect.
constexpr int kLabelLeft = 900;
constexpr int kLabelRight = 939;
constexpr int kLabelTop = 5;
constexpr int kLabelBottom = 24;
// The highlight frame around the shown effect's label.
constexpr int kPhaserFrame[] = {905, 15, 49, 15};
constexpr int kChorusFrame[] = {913, 15, 30, 9};
// A value of 0.5 selects the chorus, while 0.6 selects the phaser.
constexpr float kEffectThreshold = 0.5f;

// The order in which each group is put on the page.
constexpr int kChorusOrder[] = {IndexChorus::kType,          IndexChorus::kVitesse,       IndexChorus::kRetard,
                                IndexChorus::kProfondeur,    IndexChorus::kVitesseStereo, IndexChorus::kLargeurStereo,
                                IndexChorus::kNiveauEffet};
constexpr int kPhaserOrder[] = {IndexPhaser::kType,        IndexPhaser::kVitesse,     IndexPhaser::kProfondeur,
                                IndexPhaser::kBalayage,    IndexPhaser::kNiveauEffet, IndexPhaser::kResonance,
                                IndexPhaser::kLargeurStereo};

constexpr const char* kSequencerCategory = "Sequencer";
// The zero coordinates are never used, because hidden outputs are not placed on the page.
constexpr Named kSequencerTriggers[] = {{108, 0, 0, "Sequencer trigger"}};
// The k-th step's output is numbered 109 + k, so with eight steps the outputs run from 109 to 116.
constexpr int kStepOutputs = 109;

// Shared looks of the editor used here.
constexpr int kSharedPhaserKnob = 0;
constexpr int kSharedStepLamp = 1;
constexpr int kSharedDirection = 5;

// Count gives 10 entries here and 12 for the line-order list, which is the number each select is
// told it holds.
constexpr const char* kNextStepList[] = {"--", "1", "2", "3", "4", "5", "6", "7", "8", "ran"};
constexpr const char* kLineOrderList[] = {"L123", "L321", "L12", "L13", "L23", "C123",
                                          "C321", "C12",  "C13", "C23", "rand", "--"};

// The template deduces the array length, so a select's entry count follows its list if the list
// grows.
template <size_t N>
int Count(const char* const (&)[N])
{
    return static_cast<int>(N);
}
} // namespace

ZelkSequencerPanel::ZelkSequencerPanel(ZelkInterface* facade)
    : APanel(nullptr, nullptr), facade_(facade), manager_(facade->getConnectionManager()),
      chorusImage_(BitmapManager::getBitmap(kChorusImage)), phaserImage_(BitmapManager::getBitmap(kPhaserImage))
{
    // The page registers itself with the GUI interface, and the destructor clears that entry only
    // while it still points here.
    auto* gui = static_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
    gui->setSequencerPanel(this);
    build();
    // The highlight frame is made after build, so it is added after every built control. The
    // effect groups are added later still, by the first swap.
    frame_ = parts_.Make<AHighlightCadre>();
    addComponent(frame_);
    // effect_ starts at kNoEffectShown, so this first call always takes one branch and puts the
    // current effect's group on the page. Listening starts only after that.
    setParameter(kEffectSelect, facade_->getParameter(kEffectSelect));
    gui->addParameterListener(kEffectSelect, this);
}

ZelkSequencerPanel::~ZelkSequencerPanel()
{
    auto* gui = static_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
    if (gui->getSequencerPanel() == this)
        gui->setSequencerPanel(nullptr);
    // Runs after the GUI entry is cleared. Release receives both the page and the manager, so
    // shown controls and registered jacks are both handed back.
    parts_.Release(*this, manager_);
}

void ZelkSequencerPanel::build()
{
    // The looks are made first because every builder after this one draws controls with them.
    const Looks looks = MakeLooks();
    BuildStepKnobs(looks);
    BuildFilterBank(looks);
    BuildDelay(looks);
    BuildChorus(looks);
    BuildTriggerInputs(looks);
    BuildStepSwitches(looks);
    BuildStepLamps();
    Add(KnobAt(looks.rate, kRate));
    Add(KnobAt(looks.standard, kSustainTime));
    BuildHiddenOutputs(looks);
    BuildSettings(looks);
    BuildPhaser();
}

ZelkSequencerPanel::Looks ZelkSequencerPanel::MakeLooks()
{
    auto bitmap = [](int id) { return ZelkGuiInterface::getBitmap(id); };
    // Every look is kept by parts_, so it lives as long as the page. The small knob alone gets its
    // own sweep angles and centre after construction.
    Looks l{};
    l.standard = parts_.Keep<AKnobStyle>(bitmap(6004), kStandard.width, kStandard.height, kKnobFrames, true, nullptr);
    l.rate = parts_.Keep<AKnobStyle>(bitmap(6050), kRateLook.width, kRateLook.height, kKnobFrames, true, nullptr);
    l.small = parts_.Keep<AKnobStyle>(bitmap(6005), kSmall.width, kSmall.height, kKnobFrames, true, nullptr);
    l.small->startAngle = 0.9425f;
    l.small->endAngle = 5.3407f;
    l.small->centreX = 10;
    l.small->centreY = 9;
    l.vca1Bus = parts_.Keep<ASwitchStyle>(bitmap(4000), kBus.width, kBus.height, 2, true, nullptr);
    l.vca2Bus = parts_.Keep<ASwitchStyle>(bitmap(4001), kBus.width, kBus.height, 2, true, nullptr);
    l.tempoSync = parts_.Keep<ASwitchStyle>(bitmap(4002), kBus.width, kBus.height, 2, true, nullptr);
    const Size& jackLook = inventaireSequenceur::kJackLook;
    l.triggerJack = parts_.Keep<ACableConnectorStyle>(bitmap(9001), jackLook.width, jackLook.height, true);
    l.triggerJack->connectedFrame = true;
    l.smallA = parts_.Keep<ASwitchStyle>(bitmap(4012), kSmallSwitch.width, kSmallSwitch.height, 2, true, nullptr);
    l.smallB = parts_.Keep<ASwitchStyle>(bitmap(4011), kSmallSwitch.width, kSmallSwitch.height, 2, true, nullptr);
    return l;
}

void ZelkSequencerPanel::Add(AComponent* c)
{
    addComponent(c);
}

AKnob* ZelkSequencerPanel::KnobAt(AKnobStyle* style, const Place& p)
{
    // The knob is owned by parts_, and Placed returns it after positioning it from p, so callers
    // may still name it or add it.
    return Placed(parts_.Make<AKnob>(style, facade_, p.index, kNoSecondary, kLearnable), p);
}

ASwitch* ZelkSequencerPanel::SwitchAt(ASwitchStyle* style, const Place& p)
{
    return Placed(parts_.Make<ASwitch>(style, facade_, p.index, kLearnable), p);
}

AKickButton* ZelkSequencerPanel::KickAt(ASwitchStyle* style, const Place& p)
{
    return Placed(parts_.Make<AKickButton>(style, facade_, p.index), p);
}

// The three rows of step values, the next-step knobs and the glides.
void ZelkSequencerPanel::BuildStepKnobs(const Looks& l)
{
    for (const Stride& row : kStepValues)
        PageRows::Each(row, [&](const Place& p, int) { Add(KnobAt(l.standard, p)); });
    PageRows::Each(kNextStepKnobs, [&](const Place& p, int) { Add(KnobAt(l.standard, p)); });
    for (const Place& p : kGlides)
        Add(KnobAt(l.standard, p));
}

// The filter bank: band gains and Qs, the outer bands, its volume and its
// bus switches.
void ZelkSequencerPanel::BuildFilterBank(const Looks& l)
{
    // Bands 2 to 13: gains and Qs named by their frequency, in index order.
    auto bands = [&](const Stride& first, AKnobStyle* style, const char* suffix) {
        // Column c starts at index first.index + c * kBankRows, at x first.x + c * xStep. Within a
        // column, the index rises by 1 and y by yStep for each of the kBankRows knobs.
        for (int c = 0; c < kBankColumns; ++c)
        {
            const Stride column = {first.index + c * kBankRows, 1, first.x + c * first.xStep, 0, first.y,
                                   first.yStep, kBankRows};
            PageRows::Each(column, [&](const Place& p, int) {
                auto* k = KnobAt(style, p);
                // The frequency table is read by offset from the group's first index. For example,
                // the first knob of the second column reads kBandFrequencies[kBankRows].
                k->setName(std::string(kBandFrequencies[p.index - first.index]) + suffix);
                Add(k);
            });
        }
    };
    // The outer bands and the bank volume use the small look and take their name straight from the
    // table.
    auto named = [&](const Named& n) {
        auto* k = Placed(parts_.Make<AKnob>(l.small, facade_, n.index, kNoSecondary, kLearnable), n);
        k->setName(n.name);
        Add(k);
    };
    bands(kBankGains, l.standard, " Hz Band Gain");
    for (const Named& b : kOuterBands)
        named(b);
    bands(kBankQs, l.small, " Hz Band Q");
    named(kBankVolume);
    Add(SwitchAt(l.vca1Bus, kBankBuses[0]));
    Add(SwitchAt(l.vca2Bus, kBankBuses[1]));
}

void ZelkSequencerPanel::BuildDelay(const Looks& l)
{
    for (const Place& p : kDelayKnobs)
        Add(KnobAt(l.standard, p));
    Add(SwitchAt(l.vca1Bus, kDelayBuses[0]));
    Add(SwitchAt(l.vca2Bus, kDelayBuses[1]));
    Add(SwitchAt(l.tempoSync, kDelaySync));
}

// The effect groups are made now and put on the page by the first
// selection; only the knob both effects use is added here.
void ZelkSequencerPanel::BuildChorus(const Looks& l)
{
    // Unlike the other switch looks, which have two frames, this one has three.
    auto* chorusType = parts_.Keep<ASwitchStyle>(ZelkGuiInterface::getBitmap(4007), kChorusTypeLook.width,
                                                 kChorusTypeLook.height, 3, true, nullptr);
    Member(chorus_, kChorusOrder, kChorusType.index, SwitchAt(chorusType, kChorusType));
    for (const Place& p : kChorusKnobs)
    {
        auto* k = KnobAt(l.standard, p);
        // The knob both effects use goes straight onto the page and stays there through every
        // swap, since it belongs to neither group.
        if (p.index == kSharedEffectKnob)
            Add(k);
        else
            Member(chorus_, kChorusOrder, p.index, k);
    }
    Add(SwitchAt(l.vca1Bus, kChorusBuses[0]));
    Add(SwitchAt(l.vca2Bus, kChorusBuses[1]));
}

void ZelkSequencerPanel::Member(std::array<AComponent*, 7>& group, const int (&order)[7], int index, AComponent* c)
{
    // Scans all seven slots. A duplicate index in the order would fill every matching slot, and an
    // index that is missing fills none.
    for (size_t i = 0; i < group.size(); ++i)
        if (order[i] == index)
            group[i] = c;
}

// Each step's set-step input, the row, start, stop and next-step inputs.
void ZelkSequencerPanel::BuildTriggerInputs(const Looks& l)
{
    auto input = [&](int parameter, const std::string& name, int x, int y) {
        auto* in = parts_.Make<ACableInput>(l.triggerJack, facade_, parameter, name, ACable::kTrigger);
        in->setLocation(x, y);
        Add(in);
        // Without a manager, the jack is still made and added but cannot be cabled. Registered
        // records the jack so that the destructor's Release can unregister it.
        if (manager_ != nullptr)
        {
            manager_->registerInputConnector(in, kSequencerCategory);
            parts_.Registered(in);
        }
    };
    // The k passed by Each picks the jack's name, so kStepJacks must have one entry for each place
    // in kStepInputs.
    PageRows::Each(kStepInputs, [&](const Place& p, int k) { input(p.index, kStepJacks[k], p.x, p.y); });
    for (const Named& n : kOtherInputs)
        input(n.index, n.name, n.x, n.y);
}

// The step and row buttons, each step's switches and selectors, start and
// stop.
void ZelkSequencerPanel::BuildStepSwitches(const Looks& l)
{
    PageRows::Each(kStepKicks, [&](const Place& p, int) { Add(KickAt(l.smallA, p)); });
    for (const Place& p : kLineKicks)
        Add(KickAt(l.smallA, p));
    PageRows::Each(kLowerStepSwitches, [&](const Place& p, int) { Add(SwitchAt(l.smallB, p)); });
    PageRows::Each(kUpperStepSwitches, [&](const Place& p, int) { Add(SwitchAt(l.smallA, p)); });

    auto bitmap = [](int id) { return ZelkGuiInterface::getBitmap(id); };
    auto* narrow = parts_.Keep<ASelectStyle>(bitmap(4020), kNarrowSelect.width, kNarrowSelect.height, kSelectFontSize, kTextColour);
    auto* wide = parts_.Keep<ASelectStyle>(bitmap(4021), kWideSelect.width, kWideSelect.height, kSelectFontSize, kTextColour);
    Add(Placed(parts_.Make<ASelect>(wide, facade_, kLineOrder.index, kLineOrderList, Count(kLineOrderList)),
               kLineOrder));
    PageRows::Each(kStepSelects, [&](const Place& p, int) {
        // Each step select offers kSteps entries from kStepNumbers.
        Add(Placed(parts_.Make<ASelect>(narrow, facade_, p.index, kStepNumbers, kSteps), p));
    });
    PageRows::Each(kNextStepSelects, [&](const Place& p, int) {
        Add(Placed(parts_.Make<ASelect>(narrow, facade_, p.index, kNextStepList, Count(kNextStepList)), p));
    });

    // Start and stop send 0 while held.
    for (const auto& [style, place] : {std::pair<ASwitchStyle*, Place>{l.smallA, kStart}, {l.smallB, kStop}})
    {
        auto* k = KickAt(style, place);
        k->setInversion(kInverted);
        Add(k);
    }
}

// One lamp per step, the first lit.
void ZelkSequencerPanel::BuildStepLamps()
{
    auto* gui = static_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
    PageRows::Each(kStepLampRow, [&](const Place& p, int k) {
        stepLamps_[static_cast<size_t>(k)] = Placed(parts_.Make<ALamp>(gui->getSwitchStyle(kSharedStepLamp)), p);
        Add(stepLamps_[static_cast<size_t>(k)]);
    });
    // Lamp 0 is lit to match shownStep_'s starting value of 0.
    stepLamps_[0]->setValue(1);
}

// Hidden: reachable only through the connection menus.
void ZelkSequencerPanel::BuildHiddenOutputs(const Looks& l)
{
    auto output = [&](int number, const std::string& name) {
        // These outputs are never added to the page. Without a manager, nothing can reach them.
        auto* out = parts_.Make<ACableOutput>(l.triggerJack, facade_, number, name, ACable::kTrigger);
        if (manager_ != nullptr)
        {
            manager_->registerOutputConnector(out, kSequencerCategory);
            parts_.Registered(out);
        }
    };
    for (const Named& n : kSequencerTriggers)
        output(n.index, n.name);
    for (int k = 0; k < kSteps; ++k)
        output(kStepOutputs + k, kStepJacks[k]);
}

// Tempo sync, direction, the bank's reset and the sequencer's lamp.
void ZelkSequencerPanel::BuildSettings(const Looks& l)
{
    auto* gui = static_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
    Add(SwitchAt(l.tempoSync, kTempoSync));
    Add(SwitchAt(gui->getSwitchStyle(kSharedDirection), kDirection));
    Add(KickAt(l.smallA, kBankReset));

    const Size& lampLook = inventaireSequenceur::kLampLook;
    auto* lamp = parts_.Keep<ASwitchStyle>(ZelkGuiInterface::getBitmap(5001), lampLook.width, lampLook.height, 2,
                                           true, nullptr);
    sequencerLamp_ = Placed(parts_.Make<ALamp>(lamp), kSequencerLamp);
    Add(sequencerLamp_);
    // The lamp starts off, and idle sets it from the sequencer's status on every pass.
    sequencerLamp_->setValue(0);
}

void ZelkSequencerPanel::BuildPhaser()
{
    auto* gui = static_cast<ZelkGuiInterface*>(facade_->getGuiInterface());
    auto* phaserType = parts_.Keep<ASwitchStyle>(BitmapManager::getBitmap(4008), kPhaserTypeLook.width, kPhaserTypeLook.height, 2, true, nullptr);
    for (const Place& p : kPhaserKnobs)
        Member(phaser_, kPhaserOrder, p.index, KnobAt(gui->getKnobStyle(kSharedPhaserKnob), p));
    Member(phaser_, kPhaserOrder, kPhaserType.index, SwitchAt(phaserType, kPhaserType));
}

void ZelkSequencerPanel::Show(const std::array<AComponent*, 7>& group)
{
    // All seven slots are added, so every slot must have been filled by Member before the first
    // swap.
    for (AComponent* c : group)
        addComponent(c);
}

void ZelkSequencerPanel::Hide(const std::array<AComponent*, 7>& group)
{
    // This calls APanel's removeComponent by name.
    for (AComponent* c : group)
        APanel::removeComponent(c);
}

void ZelkSequencerPanel::setParameter(int, float value)
{
    // The parameter index is ignored, since the page listens to the effect selection alone. A swap
    // happens only when the side changes, so repeated echoes of the same side add nothing twice,
    // although the page is repainted every time.
    if (value > kEffectThreshold && effect_ != kPhaserShown)
    {
        Hide(chorus_);
        Show(phaser_);
        effect_ = kPhaserShown;
        frame_->setBounds(kPhaserFrame[0], kPhaserFrame[1], kPhaserFrame[2], kPhaserFrame[3]);
    }
    else if (value <= kEffectThreshold && effect_ != kChorusShown)
    {
        Hide(phaser_);
        Show(chorus_);
        effect_ = kChorusShown;
        frame_->setBounds(kChorusFrame[0], kChorusFrame[1], kChorusFrame[2], kChorusFrame[3]);
    }
    repaint();
}

bool ZelkSequencerPanel::mousePressed(int x, int y, int buttons)
{
    if (x >= kLabelLeft && x <= kLabelRight && y >= kLabelTop && y <= kLabelBottom)
    {
        // Adds one, truncates and takes the remainder modulo 2. A value of 0 gives 1 and 1 gives
        // 0. The label press returns true without reaching the controls under it.
        const double next = std::fmod(std::trunc(facade_->getParameter(kEffectSelect) + 1.0), 2.0);
        facade_->setParameter(kEffectSelect, static_cast<float>(next));
        return true;
    }
    return APanel::mousePressed(x, y, buttons);
}

bool ZelkSequencerPanel::mouseMoved(int x, int y)
{
    return APanel::mouseMoved(x, y);
}

bool ZelkSequencerPanel::mouseExited()
{
    return APanel::mouseExited();
}

void ZelkSequencerPanel::paintBack(VSTGUI::CDrawContext* ctx, CRect& area, const CPoint& offset, unsigned char alpha)
{
    APanel::paintBack(ctx, area, offset, alpha);
    // The chorus image is used only while the chorus is shown. Before the first swap, and while
    // the phaser is shown, the phaser image is used.
    VSTGUI::CBitmap* image = effect_ != kChorusShown ? phaserImage_ : chorusImage_;
    if (image == nullptr)
        return;
    // `area` is in context coordinates, its corner at `offset` in the page.
    const CRect shown(std::max<double>(offset.x, kImageLeft), std::max<double>(offset.y, kImageTop),
                      std::min<double>(offset.x + area.width(), kImageRight),
                      std::min<double>(offset.y + area.height(), kImageBottom));
    if (shown.isEmpty())
        return;
    // Continuing that example, dest runs from area.left + 50 to area.left + 150, and the source
    // point is 0. A partial redraw therefore copies only the matching slice of the image.
    const CRect dest(area.left + (shown.left - offset.x), area.top + (shown.top - offset.y),
                     area.left + (shown.right - offset.x), area.top + (shown.bottom - offset.y));
    image->draw(ctx, dest, CPoint(shown.left - kImageLeft, shown.top - kImageTop));
}

void ZelkSequencerPanel::idle()
{
    const long step = facade_->getCurrentSequencerStep();
    // A step outside 0 to kSteps - 1 is ignored, so the last valid step's lamp stays lit. An
    // unchanged step costs no lamp update.
    if (step != shownStep_ && step >= 0 && step < kSteps)
    {
        if (shownStep_ >= 0 && shownStep_ < kSteps)
            stepLamps_[static_cast<size_t>(shownStep_)]->setValue(0);
        stepLamps_[static_cast<size_t>(step)]->setValue(1);
        shownStep_ = static_cast<int>(step);
    }
    // The lamp is lit for any non-zero status, and it is set on every idle pass even when the
    // status has not changed.
    sequencerLamp_->setValue(facade_->getSequencerStatus() != 0 ? 1 : 0);
    APanel::idle();
}
