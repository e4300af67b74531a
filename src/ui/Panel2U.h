#pragma once
#include "ModulePanel.h"

// A two-unit module panel (115 x 237), the base of the two-unit modules
// and, named "Empty", the blank panel of a slot of the two-unit rack.
class Panel2U : public ModulePanel
{
public:
    static const Geometry kGeometry;

    Panel2U(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
        : ModulePanel(instrument, name, rack, kGeometry)
    {
    }
};
