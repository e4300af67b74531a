/*
 * Builds and runs the keyboard page: wheels, cutoff and follow knobs, the keyboard, two pads,
 * envelope sliders, switches, note and voice selects, pad read-outs, filter lamps and hidden
 * trigger outputs. Styles and widgets are made through parts_ and added to the panel, and the
 * keyboard and read-outs are handed to the GUI interface, which the destructor clears again while
 * it still points at this page. Filter lamps follow the connection of each filter input, refreshed
 * on parameter notifications and on demand. Idle refreshes the pads only every kPadsEvery calls.
 */
#include "ZelkKeyboardPanel.h"

#include "ACableConnectorStyle.h"
#include "ACableOutput.h"
#include "ADisplay.h"
#include "ADisplayStyle.h"
#include "AHitZone.h"
#include "AJoystick.h"
#include "AJoystickStyle.h"
#include "AKeyboard.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ALamp.h"
#include "ASelect.h"
#include "ASelectStyle.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "ASwitch.h"
#include "ASwitchStyle.h"
#include "ControlArguments.h"
#include "FileDialogProvider.h"
#include "PageRows.h"
#include "PageText.h"
#include "ZelkAbout.h"
#include "ZelkConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkKeyboardLists.h"
#include "InventaireClavier.h"

using namespace ControlArguments;
using namespace inventaireClavier;

using PageRows::Place;
using PageRows::Placed;
using PageRows::Stride;

namespace
{

// Looks: bitmap, frame size, frames.
constexpr int kWheelBitmap = 6000;
constexpr int kKnobBitmap = 6004;
constexpr int kPadBack = 8000;
constexpr int kPadCursor = 8001;
constexpr int kPadStick = 8002;
constexpr int kSliderHandle = 3001;
constexpr int kPlayModeBitmap = 4003;
constexpr int kZoneABitmap = 4018;
constexpr int kZoneBBitmap = 4019;
constexpr int kSmallSwitchBitmap = 4012;
constexpr int kPortamentoBitmap = 4008;
constexpr int kLampBitmap = 5001;
constexpr int kTriggerJackBitmap = 9001;
constexpr int kSelectBitmap = 4020;
constexpr int kDisplayBitmap = 4023;
constexpr int kDisplayFontSize = 8;
// The voice detune knob uses the editor's shared knob look 5.
constexpr int kSharedDetuneKnob = 5;

struct TriggerJack
{
    int output;
    const char* name;
};
constexpr const char* kKeyboardCategory = "Keyboard";
// These outputs are registered under "Keyboard" with these names, which is how the connection
// menus list them.
constexpr TriggerJack kKeyboardTriggers[] = {{77, "Keyboard trigger On"}, {78, "Keyboard trigger Off"},
                                    {79, "Keyboard follow 1"},   {80, "Keyboard follow 2"},
                                    {81, "Keyboard follow 3"},   {82, "Keyboard follow 4"}};
VSTGUI::CBitmap* Bitmap(int id)
{
    return ZelkGuiInterface::getBitmap(id);
}
} // namespace

// manager_ is taken from the facade here and may be null; BuildHiddenOutputs checks it. Listening
// starts only after build, so a notification can never reach FilterLamp before lamps_ holds its
// lamps.
ZelkKeyboardPanel::ZelkKeyboardPanel(ZelkInterface* facade, ZelkGuiInterface* gui)
    : APanel(nullptr, nullptr), facade_(facade), gui_(gui), manager_(facade->getConnectionManager())
{
    build(gui);
    // Starting at 0 puts the first pad refresh kPadsEvery idle calls away.
    idleCounter_ = 0;
    for (int index : kFilterInputs)
        facade_->getGuiInterface()->addParameterListener(index, this);
}

ZelkKeyboardPanel::~ZelkKeyboardPanel()
{
    // The GUI interface may outlive the page: it forgets what goes with it.
    if (gui_->getKeyboardPanel() == this)
    {
        gui_->setKeyboardPanel(nullptr);
        gui_->setKeyboard(nullptr);
        // nullptr is cast to ADisplay* so each call takes the display-pointer form of the setter.
        gui_->setPad1X(static_cast<ADisplay*>(nullptr));
        gui_->setPad1Y(static_cast<ADisplay*>(nullptr));
        gui_->setPad2X(static_cast<ADisplay*>(nullptr));
        gui_->setPad2Y(static_cast<ADisplay*>(nullptr));
    }
    // Runs after the GUI pointers are cleared; the manager is passed so outputs registered with it
    // can be handed back.
    parts_.Release(*this, manager_);
}

void ZelkKeyboardPanel::build(ZelkGuiInterface* gui)
{
    BuildWheels();
    // One knob style serves the cutoff knobs and, through BuildFollowControls, the zone and global
    // knobs.
    auto* knob = parts_.Keep<AKnobStyle>(Bitmap(kKnobBitmap), kKnobLook.width, kKnobLook.height, kKnobFrames, true, nullptr);
    for (const Place& p : kCutoffs)
        Add(KnobAt(knob, p));
    auto* keyboard = parts_.Make<AKeyboard>(facade_);
    keyboard->setBounds(kKeyboardX, kKeyboardY, AKeyboard::kLargeur, AKeyboard::kHauteur);
    Add(keyboard);
    BuildPads();
    BuildEnvelopeSliders();
    BuildFollowControls(knob);
    BuildPlaySwitches();
    BuildHiddenOutputs();
    const std::array<ADisplay*, 4> readOuts = BuildReadOuts();
    BuildFilterLamps();
    BuildVoiceControls(gui);

    // The GUI receives the keyboard and read-outs only once every widget exists; the page itself
    // is registered last.
    gui->setKeyboard(keyboard);
    gui->setPad1X(readOuts[0]);
    gui->setPad1Y(readOuts[1]);
    gui->setPad2X(readOuts[2]);
    gui->setPad2Y(readOuts[3]);
    gui->setKeyboardPanel(this);
}

void ZelkKeyboardPanel::Add(AComponent* c)
{
    addComponent(c);
}

AKnob* ZelkKeyboardPanel::KnobAt(AKnobStyle* style, const Place& p)
{
    // Each knob drives p.index with no secondary parameter, can be learnt, and sits at p's
    // position.
    return Placed(parts_.Make<AKnob>(style, facade_, p.index, kNoSecondary, kLearnable), p);
}

// The pitch bend's look differs only in springing back, so that the
// modulation wheel stays where it is left.
void ZelkKeyboardPanel::BuildWheels()
{
    auto* wheel = parts_.Keep<AKnobStyle>(Bitmap(kWheelBitmap), kWheelLook.width, kWheelLook.height, kKnobFrames, true, nullptr);
    wheel->circular = false;
    // The copy is taken after circular is cleared, so the bend wheel is non-circular too, while
    // springBack set on the copy leaves the modulation wheel untouched.
    auto* bendWheel = parts_.Keep<AKnobStyle>(*wheel);
    bendWheel->springBack = true;
    for (const Place& p : kWheels)
        Add(KnobAt(p.index == kPitchBend ? bendWheel : wheel, p));
}

void ZelkKeyboardPanel::BuildPads()
{
    auto* pad = parts_.Keep<AJoystickStyle>(Bitmap(kPadBack), Bitmap(kPadCursor), Bitmap(kPadStick), kPadLook.width, kPadLook.height, 16, 14,
                                            22, 19, 55, 52, 9);
    for (const Pad& p : kPads)
    {
        // The pad passes p.x and p.y where other widgets take their parameter index, while p.left
        // and p.top set its position.
        auto* j = parts_.Make<AJoystick>(pad, facade_, p.x, p.y, kLearnable);
        j->setLocation(p.left, p.top);
        Add(j);
    }
}

// The two amplifiers' attack, decay, sustain and release.
void ZelkKeyboardPanel::BuildEnvelopeSliders()
{
    auto* slider = parts_.Keep<ASliderStyle>(nullptr, Bitmap(kSliderHandle), kSliderLook.width, kSliderLook.height, 26, 15, 0, 0, 42, 0, nullptr);
    for (int vca = 0; vca < kVcas; ++vca)
        for (int s = 0; s < kEnvelopeStages; ++s)
            Add(Placed(parts_.Make<ASlider>(slider, facade_, kVcaEnvelopes[vca][s], kLearnable),
                       Place{0, kSliderX[s], kVcaSliderY[vca]}));
}

// The zones' follow knobs, the bend ranges, volume and tune, the play mode,
// the zones' note selectors and the portamento time.
void ZelkKeyboardPanel::BuildFollowControls(AKnobStyle* knob)
{
    PageRows::Each(kZoneKnobs, [&](const Place& p, int) { Add(KnobAt(knob, p)); });
    for (const Place& p : kGlobalKnobs)
        Add(KnobAt(knob, p));

    auto* playMode = parts_.Keep<ASwitchStyle>(Bitmap(kPlayModeBitmap), kPlayModeLook.width, kPlayModeLook.height, 3, true, nullptr);
    Add(Placed(parts_.Make<ASwitch>(playMode, facade_, kPlayMode.index, kLearnable), kPlayMode));

    const auto& notes = ZelkKeyboardLists::NoteNames();
    auto* noteSelect = parts_.Keep<ASelectStyle>(Bitmap(kSelectBitmap), kSelectLook.width, kSelectLook.height, kSelectFontSize, kTextColour);
    for (int z = 0; z < kZones; ++z)
        for (const Stride& s : kZoneNotes)
        {
            // Zone 0 takes the stride's base index and position; zone 1 adds one indexStep, xStep
            // and yStep, so with indexStep 1 and xStep 40 it drives the next parameter 40 pixels
            // to the right.
            const Place p{s.index + z * s.indexStep, s.x + z * s.xStep, s.y + z * s.yStep};
            // Every note select offers all 128 names from the static table, whose pointers outlive
            // the page.
            Add(Placed(parts_.Make<ASelect>(noteSelect, facade_, p.index, notes.data(), ZelkKeyboardLists::kNbrNotes),
                       p));
        }

    Add(KnobAt(knob, kPortamentoTime));
}

// Each zone's portamento and bend switches, legato and retrigger.
void ZelkKeyboardPanel::BuildPlaySwitches()
{
    auto* zoneA = parts_.Keep<ASwitchStyle>(Bitmap(kZoneABitmap), kZoneALook.width, kZoneALook.height, 3, true, nullptr);
    auto* zoneB = parts_.Keep<ASwitchStyle>(Bitmap(kZoneBBitmap), kZoneBLook.width, kZoneBLook.height, 3, true, nullptr);
    auto* legato = parts_.Keep<ASwitchStyle>(Bitmap(kSmallSwitchBitmap), kSmallSwitchLook.width, kSmallSwitchLook.height, 2, true, nullptr);
    // Legato and retrigger share one bitmap but get separate styles, so reversing legato leaves
    // retrigger as drawn.
    legato->reversed = true;
    auto* retrigger = parts_.Keep<ASwitchStyle>(Bitmap(kSmallSwitchBitmap), kSmallSwitchLook.width, kSmallSwitchLook.height, 2, true, nullptr);
    PageRows::Each(kZoneSwitchesA, [&](const Place& p, int) {
        Add(Placed(parts_.Make<ASwitch>(zoneA, facade_, p.index, kLearnable), p));
    });
    PageRows::Each(kZoneSwitchesB, [&](const Place& p, int) {
        Add(Placed(parts_.Make<ASwitch>(zoneB, facade_, p.index, kLearnable), p));
    });
    Add(Placed(parts_.Make<ASwitch>(legato, facade_, kLegato.index, kLearnable), kLegato));
    Add(Placed(parts_.Make<ASwitch>(retrigger, facade_, kRetrigger.index, kLearnable), kRetrigger));
}

// Hidden: reachable only through the connection menus.
void ZelkKeyboardPanel::BuildHiddenOutputs()
{
    const Size& jackLook = inventaireClavier::kJackLook;
    auto* jack = parts_.Keep<ACableConnectorStyle>(Bitmap(kTriggerJackBitmap), jackLook.width, jackLook.height, true);
    for (const TriggerJack& j : kKeyboardTriggers)
    {
        // These outputs are never added to the panel; without a manager they are made but
        // reachable from nowhere. parts_.Registered records each one registered so Release can
        // hand it back.
        auto* out = parts_.Make<ACableOutput>(jack, facade_, j.output, j.name, ACable::kTrigger);
        if (manager_ != nullptr)
        {
            manager_->registerOutputConnector(out, kKeyboardCategory);
            parts_.Registered(out);
        }
    }
}

// The pads' read-outs: pad 1 X, pad 1 Y, pad 2 X, pad 2 Y.
std::array<ADisplay*, 4> ZelkKeyboardPanel::BuildReadOuts()
{
    auto* display = parts_.Keep<ADisplayStyle>(Bitmap(kDisplayBitmap), kDisplayLook.width, kDisplayLook.height, kDisplayFontSize, kTextColour,
                                               VSTGUI::kLeftText, 0);
    // Each read-out goes into the slot its p.index names; a slot no entry names stays null and
    // reaches the GUI setters as null.
    std::array<ADisplay*, 4> readOuts{};
    for (const Place& p : kReadOuts)
    {
        readOuts[static_cast<size_t>(p.index)] = Placed(parts_.Make<ADisplay>(display, "", false), p);
        Add(readOuts[static_cast<size_t>(p.index)]);
    }
    return readOuts;
}

void ZelkKeyboardPanel::BuildFilterLamps()
{
    const Size& lampLook = inventaireClavier::kLampLook;
    auto* lamp = parts_.Keep<ASwitchStyle>(Bitmap(kLampBitmap), lampLook.width, lampLook.height, 2, true, nullptr);
    for (int f = 0; f < kFilters; ++f)
    {
        lamps_[static_cast<size_t>(f)] = Placed(parts_.Make<ALamp>(lamp), kLamps[f]);
        Add(lamps_[static_cast<size_t>(f)]);
        // Sets the lamp from the connection as it stands at build time, before any notification
        // arrives.
        FilterLamp(f);
    }
}

// The voice count, the portamento switch, the detune knob and the zone
// that opens the about box.
void ZelkKeyboardPanel::BuildVoiceControls(ZelkGuiInterface* gui)
{
    auto* voiceSelect = parts_.Keep<ASelectStyle>(Bitmap(kSelectBitmap), kSelectLook.width, kSelectLook.height, kSelectFontSize, kTextColour);
    Add(Placed(parts_.Make<ASelect>(voiceSelect, facade_, kVoices.index, ZelkKeyboardLists::kVoices.data(),
                                    static_cast<int>(ZelkKeyboardLists::kVoices.size())),
               kVoices));

    auto* portamento = parts_.Keep<ASwitchStyle>(Bitmap(kPortamentoBitmap), kPortamentoLook.width, kPortamentoLook.height, 2, true, nullptr);
    Add(Placed(parts_.Make<ASwitch>(portamento, facade_, kPortamentoOn.index, kLearnable), kPortamentoOn));

    // The detune knob takes the GUI's shared style 5 rather than this page's knob style.
    Add(KnobAt(gui->getKnobStyle(kSharedDetuneKnob), kDetune));

    // Clicks in this zone come back to the panel through ClicInZone.
    auto* about = parts_.Make<AHitZone>(kAboutZone, this);
    about->setBounds(kAboutBounds[0], kAboutBounds[1], kAboutBounds[2], kAboutBounds[3]);
    Add(about);
}

void ZelkKeyboardPanel::FilterLamp(int filter)
{
    const int index = kFilterInputs[static_cast<size_t>(filter)];
    // Lit (1) when some output is plugged into the filter's input, dark for -1, the facade's
    // answer for no cable.
    lamps_[static_cast<size_t>(filter)]->setValue(facade_->getConnection(index) >= 0 ? 1 : 0);
}

// The value is not used: the lamp reads the connection from the facade again, and only indices
// among the first three filter inputs change a lamp.
void ZelkKeyboardPanel::setParameter(int index, float)
{
    for (int f = 0; f < 3; ++f)
        if (kFilterInputs[static_cast<size_t>(f)] == index)
            FilterLamp(f);
}

// Re-reads all three inputs, for callers that change cables without a parameter notification.
void ZelkKeyboardPanel::updateFilterLeds()
{
    for (int f = 0; f < 3; ++f)
        FilterLamp(f);
}

void ZelkKeyboardPanel::idle()
{
    // Post-increment makes the refresh fire every kPadsEvery calls: with 3, counts 0 and 1 pass,
    // at 2 the test holds, the pads update and the counter returns to 0.
    if (idleCounter_++ >= kPadsEvery - 1)
    {
        // Pads are refreshed only when the manager is a ZelkConnectionManager; a null or other
        // manager skips it.
        if (auto* pads = dynamic_cast<ZelkConnectionManager*>(facade_->getConnectionManager()))
            pads->updatePads();
        idleCounter_ = 0;
    }
    // The base idle runs on every call, not just on refresh calls.
    APanel::idle();
}

void ZelkKeyboardPanel::ClicInZone(int)
{
    // The about box's title depends on whether the plug-in is the effect build; restoreAfterModal
    // is then called, and in ZelkInterface its body is empty.
    FileDialogProvider::Current().Inform(ZelkAbout::Title(facade_->isEffectBuild()), ZelkAbout::Message());
    facade_->restoreAfterModal();
}
