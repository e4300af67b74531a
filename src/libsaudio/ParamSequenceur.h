#pragma once

// Settings and step values of the step sequencer (CSequenceur), filled by the
// engine before each Parametrage call.
struct ParamSequenceur
{
    long nbrVoies = 0;             // voice count, 1..32 (geometry)
    long nbrEchSynthese = 0;       // block length, samples (geometry)
    long nbrEchGarde = 0;          // guard length, samples (geometry)
    long numPas = 0;               // step for commands 21 and 22 (0..7); row for command 23 (0..2)
    long reserve = 0;              // stored by command 19, read by nothing
    float ligne1 = 0.0f;           // the step's row 1 value, -1..1
    float ligne2 = 0.0f;           // the step's row 2 value, -1..1
    float ligne3 = 0.0f;           // the step's row 3 value, -1..1
    long duree = 0;                // the step's length in clock ticks, 1..8
    long pasSuivant = 0;           // successor step: 0..7, 8 = a random step, -1 = end of the sequence
    long liaison = 0;              // 1 = tie: leaving this step fires no trigger
    long repetition = 0;           // nonzero: every clock tick inside the step fires the trigger
    float rate = 0.0f;             // free clock rate, Hz (floor 1e-6)
    float amountFM = 0.0f;         // clock-rate modulation depth: +1 at depth 1 = 64 times faster
    long syncTempo = 0;            // nonzero: the clock follows the tempo
    float tempo = 0.0f;            // tempo, beats per minute
    long rapportTempo = 0;         // tempo ratio n: n >= 0 multiplies beats/s, n < 0 divides by -n
    float tempsGlissement[4] = {}; // slew times of outputs 1 to 4, ms (0: no slew)
    float tempsSustain = 0.0f;     // trigger length, ms (at least 3 blocks)
    long modeSortie4 = 0;          // row-switching mode of output 4, 0..11
    long allerRetour = 0;          // nonzero: back-and-forth order
};
