#pragma once

// Settings record of an amplifier, filled by the engine before Init and
// before each command.
struct ParamVca
{
    long nbrVoies = 1;         // voice count, 1..32 (command 100 and Init with code 100)
    long nbrEchSynthese = 44;  // block length, samples (Init with code 100)
    long nbrEchGarde = 12;     // history kept in front of each block, samples (Init with code 100)
    long voie = 0;             // voice addressed by command 101, clamped into 0..count-1
    long etat = 18;            // the engine's state of that voice: 16 sounding, 18 free (command 101)
    float amountAM = 0.0f;     // amplitude-modulation depth; 1 with m = +/-1 gives +/-40 dB (command 102)
    long clip = 0;             // nonzero: saturate the output (command 103)
    float volume = 0.0f;       // master volume, dB (command 112)
};
