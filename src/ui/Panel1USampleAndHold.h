#pragma once
#include "Panel1U.h"

// Sample-and-hold unit `index` (0 or 1): rate, glide, its trigger-out
// switch, its trigger and signal inputs and its output.
class Panel1USampleAndHold : public Panel1U
{
public:
    Panel1USampleAndHold(InstrumentInterface* instrument, const char* name, ModifiableRack* rack, int index);
};
