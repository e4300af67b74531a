#pragma once
#include "PiloteMoteur.h"

// A patch that sounds: three oscillators (two detuned saws and a square an
// octave down) mixed into a resonant ladder low-pass whose cutoff follows the
// key, an envelope and LFO1; the filter feeds both amplifiers; chorus and
// delay on both buses and a filter-bank band on bus 2. `nbrVoies` is the
// polyphony (1..32).
void PatchDemonstration(PiloteMoteur& pilote, long nbrVoies);

// A short phrase for that patch: four bars of chords under a melody at 100
// beats per minute, from position `debut`. Returns the sample at which the
// last note is released.
long PhraseDemonstration(PiloteMoteur& pilote, long debut, float frequenceEch);
