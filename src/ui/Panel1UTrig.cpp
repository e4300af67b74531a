/*
 * Builds the single dual trigger delay face from module 0's rows.
 */
#include "Panel1UTrig.h"

Panel1UTrig::Panel1UTrig(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel1U(instrument, name, rack)
{
    buildFace(ModuleFaces::kTriggerDelay, 0);
}
