#pragma once

// Record of the spare distortion block (command 3).
struct ParamDistortion
{
    long type = 0;             // 17 square law, 18 logarithmic, anything else bypass
    float drive = 0.0f;        // 0 .. 1
    float freqFiltre = 0.0f;   // band-pass setting, Hz; the centre is half of it, 50 .. 10000 Hz
    float qFiltre = 0.0f;      // band-pass quality; the filter's Q is twice it, 1e-4 .. 2
    float gainDb = 0.0f;       // output gain, dB
};
