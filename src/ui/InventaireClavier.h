#pragma once
#include "IndexParametres.h"
#include "PageRows.h"

// What the keyboard page shows, as data: its looks' sizes and every
// control's place, shared by the page that builds them and the image
// generator that prints their labels on the content panel's background.
namespace inventaireClavier
{
using PageRows::Place;
using PageRows::Size;
using PageRows::Stride;
using PageRows::Zone;

// The looks the page makes, by their size in pixels.
constexpr Size kWheelLook = {23, 75};
constexpr Size kKnobLook = {44, 45};
constexpr Size kPadLook = {84, 81};
constexpr Size kSliderLook = {26, 57};
constexpr Size kPlayModeLook = {54, 27};
constexpr Size kZoneALook = {34, 34};
constexpr Size kZoneBLook = {31, 34};
constexpr Size kSmallSwitchLook = {21, 21};
constexpr Size kPortamentoLook = {30, 14};
constexpr Size kLampLook = {17, 15};
constexpr Size kJackLook = {21, 21};
constexpr Size kSelectLook = {18, 11};
constexpr Size kDisplayLook = {65, 11};

// The wheels: pitch bend springs back to the centre, modulation stays.
constexpr int kPitchBend = IndexJeu::kBend;
constexpr Place kWheels[] = {{kPitchBend, 115, 191}, {IndexJeu::kMolette, 152, 191}};
constexpr const char* kWheelNames[] = {"Bend", "Mod"};
// Filter 1 to 3 cutoffs.
constexpr Place kCutoffs[] = {
    {IndexFiltre::kCoupure(1), 844, 48}, {IndexFiltre::kCoupure(2), 888, 48}, {IndexFiltre::kCoupure(3), 932, 48}};
constexpr const char* kCutoffNames[] = {"Cutoff 1", "Cutoff 2", "Cutoff 3"};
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
constexpr const char* kPadNames[] = {"Joystick 1", "Joystick 2"};
// VCA 1 and 2 envelopes: attack, decay, sustain level, release.
constexpr int kEnvelopeStages = 4;
constexpr int kVcas = 2;
constexpr int kSliderX[kEnvelopeStages] = {452, 478, 504, 530};
constexpr int kVcaEnvelopes[kVcas][kEnvelopeStages] = {
    {IndexVca::kAttaque(1), IndexVca::kDecay(1), IndexVca::kSustain(1), IndexVca::kRelease(1)},
    {IndexVca::kAttaque(2), IndexVca::kDecay(2), IndexVca::kSustain(2), IndexVca::kRelease(2)}};
constexpr int kVcaSliderY[kVcas] = {26, 88};
constexpr const char* kStageNames[kEnvelopeStages] = {"A", "D", "S", "R"};
// Keyboard-follow zones z = 0..3, each with its seven parameters, side by
// side 69 pixels apart.
constexpr int kZones = 4;
namespace Z = IndexZone;
constexpr int kZoneStep = PasIndex(Z::kSeuil, 0);
constexpr int kZonePitch = 69;
constexpr Stride kZoneKnobs = {Z::kPente(0), kZoneStep, 155, kZonePitch, 18, 0, kZones};
constexpr Stride kZoneNotes[] = {{Z::kSeuil(0), kZoneStep, 168, kZonePitch, 75, 0, kZones},
                                 {Z::kPivot(0), kZoneStep, 168, kZonePitch, 63, 0, kZones},
                                 {Z::kTriggBas(0), kZoneStep, 157, kZonePitch, 87, 0, kZones},
                                 {Z::kTriggHaut(0), kZoneStep, 179, kZonePitch, 87, 0, kZones}};
constexpr const char* kZoneNoteNames[] = {"Threshold", "Pivot", "Low", "High"};
constexpr Stride kZoneSwitchesA = {Z::kPortamento(0), kZoneStep, 182, kZonePitch, 114, 0, kZones};
constexpr Stride kZoneSwitchesB = {Z::kBend(0), kZoneStep, 151, kZonePitch, 114, 0, kZones};
constexpr const char* kZoneSwitchNames[] = {"Porta", "Bend"};
// Bend ranges, then general volume and tune.
constexpr Place kGlobalKnobs[] = {{IndexJeu::kPlageBendOsc, 29, 31},
                                  {IndexJeu::kPlageBendFiltre, 75, 31},
                                  {IndexJeu::kVolumeGeneral, 586, 30},
                                  {IndexJeu::kAccordGeneral, 586, 89}};
constexpr const char* kGlobalNames[] = {"Osc Bend", "Filter Bend", "Volume", "Tune"};
constexpr Place kPlayMode = {IndexJeu::kModeJeu, 46, 76};
constexpr Place kPortamentoTime = {IndexJeu::kTempsPortamento, 58, 191};
constexpr Place kLegato = {IndexJeu::kLegato, 36, 124};
constexpr Place kRetrigger = {IndexJeu::kRetrigg, 94, 124};
// Pad 1 X, pad 1 Y, pad 2 X, pad 2 Y.
constexpr Place kReadOuts[] = {{0, 659, 18}, {1, 659, 32}, {2, 764, 18}, {3, 764, 32}};
constexpr int kFilters = 3;
// Each filter's lamp shows whether its audio input is plugged.
constexpr Place kLamps[kFilters] = {{IndexFiltre::kEntreeAudio(1), 857, 33},
                                    {IndexFiltre::kEntreeAudio(2), 901, 33},
                                    {IndexFiltre::kEntreeAudio(3), 945, 33}};
constexpr Place kVoices = {IndexJeu::kNbrVoies, 101, 87};
constexpr Place kPortamentoOn = {IndexJeu::kPortamento, 65, 250};
constexpr Place kDetune = {IndexJeu::kDesaccord, 65, 123};
constexpr int kAboutBounds[] = {886, 115, 90, 30};

// Calls f(zone) for every control the page places, with its label: the
// inventory's name, else the parameter's. The keyboard's size and the
// detune knob's look, which the editor shares with every page, come as
// their sizes.
template <typename F>
void ChaqueZone(Size keyboard, Size detune, F f)
{
    using PageRows::kNoParameter;
    auto place = [&](const Place& p, Size s, const char* name = nullptr) { f(Zone{p.x, p.y, s, p.index, name}); };
    auto each = [&](const Stride& row, Size s, const char* name = nullptr) {
        PageRows::Each(row, [&](const Place& p, int) { place(p, s, name); });
    };
    for (int w = 0; w < 2; ++w)
        place(kWheels[w], kWheelLook, kWheelNames[w]);
    for (int c = 0; c < kFilters; ++c)
        place(kCutoffs[c], kKnobLook, kCutoffNames[c]);
    f(Zone{kKeyboardX, kKeyboardY, keyboard, kNoParameter, nullptr});
    for (int j = 0; j < 2; ++j)
        f(Zone{kPads[j].left, kPads[j].top, kPadLook, kPads[j].x, kPadNames[j]});
    for (int vca = 0; vca < kVcas; ++vca)
        for (int s = 0; s < kEnvelopeStages; ++s)
            f(Zone{kSliderX[s], kVcaSliderY[vca], kSliderLook, kVcaEnvelopes[vca][s], kStageNames[s]});
    PageRows::Each(kZoneKnobs, [&](const Place& p, int) { place(p, kKnobLook, "Follow"); });
    for (int g = 0; g < 4; ++g)
        place(kGlobalKnobs[g], kKnobLook, kGlobalNames[g]);
    place(kPlayMode, kPlayModeLook, "Play Mode");
    for (int n = 0; n < 4; ++n)
        each(kZoneNotes[n], kSelectLook, kZoneNoteNames[n]);
    place(kPortamentoTime, kKnobLook);
    each(kZoneSwitchesA, kZoneALook, kZoneSwitchNames[0]);
    each(kZoneSwitchesB, kZoneBLook, kZoneSwitchNames[1]);
    place(kLegato, kSmallSwitchLook, "Legato");
    place(kRetrigger, kSmallSwitchLook, "Retrigger");
    for (const Place& p : kReadOuts)
        f(Zone{p.x, p.y, kDisplayLook, kNoParameter, nullptr});
    for (const Place& p : kLamps)
        f(Zone{p.x, p.y, kLampLook, kNoParameter, nullptr});
    place(kVoices, kSelectLook, "Voices");
    place(kPortamentoOn, kPortamentoLook, "On");
    place(kDetune, detune, "Detune");
    f(Zone{kAboutBounds[0], kAboutBounds[1], {kAboutBounds[2], kAboutBounds[3]}, kNoParameter, nullptr});
}
} // namespace inventaireClavier
