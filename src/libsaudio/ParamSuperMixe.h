#pragma once

// Record the engine fills before calling CSuperMixe::Init or CSuperMixe::Parametrage.
struct ParamSuperMixe
{
    long nbrVoies = 0;        // voice count, 1..32 (command 116)
    long nbrEchSynthese = 0;  // block length, samples (44)
    long nbrEchGarde = 0;     // history samples kept in front of each block
    long voie = 0;            // voice of command 118, 0..count-1
    long numMixe = 0;         // channel of commands 119, 120 and 121, 0..15
    long etat = 0;            // state of that voice: 16 sounding, 18 idle
    float valeur = 0.0f;      // command 119: level, dB; command 120: modulation depth (x4)
    long lien = 0;            // command 121: nonzero links the channel to the one below
    long inverse = 0;         // command 119: nonzero inverts the channel's polarity
    long clip = 0;            // command 119: nonzero saturates the channel
};
