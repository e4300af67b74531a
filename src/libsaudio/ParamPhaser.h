#pragma once

// Record of an output bus's phaser (command 25 applies all of it).
struct ParamPhaser
{
    float frequenceEch = 44100.0f;  // sample rate, Hz (read by Init)
    long nbrEchSynthese = 44;       // block length, samples (copied by Init, not used)
    long nbrEtages = 6;             // 6: six all-pass sections per side; any other value: twelve
    float frequence = 100.0f;       // centre frequency of the sweep, Hz (held within 20 .. 22000)
    float vitesse = 0.0f;           // LFO rate, Hz
    float profondeur = 0.0f;        // sweep depth 0 .. 1
    float reinjection = 0.0f;       // feedback gain, held within -0.99 .. 0.99
    float largeurStereo = 0.0f;     // lag of the right sweep behind the left; 1.0 = half a period
    float niveauEffet = 0.0f;       // wet level, dB
    float niveauDirect = 0.0f;      // dry level, dB
};
