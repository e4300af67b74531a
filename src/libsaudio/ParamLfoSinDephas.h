#pragma once

// Record of the stereo sine LFO whose right output lags the left.
struct ParamLfoSinDephas
{
    float vitesse = 0.1f;           // rate, Hz; below 1e-6 runs at 1e-6
    float frequenceEch = 44100.0f;  // sample rate, Hz (read by Init)
    float dephasage = 0.0f;         // lag of the right output; 1.0 = half a period
};
