#pragma once
#include "Panel1U.h"

// The noise source: white, pink and filtered noise outputs, and the inputs
// of its two filters.
class Panel1UNoise : public Panel1U
{
public:
    Panel1UNoise(InstrumentInterface* instrument, const char* name, ModifiableRack* rack);
};
