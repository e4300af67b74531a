/*
 * Builds the single ring modulator face from module 0's rows.
 */
#include "Panel1URingMod.h"

Panel1URingMod::Panel1URingMod(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel1U(instrument, name, rack)
{
    buildFace(ModuleFaces::kRingModulator, 0);
}
