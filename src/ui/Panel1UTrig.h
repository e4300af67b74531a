#pragma once
#include "Panel1U.h"

// The dual trigger delay: its mode and two times, its two trigger inputs,
// and two trigger outputs reachable only through the connection menus.
class Panel1UTrig : public Panel1U
{
public:
    Panel1UTrig(InstrumentInterface* instrument, const char* name, ModifiableRack* rack);
};
