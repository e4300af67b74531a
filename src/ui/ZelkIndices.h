#pragma once
#include <array>

#include "IndexParametres.h"

// Parameter indices the editor treats in its own way, named once.
namespace ZelkIndices
{
// The formant vowel controls: the bands are read back after a change.
constexpr int kFormantA = IndexFormant::kVoyelle;
constexpr int kFormantB = IndexFormant::kModulationVoyelle;
// Notes kept in release, limited by the voice count (16, 32 or 64 voices
// as the count lies in its first, second or last third).
constexpr int kNotesRelease = IndexJeu::kNotesRelease;
constexpr int kVoiceCount = IndexJeu::kNbrVoies;
constexpr int kNotesReleaseSteps = 63;
constexpr std::array<int, 3> kVoiceLimits = {16, 32, 64};
// Sequencer step values shown snapped to the middle of their tenth; a
// stored 1.0 would read 1.05, so the reading stops at the last middle.
constexpr int kFirstSnapped = IndexSequenceur::kPasSuivant(0);
constexpr int kLastSnapped = IndexSequenceur::kPasSuivant(7);
constexpr int kSnapDivisions = 10;
constexpr float kSnapCap = 0.95f;
// The momentary sequencer control pulsed after a preset is selected.
constexpr int kPresetPulse = IndexSequenceur::kBoutonArret;

// The toolbar's effect switches, each standing for a pair of parameters.
struct EffectSwitch
{
    int index;
    int first;
    int second;
};
constexpr std::array<EffectSwitch, 3> kEffectSwitches = {{
    {IndexEditeur::kInterBanc, IndexBus::kBancSurBus(1), IndexBus::kBancSurBus(2)},
    {IndexEditeur::kInterDelai, IndexBus::kDelaiSurBus(1), IndexBus::kDelaiSurBus(2)},
    {IndexEditeur::kInterEffet, IndexBus::kEffetSurBus(1), IndexBus::kEffetSurBus(2)},
}};

constexpr int kLearnMin = IndexEditeur::kApprentissageMin;
constexpr int kLearnMax = IndexEditeur::kApprentissageMax;
constexpr int kCableTension = IndexEditeur::kTensionCables;

// Filter types of filters 1 to 3, stored as type / 3.
constexpr std::array<int, 3> kFilterTypes = {IndexFiltre::kSelecteur(1), IndexFiltre::kSelecteur(2),
                                              IndexFiltre::kSelecteur(3)};
constexpr int kFilterTypeSteps = 3;
// The joystick pads' outputs: pad 1 X, pad 1 Y, pad 2 X, pad 2 Y.
constexpr int kFirstPadOutput = 117;
constexpr int kNbrPadOutputs = 4;
} // namespace ZelkIndices
