#pragma once

// Record the engine fills before calling CRingMod::Init or CRingMod::Parametrage.
struct ParamRingMod
{
    long nbrEchSynthese = 0;            // block length, samples (44)
    long nbrEchGarde = 0;               // history samples kept in front of each block
    long nbrVoies = 0;                  // voice count, 1..32 (command 35)
    const float* tableSinus = nullptr;  // shared one-period sine table (one closing point more), or null
    long nbrPointsSinus = 0;            // points in one period of that table
    float frequence = 0.0f;             // oscillator frequency, Hz, 0.01..5000 after clamping (command 34)
    float valeur = 0.0f;                // depth 0..1 (34), frequency-modulation amount (37) or depth-modulation amount (38)
    long voie = 0;                      // voice slot of command 36
    long mode = 0;                      // command 34: nonzero runs the product at twice the rate; command 36: voice state
};
