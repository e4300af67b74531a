#pragma once
#include "Panel1U.h"

// The face of envelope `index` (0 to 5): its four times and levels, its
// trigger input and its output.
class Panel1UEnv : public Panel1U
{
public:
    Panel1UEnv(InstrumentInterface* instrument, const char* name, ModifiableRack* rack, int index);
};
