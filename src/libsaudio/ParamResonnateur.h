#pragma once

// Record of the filter bank's band command (code 3).
struct ParamResonnateur
{
    long bande = 0;          // band 0 .. 13; others are ignored
    float qualite = 0.5f;    // quality knob 0 .. 1, 0.5 neutral (peak bands only)
    float gainDb = 0.0f;     // band gain, dB; 0 switches the band off
};
