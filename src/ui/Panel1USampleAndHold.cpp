/*
 * Builds the face of sample-and-hold unit index, binding every row to that unit's parameters.
 */
#include "Panel1USampleAndHold.h"

Panel1USampleAndHold::Panel1USampleAndHold(InstrumentInterface* instrument, const char* name, ModifiableRack* rack,
                                           int index)
    : Panel1U(instrument, name, rack)
{
    buildFace(ModuleFaces::kSampleAndHold, index);
}
