#pragma once
#include <cstdint>

// Settings and per-voice command values of one LFO (CLfo), filled by the
// engine before each Parametrage call.
struct ParamLfo
{
    long forme = 0;               // stored by command 1, not used by the sound
    float rate = 0.0f;            // free rate, Hz (floor 1e-5)
    float width = 0.0f;           // rising fraction of the period, 0..0.5 from the parameter model
    float fade = 0.0f;            // fade-in time, ms (0: full level at once)
    float delai = 0.0f;           // start delay after a key retrigger, ms
    float amountFM = 0.0f;        // rate modulation depth: +1 at depth 1 multiplies the rate by 64
    float amountPWM = 0.0f;       // width modulation depth: +1 at depth 1 adds 0.5 to the width
    long nbrEchSynthese = 0;      // block length, samples (geometry)
    long nbrEchGarde = 0;         // guard length, samples (geometry)
    long etat = 0;                // voice state for command 3: 16 sounding, 18 idle
    long nbrVoies = 0;            // voice count, 1..32 (geometry)
    long voie = 0;                // voice addressed by commands 3 and 6, clamped to 0..count-1
    long syncTempo = 0;           // nonzero: the rate follows the tempo
    float tempo = 0.0f;           // tempo, beats per minute
    long rapportTempo = 0;        // tempo ratio n: n >= 0 multiplies beats/s, n < 0 divides by -n
    long tailleSinus = 0;         // points per cycle of the shared sine table (it holds one more)
    const float* tableSinus = nullptr;  // shared sine table, or null: the LFO builds its own
};
