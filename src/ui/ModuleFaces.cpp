#include "ModuleFaces.h"

namespace
{
using Face = ModuleFaces::Face;
using Row = ModuleFaces::Row;
constexpr auto kKnob = ModuleFaces::kKnob;
constexpr auto kSwitch = ModuleFaces::kSwitch;
constexpr auto kLamp = ModuleFaces::kLamp;
constexpr auto kInput = ModuleFaces::kInput;
constexpr auto kMod = ModuleFaces::kModulationInput;
constexpr auto kOutput = ModuleFaces::kOutput;
constexpr int kOwnA = ModuleFaces::kOwnStyleA;
constexpr int kOwnB = ModuleFaces::kOwnStyleB;
constexpr int kHidden = ModuleFaces::kHidden;
constexpr int kNoTitle = ModuleFaces::kNoTitle;
constexpr int kSignal = 1;
constexpr int kTrigger = 2;

// Shared styles by number, as the editor's style tables hold them.
constexpr int kKnob0 = 0, kKnob1 = 1, kKnob3 = 3, kKnob4 = 4, kKnob5 = 5, kKnob6 = 6, kKnob7 = 7, kKnob8 = 8,
              kKnob9 = 9;
constexpr int kSwitch0 = 0, kSwitch1 = 1, kSwitch2 = 2;
constexpr int kJack = 0, kModJack = 1, kTrigJack = 2;

// Rows: kind, number, stride, amount, amount stride, name, style, x, y,
// jack kind, flavor, registered.
Face Envelope()
{
    return {2512, 2604, true, "Envelope ", "Envelope ", {
    {kKnob, 16, 4, 0, 0, "AttackTime Env1", kKnob1, 3, 25},
    {kKnob, 17, 4, 0, 0, "DecayTime Env1", kKnob1, 3, 70},
    {kKnob, 18, 4, 0, 0, "ReleaseTime Env1", kKnob1, 3, 110},
    {kKnob, 19, 4, 0, 0, "SustainLevel Env1", kKnob1, 3, 161},
    {kInput, 701, 1, 0, 0, "AUX 1", kTrigJack, 4, 210, kTrigger, 0, false},
    {kOutput, 51, 1, 0, 0, "Out", kJack, 32, 211, kSignal, 3},
    }};
}

Face TriggerDelay()
{
    return {2513, kNoTitle, false, "Trig", "Trigger Delay", {
    {kKnob, 709, 0, 0, 0, "Trigg Delay Mode", kKnob3, 6, 110},
    {kKnob, 707, 0, 0, 0, "Trigg Delay Time1", kKnob1, 3, 25},
    {kKnob, 708, 0, 0, 0, "Trigg Delay Time2", kKnob1, 3, 160},
    {kInput, 710, 0, 0, 0, "Dual Trigger 1", kTrigJack, 17, 75, kTrigger},
    {kInput, 711, 0, 0, 0, "Dual Trigger 2", kTrigJack, 17, 210, kTrigger},
    {kOutput, 86, 0, 0, 0, "Trigger delay 1", kTrigJack, kHidden, kHidden, kTrigger},
    {kOutput, 87, 0, 0, 0, "Trigger delay 2", kTrigJack, kHidden, kHidden, kTrigger},
    }};
}

Face Noise()
{
    return {2514, kNoTitle, false, "Noise", "Noise", {
    {kKnob, 223, 0, 0, 0, "CutOff Noise LowPass", kKnob4, 6, 25},
    {kKnob, 222, 0, 0, 0, "CutOff Noise HighPass", kKnob4, 6, 101},
    {kOutput, 92, 0, 0, 0, "Noise LPF", kJack, 32, 75, kSignal, 1},
    {kOutput, 93, 0, 0, 0, "Noise HPF", kJack, 32, 150, kSignal, 1},
    {kOutput, 88, 0, 0, 0, "White noise 1", kJack, 4, 186, kSignal, 1},
    {kOutput, 89, 0, 0, 0, "White noise 2", kJack, 32, 186, kSignal, 1},
    {kOutput, 90, 0, 0, 0, "Pink noise 1", kJack, 4, 211, kSignal, 1},
    {kOutput, 91, 0, 0, 0, "Pink noise 2", kJack, 32, 211, kSignal, 1},
    {kInput, 713, 0, 0, 0, "Noise LPF", kJack, 4, 75},
    {kInput, 712, 0, 0, 0, "Noise HPF", kJack, 4, 150},
    }};
}

Face RingModulator()
{
    return {2508, kNoTitle, false, "Ring mod", "Ring mod", {
    {kKnob, 306, 0, 0, 0, "Rate Ring Mod", kKnob0, 6, 25},
    {kKnob, 307, 0, 0, 0, "Depth Ring Mod", kKnob0, 6, 71},
    {kMod, 778, 0, 308, 0, "FM", kModJack, 18, 127},
    {kMod, 779, 0, 309, 0, "Depth", kModJack, 18, 150},
    {kInput, 776, 0, 0, 0, "Input", kJack, 5, 211},
    {kInput, 777, 0, 0, 0, "Mult", kJack, 5, 180},
    {kOutput, 152, 0, 0, 0, "Out", kJack, 32, 211, kSignal, 1},
    {kSwitch, 390, 0, 0, 0, "Ring Mod. HiQ", kSwitch2, 34, 182},
    }};
}

Face SampleAndHold()
{
    return {2510, 2614, true, "Sample and hold ", "Sample and hold ", {
    {kKnob, 302, 2, 0, 0, "Rate S&H1", kKnob0, 6, 25},
    {kKnob, 303, 2, 0, 0, "Glide S&H1", kKnob1, 3, 135},
    {kSwitch, 379, 1, 0, 0, "S&H 1 trigg out", kSwitch0, 26, 88},
    {kInput, 772, 3, 0, 0, "Trigger", kTrigJack, 3, 89, kTrigger},
    {kInput, 770, 3, 0, 0, "Input", kJack, 4, 211},
    {kOutput, 150, 1, 0, 0, "Out", kJack, 32, 211, kSignal, 1},
    }};
}

Face Follower()
{
    return {2509, 2610, true, "Env. Follower ", "Env. Follower ", {
    {kKnob, 758, 1, 0, 0, "Range Follower1", kKnob8, 5, 29},
    {kKnob, 295, 2, 0, 0, "Threshold Follower1", kKnob0, 6, 79},
    {kKnob, 294, 2, 0, 0, "Time Follower1", kKnob5, 17, 124},
    {kInput, 762, 2, 0, 0, "Input", kJack, 4, 159},
    {kInput, 763, 2, 0, 0, "Control", kJack, 4, 194},
    {kOutput, 138, 3, 0, 0, "Output", kJack, 33, 159, kSignal, 1},
    {kOutput, 139, 3, 0, 0, "Trigger env. follow.", kTrigJack, kHidden, kHidden, kTrigger},
    {kOutput, 140, 3, 0, 0, "Trigger env. follow. inv", kTrigJack, kHidden, kHidden, kTrigger},
    {kLamp, 0, 0, 0, 0, "the follower's gate", kSwitch1, 33, 196},
    }};
}

Face BodeShifter()
{
    return {2506, kNoTitle, false, "Bode shifter", "Bode shifter", {
    {kKnob, 310, 0, 0, 0, "Frequency BodeShift", kKnob6, 1, 67},
    {kKnob, 311, 0, 0, 0, "Mixture BodeShift", kOwnA, 26, 162},
    {kKnob, 389, 0, 0, 0, "Range BodeShift", kKnob7, 51, 17},
    {kInput, 794, 0, 0, 0, "Input", kJack, 2, 200},
    {kMod, 795, 0, 312, 0, "FM 1", kModJack, 26, 212},
    {kMod, 796, 0, 313, 0, "FM 2", kModJack, 47, 212},
    {kMod, 797, 0, 314, 0, "FM 3", kModJack, 68, 212},
    {kOutput, 156, 0, 0, 0, "OUT Mix", kJack, 94, 154, kSignal, 3},
    {kOutput, 154, 0, 0, 0, "OUT A", kJack, 94, 177, kSignal, 3},
    {kOutput, 155, 0, 0, 0, "OUT B", kJack, 94, 200, kSignal, 3},
    }};
}

Face Formant()
{
    return {2507, kNoTitle, false, "Formant", "Formant", {
    {kKnob, 318, 0, 0, 0, "Freq Formant1", kKnob5, 28, 31},
    {kKnob, 320, 0, 0, 0, "Res  Formant1", kKnob5, 28, 58},
    {kKnob, 319, 0, 0, 0, "Gain Formant1", kKnob5, 28, 85},
    {kKnob, 321, 0, 0, 0, "Freq Formant2", kKnob5, 88, 31},
    {kKnob, 323, 0, 0, 0, "Res  Formant2", kKnob5, 88, 58},
    {kKnob, 322, 0, 0, 0, "Gain Formant2", kKnob5, 88, 85},
    {kKnob, 324, 0, 0, 0, "Freq Formant3", kKnob5, 28, 120},
    {kKnob, 326, 0, 0, 0, "Res  Formant3", kKnob5, 28, 147},
    {kKnob, 325, 0, 0, 0, "Gain Formant3", kKnob5, 28, 174},
    {kKnob, 327, 0, 0, 0, "Freq Formant4", kKnob5, 88, 120},
    {kKnob, 329, 0, 0, 0, "Res  Formant4", kKnob5, 88, 147},
    {kKnob, 328, 0, 0, 0, "Gain Formant4", kKnob5, 88, 174},
    {kKnob, 316, 0, 0, 0, "Vowel FormantFilter", kKnob9, 69, 209},
    {kMod, 781, 0, 330, 0, "FM 1", kModJack, 4, 29},
    {kMod, 789, 0, 332, 0, "RM 1", kModJack, 4, 56},
    {kMod, 785, 0, 331, 0, "GM 1", kModJack, 4, 83},
    {kMod, 782, 0, 333, 0, "FM 2", kModJack, 64, 29},
    {kMod, 790, 0, 335, 0, "RM 2", kModJack, 64, 56},
    {kMod, 786, 0, 334, 0, "GM 2", kModJack, 64, 83},
    {kMod, 783, 0, 336, 0, "FM 3", kModJack, 4, 118},
    {kMod, 791, 0, 338, 0, "RM 3", kModJack, 4, 145},
    {kMod, 787, 0, 337, 0, "GM 3", kModJack, 4, 172},
    {kMod, 784, 0, 339, 0, "FM 4", kModJack, 64, 118},
    {kMod, 792, 0, 341, 0, "RM 4", kModJack, 64, 145},
    {kMod, 788, 0, 340, 0, "GM 4", kModJack, 64, 172},
    {kMod, 793, 0, 317, 0, "VM", kModJack, 49, 205},
    {kInput, 780, 0, 0, 0, "Input", kJack, 4, 204},
    {kOutput, 153, 0, 0, 0, "Output", kJack, 92, 205, kSignal, 3},
    }};
}

Face Lfo()
{
    return {2511, kNoTitle, false, "LFO 1", "LFO 1", {
    {kKnob, 224, 0, 0, 0, "Rate Lfo1", kOwnB, 69, 37},
    {kKnob, 226, 0, 0, 0, "Delay Lfo1", kOwnA, 70, 98},
    {kKnob, 225, 0, 0, 0, "Width Lfo1", kOwnA, 23, 155},
    {kKnob, 227, 0, 0, 0, "Fade In Lfo1", kOwnA, 70, 155},
    {kSwitch, 385, 0, 0, 0, "Lfo1 Tempo Sync. On", kOwnA, 10, 51},
    {kLamp, 0, 0, 0, 0, "the LFO's pulse", kOwnB, 24, 31},
    {kMod, 714, 0, 228, 0, "FM", kModJack, 24, 109},
    {kMod, 715, 0, 229, 0, "PWM", kModJack, 3, 168},
    {kOutput, 94, 0, 0, 0, "SIN", kJack, 4, 211, kSignal, 3},
    {kOutput, 97, 0, 0, 0, "TRI", kJack, 26, 211, kSignal, 3},
    {kOutput, 95, 0, 0, 0, "SAW", kJack, 48, 211, kSignal, 3},
    {kOutput, 96, 0, 0, 0, "SQR", kJack, 70, 211, kSignal, 3},
    {kOutput, 98, 0, 0, 0, "S&H", kJack, 92, 211, kSignal, 3},
    }};
}

// The filter's jacks; its knobs and selectors depend on its type and are
// placed by the filter panel. Own styles: A the plain jack, B the
// modulation jack. "Freq. modulation 1" and "Res. modulation" share a
// place: the type decides which one is shown.
Face Filter()
{
    return {2503, 2600, true, "Filter ", "Filter ", {
    {kInput, 577, 5, 0, 0, "Input", kOwnA, 4, 168},
    {kMod, 574, 5, 43, 7, "Freq. modulation 1", kOwnB, 20, 191},
    {kMod, 575, 5, 44, 7, "Freq. modulation 2", kOwnB, 54, 191},
    {kMod, 576, 5, 45, 7, "Freq. modulation 3", kOwnB, 77, 191},
    {kMod, 573, 5, 46, 7, "Res. modulation", kOwnB, 20, 191},
    {kOutput, 45, 1, 0, 0, "Output", kOwnA, 92, 168, kSignal, 2},
    }};
}

} // namespace

std::string ModuleFaces::Face::Category(const char* base, int i) const
{
    return numbered ? std::string(base) + std::to_string(i + 1) : std::string(base);
}

const ModuleFaces::Face& ModuleFaces::Get(Module module)
{
    // Built on first use, in the order of the Module list.
    static const Face kFaces[] = {Envelope(), TriggerDelay(), Noise(), RingModulator(), SampleAndHold(),
                                  Follower(), BodeShifter(), Formant(), Lfo(), Filter()};
    static_assert(sizeof(kFaces) / sizeof(kFaces[0]) == kNbrModules, "one face per module");
    return kFaces[module];
}

std::vector<int> ModuleFaces::Inputs(Module module, int i)
{
    std::vector<int> numbers;
    for (const Row& r : Get(module).rows)
        if (r.IsInput())
            numbers.push_back(r.Number(i));
    return numbers;
}

std::vector<int> ModuleFaces::Outputs(Module module, int i)
{
    std::vector<int> numbers;
    for (const Row& r : Get(module).rows)
        if (r.kind == kOutput)
            numbers.push_back(r.Number(i));
    return numbers;
}
