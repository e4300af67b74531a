#pragma once

// Record the engine fills before calling CSample::Init or CSample::Parametrage.
struct ParamSample
{
    long nbrVoies = 0;                        // voice count, 1..32 (command 52)
    long nbrEchSynthese = 0;                  // block length, samples (44)
    long nbrEchGarde = 0;                     // history samples kept in front of each block
    long voie = 0;                            // voice slot of command 54, 0..count-1
    long etat = 0;                            // state of that voice: 16 sounding, 18 idle
    float amountFM = 0.0f;                    // depth of the clock-rate modulation input, exponent per unit
    float tempsGlissement = 0.0f;             // glide time, ms, >= 0 (0: jump to each new value)
    float rate = 0.0f;                        // clock rate, Hz
    long syncTrigg = 0;                       // nonzero: sample on the trigger input instead of the clock
    const float* tablePuissance64 = nullptr;  // shared table of 64^x, or null (the module builds its own)
    long nbrPointsPuissance64 = 0;            // entries in that table
    float minPuissance64 = 0.0f;              // exponent of entry 0
    float maxPuissance64 = 0.0f;              // exponent one step past the last entry
};
