#pragma once
#include <cstdint>

// Kind of signal a BufferAudio carries.
enum TypeFlux : long
{
    kFluxFlottant = 0,   // float samples in adrEch
    kFluxSynchro = 1,    // sync-position stream in adrFlux
    kFluxTrigger = 2,    // trigger record in adrFlux
};

// One output port of one voice slot. Owned by the module that writes it; a
// cable is the reading input's pointer to it.
struct BufferAudio
{
    long lente = 0;              // 1: block-rate, sample 0 stands for the block; 0: audio-rate
    long sourceCommune = 0;      // 1: one voice shared by all voices, read slot 0
    float* adrEch = nullptr;     // sample 0 of the block; nbrEchGarde history samples sit before it
    long nbrEchGarde = 0;        // history samples kept in front of the block
    long nbrEchSynthese = 0;     // samples per block
    int64_t* adrFlux = nullptr;  // word 0 of a stream's block (same guard in front); null for floats
    long typeFlux = kFluxFlottant;
    float frequence = 44100.0f;  // writer's frequency, Hz (only the oscillator's sync output keeps it)
    float periode = 10.0f;       // reciprocal of frequence as published
};

// Words of a trigger record behind adrFlux.
constexpr long kMotGate = 0;       // 1 while the gate is high
constexpr long kMotRetrigg = 2;    // 1 when the gate was struck again
