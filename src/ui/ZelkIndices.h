#pragma once
#include <array>

// Parameter indices the editor treats in its own way, named once.
namespace ZelkIndices
{
// The formant vowel controls: the bands are read back after a change.
constexpr int kFormantA = 316;
constexpr int kFormantB = 317;
// Notes kept in release, limited by the voice count (16, 32 or 64 voices
// as the count lies in its first, second or last third).
constexpr int kNotesRelease = 523;
constexpr int kVoiceCount = 798;
constexpr int kNotesReleaseSteps = 63;
constexpr std::array<int, 3> kVoiceLimits = {16, 32, 64};
// Sequencer step values shown snapped to the middle of their tenth; a
// stored 1.0 would read 1.05, so the reading stops at the last middle.
constexpr int kFirstSnapped = 360;
constexpr int kLastSnapped = 367;
constexpr int kSnapDivisions = 10;
constexpr float kSnapCap = 0.95f;
// The momentary sequencer control pulsed after a preset is selected.
constexpr int kPresetPulse = 359;

// The toolbar's effect switches, each standing for a pair of parameters.
struct EffectSwitch
{
    int index;
    int first;
    int second;
};
constexpr std::array<EffectSwitch, 3> kEffectSwitches = {{
    {990, 352, 353}, // filter bank
    {991, 350, 351}, // delay
    {992, 346, 347}, // chorus
}};

// The range of the assignment being learnt, edited in the learn window.
constexpr int kLearnMin = 1061;
constexpr int kLearnMax = 1062;
// The cable tension slider of the toolbar.
constexpr int kCableTension = 2000;

// Filter types of filters 1 to 3, stored as type / 3.
constexpr std::array<int, 3> kFilterTypes = {453, 457, 461};
constexpr int kFilterTypeSteps = 3;
// The joystick pads' outputs: pad 1 X, pad 1 Y, pad 2 X, pad 2 Y.
constexpr int kFirstPadOutput = 117;
constexpr int kNbrPadOutputs = 4;
} // namespace ZelkIndices
