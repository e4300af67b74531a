#pragma once

// Settings record of an envelope generator, filled by the engine before Init
// and before each command.
struct ParamAdsr
{
    long nbrVoies = 1;             // voice count, 1..32 (command 52 and Init with code 52)
    long nbrEchSynthese = 44;      // block length, samples (Init with code 52)
    long nbrEchGarde = 12;         // history kept in front of each block, samples (Init with code 52)
    float tempsAttaque = 0.0f;     // attack time constant, ms (below 0.3 acts as 0.3)
    float tempsSlop = 0.0f;        // slope time constant, ms (below 1 acts as 1)
    float tempsDecay = 0.0f;       // decay time constant, ms (below 1 acts as 1)
    float tempsRelease = 0.0f;     // release time constant, ms (below 10 acts as 10)
    float seuil = 0.0f;            // spare, written by the engine, never read
    float reserveAdsr = 0.0f;      // spare, written by the engine, never read
    float niveauSlop = 1.0f;       // slope level L, 0..1; exactly 1.0: no slope segment
    float niveauSustain = 1.0f;    // sustain level S, 0..1
    long bouclage = 0;             // nonzero: a held note cycles attack..release
    long constante = 1;            // spare, the engine always writes 1; stored, never read
    long voie = 0;                 // voice addressed by command 53, clamped into 0..count-1
    long retrigg = 0;              // nonzero: every attack starts with a quick drop to zero
    long modeTrigg = 2;            // read by Init only: 1 = a shared trigger source is read through voice 0's input
    long releaseInfinie = 0;       // nonzero: a released note holds the sustain level (command 55)
    long motReserve = 0;           // spare word the engine fills from its own spare field; never read
};
