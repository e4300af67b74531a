#pragma once

// Record of a bus-effect sine LFO.
struct ParamLfoSin
{
    float vitesse = 0.1f;             // rate, Hz; below 1e-6 runs at 1e-6
    float frequenceEch = 44100.0f;    // sample rate, Hz (read by Init)
    long nbrEchParAppel = 1;          // samples one call of GestionLfo covers (read by Init)
};
