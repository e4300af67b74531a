#include "ParamDefaults.h"

#include <array>
#include <initializer_list>

namespace
{
using Defauts = std::array<float, kNbrParametres>;

constexpr void Plage(Defauts& d, int premier, int dernier, float valeur)
{
    for (int i = premier; i <= dernier; ++i)
        d[i] = valeur;
}

// Writes the listed values from `premier` on.
constexpr void Suite(Defauts& d, int premier, std::initializer_list<float> valeurs)
{
    for (float v : valeurs)
        d[premier++] = v;
}

// One pattern per module, repeated for `nbrModules` consecutive modules.
constexpr void Motif(Defauts& d, int premier, int nbrModules, std::initializer_list<float> valeurs)
{
    for (int m = 0; m < nbrModules; ++m)
    {
        Suite(d, premier, valeurs);
        premier += static_cast<int>(valeurs.size());
    }
}

// Every index not named below defaults to 0.
constexpr Defauts ConstruitDefauts()
{
    Defauts d{};
    Motif(d, 0, 2, {0.0f, 0.0f, 0.0f, 0.2f, 0.0f, 1.0f, 0.3f, 0.5f}); // VCA1, VCA2: times, levels, volume, AM
    Motif(d, 16, 6, {0.0f, 0.0f, 0.2f, 1.0f});                         // ENV1..ENV6: attack, decay, release, sustain
    Motif(d, 40, 3, {0.7f, 0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});       // filters: cutoff, resonance, gain, amounts
    Motif(d, 61, 9, {0.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}); // oscillators
    d[64] = 0.51f; // chord of oscillator 1
    d[73] = 0.51f; // fine tune of oscillator 2
    d[75] = 0.51f; // chord of oscillator 2
    Plage(d, 161, 189, 0.5f);                                  // pans, filter bank
    Plage(d, 206, 221, 0.5f);                                  // mixer AM amounts (gains stay 0)
    Motif(d, 224, 2, {0.1f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f});    // LFO1, LFO2
    Suite(d, 236, {0.001f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f, 0.5f, 0.5f, 0.0f}); // sequencer, bend, wheel
    Plage(d, 245, 248, 0.5f);                                  // joysticks
    Plage(d, 273, 307, 0.5f);                                  // delay .. ring-modulator depth
    Plage(d, 310, 314, 0.5f);                                  // frequency shifter
    d[315] = 0.2f;                                             // voice detune
    Plage(d, 317, 341, 0.5f);                                  // formant filter
    Suite(d, 342, {0.8f, 0.5f, 0.0f, 0.1f, 0.5f, 0.5f, 0.5f}); // volume, tune, bend ranges, chorus routing, type
    Plage(d, 350, 353, 0.5f);                                  // delay and filter-bank routings
    Plage(d, 354, 357, 1.0f);                                  // soft clips, A440, portamento on
    Plage(d, 379, 380, 0.5f);                                  // sample-and-hold trigger outputs
    d[383] = 1.0f;                                             // retrigger
    d[384] = 0.5f;                                             // delay tempo sync
    Plage(d, 385, 386, 1.0f);                                  // LFO tempo sync
    d[388] = 1.0f;                                             // sequencer tempo sync
    d[389] = 0.5f;                                             // shifter range
    Plage(d, 391, 399, 0.5f);                                  // oscillator ranges
    Plage(d, 400, 408, 1.0f);                                  // oscillator sync
    Suite(d, 412, {0.0f, 1.0f, 2.0f, 3.0f});                   // 2U rack slots
    Suite(d, 416, {0.0f, 1.0f, 2.0f, 3.0f, 6.0f, 4.0f, 5.0f, 7.0f}); // 1U rack slots
    Suite(d, 425, {1.0f, 0.0f, 1.0f, 0.0f});                   // VCA envelope loop, retrigger
    Motif(d, 429, 6, {0.0f, 0.0f, 1.0f, 0.0f});                // ENV slope time, slope level, loop, retrigger
    Motif(d, 453, 3, {0.0f, 0.0f, 0.0f, 0.5f});                // filter selector, choices, fourth amount
    Motif(d, 468, 4, {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f}); // keyboard-follow zones
    Motif(d, 496, 9, {0.5f, 0.0f, 0.51f});                     // oscillator keyboard, sequencer row, chord range
    Plage(d, 523, 525, 0.5f);                                  // notes kept in release, Q of bands 1 and 14
    Plage(d, 541, 572, 1.0f);                                  // mixer clips and inverts
    Plage(d, 573, 695, kDebrancheDefaut);                      // filter, oscillator, VCA and mixer cables
    Plage(d, 699, 706, kDebrancheDefaut);                      // envelope trigger cables
    Plage(d, 710, 717, kDebrancheDefaut);                      // trigger delay, noise and LFO cables
    Plage(d, 719, 721, kDebrancheDefaut);                      // sequencer row trigger cables
    Motif(d, 722, 8, {0.0f, 1.0f, 1.0f, kDebrancheDefaut});    // steps: wait, tie, repeat, step trigger cable
    Plage(d, 754, 757, kDebrancheDefaut);                      // sequencer input cables
    Plage(d, 762, 797, kDebrancheDefaut);                      // follower, S&H, ring, formant, shifter cables
    return d;
}

constexpr Defauts kDefauts = ConstruitDefauts();
} // namespace

float ValeurDefaut(int index)
{
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kNbrParametres))
        return 0.0f;
    return kDefauts[index];
}
