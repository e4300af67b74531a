#pragma once
#include "ModulePanel.h"

// A one-unit module panel (55 x 237), the base of the one-unit modules and,
// named "Empty", the blank panel of a slot of the one-unit rack.
class Panel1U : public ModulePanel
{
public:
    static const Geometry kGeometry;

    Panel1U(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
        : ModulePanel(instrument, name, rack, kGeometry)
    {
    }
};
