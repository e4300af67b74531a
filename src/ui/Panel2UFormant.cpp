/*
 * Builds the single formant filter face from module 0's rows.
 */
#include "Panel2UFormant.h"

Panel2UFormant::Panel2UFormant(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel2U(instrument, name, rack)
{
    buildFace(ModuleFaces::kFormant, 0);
}
