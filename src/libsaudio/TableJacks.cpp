/*
 * Translates patch-bay jack numbers into the module, 0-based instance and port behind them, and
 * for inputs also the connection kind and the parameter carrying the jack. DecritSortie and
 * DecritEntree test ascending ranges of jack numbers in turn. Each test checks only an upper bound
 * because earlier branches have already taken the lower numbers, so the branches must stay in
 * order. The small tables turn a position inside a range into a module port or engine output type.
 */
#include "TableJacks.h"

namespace
{
using M = ModuleJack;
using B = BrancheEntree;

// Oscillator jacks 5(n-1)+k: saw, square, sine, triangle, sync positions.
constexpr long kPortsOscillateur[5] = {1, 2, 4, 3, 16};
// Noise jacks 88..93: white A, white B, pink A, pink B, low-pass, high-pass.
constexpr long kPortsNoise[6] = {3, 4, 5, 6, 8, 7};
// LFO jacks 94 + 5(n-1) + k: sine, saw, square, triangle, sample-and-hold.
constexpr long kPortsLfo[5] = {65, 67, 66, 69, 70};
// Engine output types of jacks 73..85 and 117..122.
constexpr long kTypesClavier[13] = {6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 16, 17, 18};
// Engine output types of jacks 117..122, indexed by j - 117.
constexpr long kTypesPads[6] = {19, 20, 21, 22, 23, 24};
// Ring modulator inputs 183..186: audio, multiplier, frequency and depth modulation.
constexpr long kPortsRingMod[4] = {1, 5, 2, 3};
// Formant inputs 187..200: audio, frequency mod 1..4, gain mod 1..4, resonance mod 1..4, vowel.
constexpr long kPortsFormant[14] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 16, 17, 18, 19, 20};
// Sample-and-hold connection parameters of inputs 177..182, in jack order.
constexpr long kParametresSample[6] = {770, 772, 771, 773, 775, 774};
}  // namespace

JackSortie DecritSortie(long j)
{
    if (j < 0 || j >= kNbrJacksSortie)
        return {};
    // Nine oscillators with five outputs each: j = 12 gives instance 12 / 5 = 2 and
    // kPortsOscillateur[2] = 4, the sine.
    if (j <= 44)
        return {M::Oscillateur, j / 5, kPortsOscillateur[j % 5]};
    if (j <= 48)
        return {M::Filtre, j - 45, 0};
    if (j <= 56)
        return {M::Adsr, j - 49, 80};
    if (j <= 72)
        return {M::Mixe, 0, j - 57};
    if (j <= 85)
        return {M::Moteur, 0, kTypesClavier[j - 73]};
    if (j <= 87)
        return {M::TriggDelai, 0, j - 85};
    if (j <= 93)
        return {M::Noise, 0, kPortsNoise[j - 88]};
    // j = 99 gives instance (99 - 94) / 5 = 1 and kPortsLfo[0] = 65, the sine of the second LFO.
    if (j <= 103)
        return {M::Lfo, (j - 94) / 5, kPortsLfo[(j - 94) % 5]};
    if (j <= 107)
        return {M::Sequenceur, 0, 53 + (j - 104)};
    if (j == 108)
        return {M::Sequenceur, 0, 57};
    // Jack 108 was taken just above, so jacks 109..116 give ports 64..71.
    if (j <= 116)
        return {M::Sequenceur, 0, 63 + (j - 108)};
    if (j <= 122)
        return {M::Moteur, 0, kTypesPads[j - 117]};
    if (j <= 124)
        return {M::Lfo, j - 123, 71};
    if (j <= 133)
        return {M::Oscillateur, j - 125, 17};
    // Jack 134 gives engine type 25 and jack 135 gives type 32.
    if (j <= 135)
        return {M::Moteur, 0, j == 134 ? 25 : 32};
    if (j <= 137)
        return {M::Moteur, 0, j - 136 + 33};
    // Four followers with three outputs each: j = 145 gives instance 7 / 3 = 2 and port 3 + 1 = 4.
    if (j <= 149)
        return {M::Suiveur, (j - 138) / 3, 3 + (j - 138) % 3};
    if (j <= 151)
        return {M::Sample, j - 150, 4};
    if (j == 152)
        return {M::RingMod, 0, 4};
    if (j == 153)
        return {M::Formant, 0, 21};
    if (j <= 156)
        return {M::Bodshift, 0, 5 + (j - 154)};
    // Only jacks 157 and 158 remain, giving engine types 35 and 36.
    return {M::Moteur, 0, j - 157 + 35};
}

JackEntree DecritEntree(long j)
{
    if (j < 0 || j >= kNbrJacksEntree)
        return {};
    // Eight inputs per oscillator on ports 9..16, with parameter j + 588, so jack 0 uses 588.
    if (j <= 71)
        return {M::Oscillateur, j / 8, 9 + j % 8, B::Modulation, j + 588};
    if (j <= 79)
        return {};
    if (j <= 99)
    {
        // Five inputs per filter: k 0..3 modulate ports 13..16, and k 4 is the audio input.
        const long n = (j - 80) / 5;  // filter 0..3
        const long k = (j - 80) % 5;
        const long base = 573 + 5 * n;
        if (k == 4)
            return {M::Filtre, n, 0, B::InputFiltre, n < 3 ? base + 4 : -1};
        // Only filters 0..2 carry a parameter. k 0..2 take base + 1..3 and k 3 takes base, so j =
        // 80 gives port 13 and parameter 574, and j = 83 gives port 16 and parameter 573.
        return {M::Filtre, n, 13 + k, B::Modulation, n < 3 ? (k == 3 ? base : base + 1 + k) : -1};
    }
    if (j <= 115)
        return {M::Mixe, 0, j - 100, B::Input, 664 + (j - 100)};
    if (j <= 131)
        return {M::Mixe, 0, j - 116, B::ModulationMixe, 680 + (j - 116)};
    if (j <= 133)
        return {M::Vca, j - 132, 1, B::Input, 660 + (j - 132)};
    if (j <= 135)
        return {M::Vca, j - 134, 6, B::ModulationVca, 662 + (j - 134)};
    if (j <= 143)
        return {M::Adsr, j - 136, 0, B::TriggAdsr, 699 + (j - 136)};
    // Jacks 144 and 145 give ports 1 and 2 and parameters 710 and 711.
    if (j <= 145)
        return {M::TriggDelai, 0, j - 143, B::TriggInput, 710 + (j - 144)};
    if (j <= 147)
        return {};
    if (j <= 149)
        return {M::Noise, 0, j == 148 ? 2 : 1, B::Input, j == 148 ? 713 : 712};
    if (j <= 153)
        return {M::Lfo, (j - 150) / 2, 71 + (j - 150) % 2, B::Modulation, 714 + (j - 150)};
    if (j == 154)
        return {M::Sequenceur, 0, 0, B::ModulationSansPort, 754};
    if (j <= 157)
        return {M::Sequenceur, 0, 32 + (j - 155), B::Trigg, 755 + (j - 155)};
    if (j <= 160)
        return {M::Sequenceur, 0, 49 + (j - 158), B::Trigg, 719 + (j - 158)};
    if (j <= 168)
    {
        const long s = j - 160;  // step 1..8
        // j = 161 gives step 1, port 35 and parameter 725; j = 168 gives step 8, port 48 and
        // parameter 753.
        return {M::Sequenceur, 0, s == 8 ? 48 : 34 + s, B::Trigg, 721 + 4 * s};
    }
    // Two inputs per follower with parameter j + 593, so jack 169 uses 762.
    if (j <= 176)
        return {M::Suiveur, (j - 169) / 2, 1 + (j - 169) % 2, B::Input, j + 593};
    if (j <= 182)
        return {M::Sample, (j - 177) / 3, 1 + (j - 177) % 3, B::Input, kParametresSample[j - 177]};
    if (j <= 186)
        return {M::RingMod, 0, kPortsRingMod[j - 183], B::Input, 776 + (j - 183)};
    if (j <= 200)
        return {M::Formant, 0, kPortsFormant[j - 187], B::Input, 780 + (j - 187)};
    // Only jacks 201..204 remain, giving ports 1..4 and parameters 794..797.
    return {M::Bodshift, 0, 1 + (j - 201), B::Input, 794 + (j - 201)};
}
