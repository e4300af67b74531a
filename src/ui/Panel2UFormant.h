#pragma once
#include "Panel2U.h"

// The formant filter: four bands of frequency, resonance and gain, each
// with its modulation input, the vowel and its modulation.
class Panel2UFormant : public Panel2U
{
public:
    Panel2UFormant(InstrumentInterface* instrument, const char* name, ModifiableRack* rack);
};
