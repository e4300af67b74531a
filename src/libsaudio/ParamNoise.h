#pragma once

// Record the engine fills before calling CNoise::Init or CNoise::Parametrage.
struct ParamNoise
{
    long nbrVoies = 0;           // voice count, 1..32 (command 36)
    long nbrEchSynthese = 0;     // block length, samples (44)
    long nbrEchGarde = 0;        // history samples kept in front of each block
    long voie = 0;               // voice slot of command 38, 0..count-1
    long etat = 0;               // state of that voice: 16 sounding, 18 idle
    float frequenceBas = 0.0f;   // low-pass cutoff, Hz, 0..rate/2 (command 39)
    float frequenceHaut = 0.0f;  // high-pass cutoff, Hz, 0..rate/2 (command 39)
};
