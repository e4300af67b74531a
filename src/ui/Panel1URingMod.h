#pragma once
#include "Panel1U.h"

// The ring modulator: rate, depth, its inputs and the high-quality switch.
class Panel1URingMod : public Panel1U
{
public:
    Panel1URingMod(InstrumentInterface* instrument, const char* name, ModifiableRack* rack);
};
