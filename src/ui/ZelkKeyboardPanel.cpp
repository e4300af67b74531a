#include "ZelkKeyboardPanel.h"

#include "IndexParametres.h"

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
#include "ZelkAbout.h"
#include "ZelkConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkKeyboardLists.h"

using namespace ControlArguments;

using PageRows::Place;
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
constexpr int kSelectFontSize = 10;
constexpr int kDisplayFontSize = 8;
constexpr VSTGUI::CColor kTextColour{255, 224, 0, 255};
// The voice detune knob uses the editor's shared knob look 5.
constexpr int kSharedDetuneKnob = 5;

// The wheels: pitch bend springs back to the centre, modulation stays.
constexpr int kPitchBend = IndexJeu::kBend;
constexpr Place kWheels[] = {{kPitchBend, 115, 191}, {IndexJeu::kMolette, 152, 191}};
// Filter 1 to 3 cutoffs.
constexpr Place kCutoffs[] = {
    {IndexFiltre::kCoupure(1), 844, 48}, {IndexFiltre::kCoupure(2), 888, 48}, {IndexFiltre::kCoupure(3), 932, 48}};
constexpr int kKeyboardX = 207;
constexpr int kKeyboardY = 167;
struct Pad
{
    int x;
    int y;
    int left;
    int top;
};
constexpr Pad kPads[] = {{IndexJoystick::kAxe(1), IndexJoystick::kAxe(2), 649, 51},
                         {IndexJoystick::kAxe(3), IndexJoystick::kAxe(4), 754, 51}};
// VCA 1 and 2 envelopes: attack, decay, sustain level, release.
constexpr int kSliderX[] = {452, 478, 504, 530};
constexpr int kVcaEnvelopes[][4] = {
    {IndexVca::kAttaque(1), IndexVca::kDecay(1), IndexVca::kSustain(1), IndexVca::kRelease(1)},
    {IndexVca::kAttaque(2), IndexVca::kDecay(2), IndexVca::kSustain(2), IndexVca::kRelease(2)}};
constexpr int kVcaSliderY[] = {26, 88};
// Keyboard-follow zones z = 0..3: seven parameters each, side by side 69
// pixels apart.
constexpr int kZones = 4;
constexpr int kZoneStep = IndexZone::kSeuil(1) - IndexZone::kSeuil(0);
constexpr int kZonePitch = 69;
constexpr Stride kZoneKnobs = {IndexZone::kPente(0), kZoneStep, 155, kZonePitch, 18, 0, kZones};
constexpr Stride kZoneNotes[] = {{IndexZone::kSeuil(0), kZoneStep, 168, kZonePitch, 75, 0, kZones},
                                 {IndexZone::kPivot(0), kZoneStep, 168, kZonePitch, 63, 0, kZones},
                                 {IndexZone::kTriggBas(0), kZoneStep, 157, kZonePitch, 87, 0, kZones},
                                 {IndexZone::kTriggHaut(0), kZoneStep, 179, kZonePitch, 87, 0, kZones}};
constexpr Stride kZoneSwitchesA = {IndexZone::kPortamento(0), kZoneStep, 182, kZonePitch, 114, 0, kZones};
constexpr Stride kZoneSwitchesB = {IndexZone::kBend(0), kZoneStep, 151, kZonePitch, 114, 0, kZones};
// Bend ranges, then general volume and tune.
constexpr Place kGlobalKnobs[] = {{IndexJeu::kPlageBendOsc, 29, 31},
                                  {IndexJeu::kPlageBendFiltre, 75, 31},
                                  {IndexJeu::kVolumeGeneral, 586, 30},
                                  {IndexJeu::kAccordGeneral, 586, 89}};
constexpr Place kPlayMode = {IndexJeu::kModeJeu, 46, 76};
constexpr Place kPortamentoTime = {IndexJeu::kTempsPortamento, 58, 191};
constexpr Place kLegato = {IndexJeu::kLegato, 36, 124};
constexpr Place kRetrigger = {IndexJeu::kRetrigg, 94, 124};
struct Jack
{
    int output;
    const char* name;
};
constexpr const char* kKeyboardCategory = "Keyboard";
constexpr Jack kTriggerOutputs[] = {{77, "Keyboard trigger On"}, {78, "Keyboard trigger Off"},
                                    {79, "Keyboard follow 1"},   {80, "Keyboard follow 2"},
                                    {81, "Keyboard follow 3"},   {82, "Keyboard follow 4"}};
// Pad 1 X, pad 1 Y, pad 2 X, pad 2 Y.
constexpr Place kReadOuts[] = {{0, 659, 18}, {1, 659, 32}, {2, 764, 18}, {3, 764, 32}};
// The filters' audio inputs.
constexpr Place kLamps[] = {{IndexFiltre::kEntreeAudio(1), 857, 33},
                            {IndexFiltre::kEntreeAudio(2), 901, 33},
                            {IndexFiltre::kEntreeAudio(3), 945, 33}};
constexpr Place kVoices = {IndexJeu::kNbrVoies, 101, 87};
constexpr Place kPortamentoOn = {IndexJeu::kPortamento, 65, 250};
constexpr Place kDetune = {IndexJeu::kDesaccord, 65, 123};
constexpr int kAboutBounds[] = {886, 115, 90, 30};

template <typename T>
T* Placed(T* control, const Place& p)
{
    control->setLocation(p.x, p.y);
    return control;
}
} // namespace

ZelkKeyboardPanel::ZelkKeyboardPanel(ZelkInterface* facade, ZelkGuiInterface* gui)
    : APanel(nullptr, nullptr), facade_(facade), gui_(gui), manager_(facade->getConnectionManager())
{
    build(gui);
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
        gui_->setPad1X(static_cast<ADisplay*>(nullptr));
        gui_->setPad1Y(static_cast<ADisplay*>(nullptr));
        gui_->setPad2X(static_cast<ADisplay*>(nullptr));
        gui_->setPad2Y(static_cast<ADisplay*>(nullptr));
    }
    parts_.Release(*this, manager_);
}

void ZelkKeyboardPanel::build(ZelkGuiInterface* gui)
{
    using VSTGUI::CBitmap;
    auto bitmap = [](int id) { return ZelkGuiInterface::getBitmap(id); };
    auto add = [this](AComponent* c) { addComponent(c); };

    // Wheels. The pitch bend's look differs only in springing back, so
    // that the modulation wheel stays where it is left.
    auto* wheel = parts_.Keep<AKnobStyle>(bitmap(kWheelBitmap), 23, 75, kKnobFrames, true, nullptr);
    wheel->circular = false;
    auto* bendWheel = parts_.Keep<AKnobStyle>(*wheel);
    bendWheel->springBack = true;
    for (const Place& p : kWheels)
        add(Placed(parts_.Make<AKnob>(p.index == kPitchBend ? bendWheel : wheel, facade_, p.index, kNoSecondary,
                                       kLearnable),
                   p));

    auto* knob = parts_.Keep<AKnobStyle>(bitmap(kKnobBitmap), 44, 45, kKnobFrames, true, nullptr);
    for (const Place& p : kCutoffs)
        add(Placed(parts_.Make<AKnob>(knob, facade_, p.index, kNoSecondary, kLearnable), p));

    auto* keyboard = parts_.Make<AKeyboard>(facade_);
    keyboard->setBounds(kKeyboardX, kKeyboardY, AKeyboard::kLargeur, AKeyboard::kHauteur);
    add(keyboard);

    auto* pad = parts_.Keep<AJoystickStyle>(bitmap(kPadBack), bitmap(kPadCursor), bitmap(kPadStick), 84, 81, 16, 14,
                                            22, 19, 55, 52, 9);
    for (const Pad& p : kPads)
    {
        auto* j = parts_.Make<AJoystick>(pad, facade_, p.x, p.y, kLearnable);
        j->setLocation(p.left, p.top);
        add(j);
    }

    auto* slider = parts_.Keep<ASliderStyle>(nullptr, bitmap(kSliderHandle), 26, 57, 26, 15, 0, 0, 42, 0, nullptr);
    for (int vca = 0; vca < 2; ++vca)
        for (int s = 0; s < 4; ++s)
            add(Placed(parts_.Make<ASlider>(slider, facade_, kVcaEnvelopes[vca][s], kLearnable),
                       Place{0, kSliderX[s], kVcaSliderY[vca]}));

    PageRows::Each(kZoneKnobs, [&](const Place& p, int) {
        add(Placed(parts_.Make<AKnob>(knob, facade_, p.index, kNoSecondary, kLearnable), p));
    });
    for (const Place& p : kGlobalKnobs)
        add(Placed(parts_.Make<AKnob>(knob, facade_, p.index, kNoSecondary, kLearnable), p));

    auto* playMode = parts_.Keep<ASwitchStyle>(bitmap(kPlayModeBitmap), 54, 27, 3, true, nullptr);
    add(Placed(parts_.Make<ASwitch>(playMode, facade_, kPlayMode.index, kLearnable), kPlayMode));

    const auto& notes = ZelkKeyboardLists::NoteNames();
    auto* noteSelect = parts_.Keep<ASelectStyle>(bitmap(kSelectBitmap), 18, 11, kSelectFontSize, kTextColour);
    for (int z = 0; z < kZones; ++z)
        for (const Stride& s : kZoneNotes)
        {
            const Place p{s.index + z * s.indexStep, s.x + z * s.xStep, s.y + z * s.yStep};
            add(Placed(parts_.Make<ASelect>(noteSelect, facade_, p.index, notes.data(), ZelkKeyboardLists::kNbrNotes),
                       p));
        }

    add(Placed(parts_.Make<AKnob>(knob, facade_, kPortamentoTime.index, kNoSecondary, kLearnable), kPortamentoTime));

    auto* zoneA = parts_.Keep<ASwitchStyle>(bitmap(kZoneABitmap), 34, 34, 3, true, nullptr);
    auto* zoneB = parts_.Keep<ASwitchStyle>(bitmap(kZoneBBitmap), 31, 34, 3, true, nullptr);
    auto* legato = parts_.Keep<ASwitchStyle>(bitmap(kSmallSwitchBitmap), 21, 21, 2, true, nullptr);
    legato->reversed = true;
    auto* retrigger = parts_.Keep<ASwitchStyle>(bitmap(kSmallSwitchBitmap), 21, 21, 2, true, nullptr);
    PageRows::Each(kZoneSwitchesA, [&](const Place& p, int) {
        add(Placed(parts_.Make<ASwitch>(zoneA, facade_, p.index, kLearnable), p));
    });
    PageRows::Each(kZoneSwitchesB, [&](const Place& p, int) {
        add(Placed(parts_.Make<ASwitch>(zoneB, facade_, p.index, kLearnable), p));
    });
    add(Placed(parts_.Make<ASwitch>(legato, facade_, kLegato.index, kLearnable), kLegato));
    add(Placed(parts_.Make<ASwitch>(retrigger, facade_, kRetrigger.index, kLearnable), kRetrigger));

    // Hidden: reachable only through the connection menus.
    auto* jack = parts_.Keep<ACableConnectorStyle>(bitmap(kTriggerJackBitmap), 21, 21, true);
    for (const Jack& j : kTriggerOutputs)
    {
        auto* out = parts_.Make<ACableOutput>(jack, facade_, j.output, j.name, ACable::kTrigger);
        if (manager_ != nullptr)
        {
            manager_->registerOutputConnector(out, kKeyboardCategory);
            parts_.Registered(out);
        }
    }

    auto* display = parts_.Keep<ADisplayStyle>(bitmap(kDisplayBitmap), 65, 11, kDisplayFontSize, kTextColour,
                                               VSTGUI::kLeftText, 0);
    std::array<ADisplay*, 4> readOuts{};
    for (const Place& p : kReadOuts)
    {
        readOuts[static_cast<size_t>(p.index)] = Placed(parts_.Make<ADisplay>(display, "", false), p);
        add(readOuts[static_cast<size_t>(p.index)]);
    }

    auto* lamp = parts_.Keep<ASwitchStyle>(bitmap(kLampBitmap), 17, 15, 2, true, nullptr);
    for (int f = 0; f < 3; ++f)
    {
        lamps_[static_cast<size_t>(f)] = Placed(parts_.Make<ALamp>(lamp), kLamps[f]);
        add(lamps_[static_cast<size_t>(f)]);
        FilterLamp(f);
    }

    auto* voiceSelect = parts_.Keep<ASelectStyle>(bitmap(kSelectBitmap), 18, 11, kSelectFontSize, kTextColour);
    add(Placed(parts_.Make<ASelect>(voiceSelect, facade_, kVoices.index, ZelkKeyboardLists::kVoices.data(),
                                    static_cast<int>(ZelkKeyboardLists::kVoices.size())),
               kVoices));

    auto* portamento = parts_.Keep<ASwitchStyle>(bitmap(kPortamentoBitmap), 30, 14, 2, true, nullptr);
    add(Placed(parts_.Make<ASwitch>(portamento, facade_, kPortamentoOn.index, kLearnable), kPortamentoOn));

    add(Placed(parts_.Make<AKnob>(gui->getKnobStyle(kSharedDetuneKnob), facade_, kDetune.index, kNoSecondary,
                                  kLearnable),
               kDetune));

    auto* about = parts_.Make<AHitZone>(kAboutZone, this);
    about->setBounds(kAboutBounds[0], kAboutBounds[1], kAboutBounds[2], kAboutBounds[3]);
    add(about);

    gui->setKeyboard(keyboard);
    gui->setPad1X(readOuts[0]);
    gui->setPad1Y(readOuts[1]);
    gui->setPad2X(readOuts[2]);
    gui->setPad2Y(readOuts[3]);
    gui->setKeyboardPanel(this);
}

void ZelkKeyboardPanel::FilterLamp(int filter)
{
    const int index = kFilterInputs[static_cast<size_t>(filter)];
    lamps_[static_cast<size_t>(filter)]->setValue(facade_->getConnection(index) >= 0 ? 1 : 0);
}

void ZelkKeyboardPanel::setParameter(int index, float)
{
    for (int f = 0; f < 3; ++f)
        if (kFilterInputs[static_cast<size_t>(f)] == index)
            FilterLamp(f);
}

void ZelkKeyboardPanel::updateFilterLeds()
{
    for (int f = 0; f < 3; ++f)
        FilterLamp(f);
}

void ZelkKeyboardPanel::idle()
{
    if (idleCounter_++ >= kPadsEvery - 1)
    {
        if (auto* pads = dynamic_cast<ZelkConnectionManager*>(facade_->getConnectionManager()))
            pads->updatePads();
        idleCounter_ = 0;
    }
    APanel::idle();
}

void ZelkKeyboardPanel::ClicInZone(int)
{
    FileDialogProvider::Current().Inform(ZelkAbout::Title(facade_->isEffectBuild()), ZelkAbout::Message());
    facade_->restoreAfterModal();
}
