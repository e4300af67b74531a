/*
 * Holds a table of module faces, each giving a title line and rows that place and name the
 * module's knobs, switches, lamps and jacks. One function per module builds its Face. Get builds
 * them all once, in Module order, and hands out references. Inputs and Outputs walk a face's rows
 * in order and ask each row for its number in instance i. Category names a module instance, adding
 * a 1-based count only for faces marked numbered.
 */
#include "ModuleFaces.h"

#include "IndexParametres.h"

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
// Values for the rows' jack-kind column; rows that leave it out take the default.
constexpr int kSignal = 1;
constexpr int kTrigger = 2;

// Shared styles by number, as the editor's style tables hold them.
constexpr int kKnob0 = 0, kKnob1 = 1, kKnob3 = 3, kKnob4 = 4, kKnob5 = 5, kKnob6 = 6, kKnob7 = 7, kKnob8 = 8,
              kKnob9 = 9;
constexpr int kSwitch0 = 0, kSwitch1 = 1, kSwitch2 = 2;
// Jack styles for plain, modulation and trigger jacks.
constexpr int kJack = 0, kModJack = 1, kTrigJack = 2;

// How far the second module's index stands from the first's: a row's stride.
constexpr int Pas(int (*index)(int))
{
    // This is constexpr, so strides can sit in constant row tables and in Filter's constexpr
    // locals.
    return PasIndex(index, 1);
}

// Rows: kind, number, stride, amount, amount stride, name, style, x, y,
// jack kind, flavor, registered.
Face Envelope()
{
    // The face is numbered, so Category turns the base "Envelope " with i = 0 into "Envelope 1";
    // the trailing space is what separates the count. Only the trigger input sets flavor and
    // registered; the other rows leave them defaulted.
    return {2512, 2604, true, "Envelope ", "Envelope ", {
    {kKnob, IndexEnveloppe::kAttaque(1), Pas(IndexEnveloppe::kAttaque), 0, 0, "AttackTime Env1", kKnob1, 3, 25},
    {kKnob, IndexEnveloppe::kDecay(1), Pas(IndexEnveloppe::kDecay), 0, 0, "DecayTime Env1", kKnob1, 3, 70},
    {kKnob, IndexEnveloppe::kRelease(1), Pas(IndexEnveloppe::kRelease), 0, 0, "ReleaseTime Env1", kKnob1, 3, 110},
    {kKnob, IndexEnveloppe::kSustain(1), Pas(IndexEnveloppe::kSustain), 0, 0, "SustainLevel Env1", kKnob1, 3, 161},
    {kInput, IndexEnveloppe::kEntreeTrigg(1), Pas(IndexEnveloppe::kEntreeTrigg), 0, 0,
     "AUX 1", kTrigJack, 4, 210, kTrigger, 0, false},
    {kOutput, 51, 1, 0, 0, "Out", kJack, 32, 211, kSignal, 3},
    }};
}

Face TriggerDelay()
{
    // Not numbered, so every instance shares one name. Both outputs sit at kHidden, but Outputs
    // still returns them, because it picks rows by kind only.
    return {2513, kNoTitle, false, "Trig", "Trigger Delay", {
    {kKnob, IndexDelaiTrigg::kMode, 0, 0, 0, "Trigg Delay Mode", kKnob3, 6, 110},
    {kKnob, IndexDelaiTrigg::kTemps(1), 0, 0, 0, "Trigg Delay Time1", kKnob1, 3, 25},
    {kKnob, IndexDelaiTrigg::kTemps(2), 0, 0, 0, "Trigg Delay Time2", kKnob1, 3, 160},
    {kInput, IndexDelaiTrigg::kEntree(1), 0, 0, 0, "Dual Trigger 1", kTrigJack, 17, 75, kTrigger},
    {kInput, IndexDelaiTrigg::kEntree(2), 0, 0, 0, "Dual Trigger 2", kTrigJack, 17, 210, kTrigger},
    {kOutput, 86, 0, 0, 0, "Trigger delay 1", kTrigJack, kHidden, kHidden, kTrigger},
    {kOutput, 87, 0, 0, 0, "Trigger delay 2", kTrigJack, kHidden, kHidden, kTrigger},
    }};
}

Face Noise()
{
    // "Noise LPF" and "Noise HPF" name both an output and an input; the kind column tells them
    // apart. Inputs returns the two inputs in this row order.
    return {2514, kNoTitle, false, "Noise", "Noise", {
    {kKnob, IndexNoise::kPasseBas, 0, 0, 0, "CutOff Noise LowPass", kKnob4, 6, 25},
    {kKnob, IndexNoise::kPasseHaut, 0, 0, 0, "CutOff Noise HighPass", kKnob4, 6, 101},
    {kOutput, 92, 0, 0, 0, "Noise LPF", kJack, 32, 75, kSignal, 1},
    {kOutput, 93, 0, 0, 0, "Noise HPF", kJack, 32, 150, kSignal, 1},
    {kOutput, 88, 0, 0, 0, "White noise 1", kJack, 4, 186, kSignal, 1},
    {kOutput, 89, 0, 0, 0, "White noise 2", kJack, 32, 186, kSignal, 1},
    {kOutput, 90, 0, 0, 0, "Pink noise 1", kJack, 4, 211, kSignal, 1},
    {kOutput, 91, 0, 0, 0, "Pink noise 2", kJack, 32, 211, kSignal, 1},
    {kInput, IndexNoise::kEntreePasseBas, 0, 0, 0, "Noise LPF", kJack, 4, 75},
    {kInput, IndexNoise::kEntreePasseHaut, 0, 0, 0, "Noise HPF", kJack, 4, 150},
    }};
}

Face RingModulator()
{
    // Each kMod row carries its amount parameter in the fourth column, beside the jack's own
    // index.
    return {2508, kNoTitle, false, "Ring mod", "Ring mod", {
    {kKnob, IndexRingMod::kVitesse, 0, 0, 0, "Rate Ring Mod", kKnob0, 6, 25},
    {kKnob, IndexRingMod::kProfondeur, 0, 0, 0, "Depth Ring Mod", kKnob0, 6, 71},
    {kMod, IndexRingMod::kEntreeFm, 0, IndexRingMod::kFm, 0, "FM", kModJack, 18, 127},
    {kMod, IndexRingMod::kEntreeProfondeur, 0, IndexRingMod::kModulationProfondeur, 0, "Depth", kModJack, 18, 150},
    {kInput, IndexRingMod::kEntree, 0, 0, 0, "Input", kJack, 5, 211},
    {kInput, IndexRingMod::kEntreeMult, 0, 0, 0, "Mult", kJack, 5, 180},
    {kOutput, 152, 0, 0, 0, "Out", kJack, 32, 211, kSignal, 1},
    {kSwitch, IndexRingMod::kHauteQualite, 0, 0, 0, "Ring Mod. HiQ", kSwitch2, 34, 182},
    }};
}

Face SampleAndHold()
{
    // The trigger-out switch and both inputs carry strides, so each instance has its own
    // parameters.
    return {2510, 2614, true, "Sample and hold ", "Sample and hold ", {
    {kKnob, IndexSample::kVitesse(1), Pas(IndexSample::kVitesse), 0, 0, "Rate S&H1", kKnob0, 6, 25},
    {kKnob, IndexSample::kGlisse(1), Pas(IndexSample::kGlisse), 0, 0, "Glide S&H1", kKnob1, 3, 135},
    {kSwitch, IndexSample::kSortieTrigg(1), Pas(IndexSample::kSortieTrigg), 0, 0, "S&H 1 trigg out", kSwitch0, 26, 88},
    {kInput, IndexSample::kEntreeTrigg(1), Pas(IndexSample::kEntreeTrigg), 0, 0, "Trigger", kTrigJack, 3, 89, kTrigger},
    {kInput, IndexSample::kEntree(1), Pas(IndexSample::kEntree), 0, 0, "Input", kJack, 4, 211},
    {kOutput, 150, 1, 0, 0, "Out", kJack, 32, 211, kSignal, 1},
    }};
}

Face Follower()
{
    // All three outputs step by 3 per instance. The lamp row has no parameter, only a name for
    // what it shows.
    return {2509, 2610, true, "Env. Follower ", "Env. Follower ", {
    {kKnob, IndexSuiveur::kPlage(1), Pas(IndexSuiveur::kPlage), 0, 0, "Range Follower1", kKnob8, 5, 29},
    {kKnob, IndexSuiveur::kSeuil(1), Pas(IndexSuiveur::kSeuil), 0, 0, "Threshold Follower1", kKnob0, 6, 79},
    {kKnob, IndexSuiveur::kTemps(1), Pas(IndexSuiveur::kTemps), 0, 0, "Time Follower1", kKnob5, 17, 124},
    {kInput, IndexSuiveur::kEntree(1), Pas(IndexSuiveur::kEntree), 0, 0, "Input", kJack, 4, 159},
    {kInput, IndexSuiveur::kEntreeControle(1), Pas(IndexSuiveur::kEntreeControle), 0, 0, "Control", kJack, 4,
     194},
    {kOutput, 138, 3, 0, 0, "Output", kJack, 33, 159, kSignal, 1},
    {kOutput, 139, 3, 0, 0, "Trigger env. follow.", kTrigJack, kHidden, kHidden, kTrigger},
    {kOutput, 140, 3, 0, 0, "Trigger env. follow. inv", kTrigJack, kHidden, kHidden, kTrigger},
    {kLamp, 0, 0, 0, 0, "the follower's gate", kSwitch1, 33, 196},
    }};
}

Face BodeShifter()
{
    // Outputs reports these in row order, 156, 154 then 155, not in ascending order.
    return {2506, kNoTitle, false, "Bode shifter", "Bode shifter", {
    {kKnob, IndexBodshift::kFrequence, 0, 0, 0, "Frequency BodeShift", kKnob6, 1, 67},
    {kKnob, IndexBodshift::kMelange, 0, 0, 0, "Mixture BodeShift", kOwnA, 26, 162},
    {kKnob, IndexBodshift::kGamme, 0, 0, 0, "Range BodeShift", kKnob7, 51, 17},
    {kInput, IndexBodshift::kEntree, 0, 0, 0, "Input", kJack, 2, 200},
    {kMod, IndexBodshift::kEntreeFm(1), 0, IndexBodshift::kFm(1), 0, "FM 1", kModJack, 26, 212},
    {kMod, IndexBodshift::kEntreeFm(2), 0, IndexBodshift::kFm(2), 0, "FM 2", kModJack, 47, 212},
    {kMod, IndexBodshift::kEntreeFm(3), 0, IndexBodshift::kFm(3), 0, "FM 3", kModJack, 68, 212},
    {kOutput, 156, 0, 0, 0, "OUT Mix", kJack, 94, 154, kSignal, 3},
    {kOutput, 154, 0, 0, 0, "OUT A", kJack, 94, 177, kSignal, 3},
    {kOutput, 155, 0, 0, 0, "OUT B", kJack, 94, 200, kSignal, 3},
    }};
}

Face Formant()
{
    // Band arguments run from 0 to 3 here. Each band's knobs and its three modulation jacks share
    // that band argument.
    return {2507, kNoTitle, false, "Formant", "Formant", {
    {kKnob, IndexFormant::kFrequence(0), 0, 0, 0, "Freq Formant1", kKnob5, 28, 31},
    {kKnob, IndexFormant::kResonance(0), 0, 0, 0, "Res  Formant1", kKnob5, 28, 58},
    {kKnob, IndexFormant::kGain(0), 0, 0, 0, "Gain Formant1", kKnob5, 28, 85},
    {kKnob, IndexFormant::kFrequence(1), 0, 0, 0, "Freq Formant2", kKnob5, 88, 31},
    {kKnob, IndexFormant::kResonance(1), 0, 0, 0, "Res  Formant2", kKnob5, 88, 58},
    {kKnob, IndexFormant::kGain(1), 0, 0, 0, "Gain Formant2", kKnob5, 88, 85},
    {kKnob, IndexFormant::kFrequence(2), 0, 0, 0, "Freq Formant3", kKnob5, 28, 120},
    {kKnob, IndexFormant::kResonance(2), 0, 0, 0, "Res  Formant3", kKnob5, 28, 147},
    {kKnob, IndexFormant::kGain(2), 0, 0, 0, "Gain Formant3", kKnob5, 28, 174},
    {kKnob, IndexFormant::kFrequence(3), 0, 0, 0, "Freq Formant4", kKnob5, 88, 120},
    {kKnob, IndexFormant::kResonance(3), 0, 0, 0, "Res  Formant4", kKnob5, 88, 147},
    {kKnob, IndexFormant::kGain(3), 0, 0, 0, "Gain Formant4", kKnob5, 88, 174},
    {kKnob, IndexFormant::kVoyelle, 0, 0, 0, "Vowel FormantFilter", kKnob9, 69, 209},
    {kMod, IndexFormant::kEntreeFm(0), 0, IndexFormant::kFm(0), 0, "FM 1", kModJack, 4, 29},
    {kMod, IndexFormant::kEntreeResonance(0), 0, IndexFormant::kModulationResonance(0), 0, "RM 1", kModJack, 4, 56},
    {kMod, IndexFormant::kEntreeGain(0), 0, IndexFormant::kModulationGain(0), 0, "GM 1", kModJack, 4, 83},
    {kMod, IndexFormant::kEntreeFm(1), 0, IndexFormant::kFm(1), 0, "FM 2", kModJack, 64, 29},
    {kMod, IndexFormant::kEntreeResonance(1), 0, IndexFormant::kModulationResonance(1), 0, "RM 2", kModJack, 64, 56},
    {kMod, IndexFormant::kEntreeGain(1), 0, IndexFormant::kModulationGain(1), 0, "GM 2", kModJack, 64, 83},
    {kMod, IndexFormant::kEntreeFm(2), 0, IndexFormant::kFm(2), 0, "FM 3", kModJack, 4, 118},
    {kMod, IndexFormant::kEntreeResonance(2), 0, IndexFormant::kModulationResonance(2), 0, "RM 3", kModJack, 4, 145},
    {kMod, IndexFormant::kEntreeGain(2), 0, IndexFormant::kModulationGain(2), 0, "GM 3", kModJack, 4, 172},
    {kMod, IndexFormant::kEntreeFm(3), 0, IndexFormant::kFm(3), 0, "FM 4", kModJack, 64, 118},
    {kMod, IndexFormant::kEntreeResonance(3), 0, IndexFormant::kModulationResonance(3), 0, "RM 4", kModJack, 64, 145},
    {kMod, IndexFormant::kEntreeGain(3), 0, IndexFormant::kModulationGain(3), 0, "GM 4", kModJack, 64, 172},
    {kMod, IndexFormant::kEntreeVoyelle, 0, IndexFormant::kModulationVoyelle, 0, "VM", kModJack, 49, 205},
    {kInput, IndexFormant::kEntree, 0, 0, 0, "Input", kJack, 4, 204},
    {kOutput, 153, 0, 0, 0, "Output", kJack, 92, 205, kSignal, 3},
    }};
}

Face Lfo()
{
    // Own style B marks the rate knob and the pulse lamp; own style A marks the other knobs and
    // the switch.
    return {2511, kNoTitle, false, "LFO 1", "LFO 1", {
    {kKnob, IndexLfo::kVitesse(1), 0, 0, 0, "Rate Lfo1", kOwnB, 69, 37},
    {kKnob, IndexLfo::kRetard(1), 0, 0, 0, "Delay Lfo1", kOwnA, 70, 98},
    {kKnob, IndexLfo::kLargeur(1), 0, 0, 0, "Width Lfo1", kOwnA, 23, 155},
    {kKnob, IndexLfo::kFondu(1), 0, 0, 0, "Fade In Lfo1", kOwnA, 70, 155},
    {kSwitch, IndexLfo::kSynchroTempo(1), 0, 0, 0, "Lfo1 Tempo Sync. On", kOwnA, 10, 51},
    {kLamp, 0, 0, 0, 0, "the LFO's pulse", kOwnB, 24, 31},
    {kMod, IndexLfo::kEntreeFm(1), 0, IndexLfo::kFm(1), 0, "FM", kModJack, 24, 109},
    {kMod, IndexLfo::kEntreePwm(1), 0, IndexLfo::kPwm(1), 0, "PWM", kModJack, 3, 168},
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
    // The input stride serves every jack row and the setting stride serves each modulation amount,
    // so all move together per instance.
    constexpr int kPasEntree = Pas(IndexFiltre::kEntreeRm);
    constexpr int kPasReglage = Pas(IndexFiltre::kRm);
    return {2503, 2600, true, "Filter ", "Filter ", {
    {kInput, IndexFiltre::kEntreeAudio(1), kPasEntree, 0, 0, "Input", kOwnA, 4, 168},
    {kMod, IndexFiltre::kEntreeFm(1, 1), kPasEntree, IndexFiltre::kFm(1, 1), kPasReglage,
     "Freq. modulation 1", kOwnB, 20, 191},
    {kMod, IndexFiltre::kEntreeFm(1, 2), kPasEntree, IndexFiltre::kFm(1, 2), kPasReglage,
     "Freq. modulation 2", kOwnB, 54, 191},
    {kMod, IndexFiltre::kEntreeFm(1, 3), kPasEntree, IndexFiltre::kFm(1, 3), kPasReglage,
     "Freq. modulation 3", kOwnB, 77, 191},
    {kMod, IndexFiltre::kEntreeRm(1), kPasEntree, IndexFiltre::kRm(1), kPasReglage, "Res. modulation", kOwnB, 20, 191},
    {kOutput, 45, 1, 0, 0, "Output", kOwnA, 92, 168, kSignal, 2},
    }};
}

} // namespace

std::string ModuleFaces::Face::Category(const char* base, int i) const
{
    // For example, with numbered set, base "Filter " and i = 1 give "Filter 2". Without numbered,
    // every i returns base unchanged.
    return numbered ? std::string(base) + std::to_string(i + 1) : std::string(base);
}

const ModuleFaces::Face& ModuleFaces::Get(Module module)
{
    // Built on first use, in the order of the Module list.
    static const Face kFaces[] = {Envelope(), TriggerDelay(), Noise(), RingModulator(), SampleAndHold(),
                                  Follower(), BodeShifter(), Formant(), Lfo(), Filter()};
    // The array is indexed by module, so a new module needs its face function added at its own
    // position in the Module order; the assert catches only a count that differs.
    static_assert(sizeof(kFaces) / sizeof(kFaces[0]) == kNbrModules, "one face per module");
    return kFaces[module];
}

std::vector<int> ModuleFaces::Inputs(Module module, int i)
{
    std::vector<int> numbers;
    // The numbers come out in row order; a face with no input rows yields an empty vector.
    for (const Row& r : Get(module).rows)
        if (r.IsInput())
            numbers.push_back(r.Number(i));
    return numbers;
}

std::vector<int> ModuleFaces::Outputs(Module module, int i)
{
    std::vector<int> numbers;
    // Hidden outputs are included, since only the kind is checked.
    for (const Row& r : Get(module).rows)
        if (r.kind == kOutput)
            numbers.push_back(r.Number(i));
    return numbers;
}
