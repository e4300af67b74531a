#pragma once

// Record the engine fills before calling CSuiveur::Init or CSuiveur::Parametrage.
struct ParamSuiveur
{
    long nbrVoies = 0;        // voice count, 1..32 (command 36)
    long nbrEchSynthese = 0;  // block length, samples (44)
    long nbrEchGarde = 0;     // history samples kept in front of each block
    long voie = 0;            // voice slot of command 38, 0..count-1
    long etat = 0;            // state of that voice: 16 sounding, 18 idle
    float temps = 0.0f;       // smoothing time t: a time constant of t * rate / 100 samples (10 t ms), >= 0
    float seuil = 0.0f;       // gate threshold, dB
    long suiviLente = 0;      // 0: envelope marked block-rate; nonzero: it takes the input's rate flag
};
