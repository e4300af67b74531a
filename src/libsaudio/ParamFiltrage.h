#pragma once
#include "DescripteurTable.h"

// What the engine hands a multimode filter (CFiltrage) with each command.
struct ParamFiltrage
{
    long nbrVoies = 0;          // voice count, 1..32
    long nbrEchSynthese = 0;    // block length in samples (44)
    long nbrEchGarde = 0;       // history samples in front of each block
    long voie = 0;              // voice slot of a per-voice command, 0..nbrVoies-1 (clamped)
    long etat = 0;              // voice state: 16 sounds, 18 idle
    float frequence = 0.0f;     // cutoff, Hz (clamped to 30 .. 0.45 x rate when used)
    float resonance = 0.0f;     // resonance as the parameter model delivers it, 0..20
    float largeurBande = 0.0f;  // band width of ladder types 14 and 15, exponent of 8 (edges at cutoff x 8^-w, x 8^w)
    long type = 0;              // filter type code: 4..10 biquads, 11 wire, 12..15 ladders, others wire
    float gain = 0.0f;          // bell and shelf gain, dB
    float profondeurFm[5] = {}; // depths of inputs 13, 14, 15 (cutoff, exponent of 512 per unit) and 16 (Q or width); the fifth is unused
    float lissageDerive = 0.0f;     // drift smoothing coefficient per rendered voice and block, 0..1
    float profondeurDerive = 0.0f;  // drift depth: cutoff x (1 + drift x depth), drift within -1..1
    DescripteurTable tablePuissance512;  // 512^x over [-3, 3]; null: the filter builds its own
    DescripteurTable tablePuissance8;    // 8^x over [-3, 3]; null: the filter builds its own
    DescripteurTable tablePuissance10;   // 10^x over [-3, 3]; carried, not read by the block
    DescripteurTable tableTangente;      // tan over [0, pi/2); null: the filter builds its own
    DescripteurTable tableSinus;         // sin over [0, 2 pi], 8192 + 1 points; carried, not read by the block
};
