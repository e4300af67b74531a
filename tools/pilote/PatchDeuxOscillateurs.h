#pragma once
#include "PiloteMoteur.h"

// A classic two-oscillator voice: a saw and a pulse (width 0.3, a few cents
// apart) mixed into the ladder low-pass, whose cutoff an envelope sweeps,
// then amplifier 1 with its envelope; bus 1 only, no bus effects. `nbrVoies`
// is the polyphony (1..32).
void PatchDeuxOscillateurs(PiloteMoteur& pilote, long nbrVoies);
