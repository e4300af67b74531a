/*
 * Builds the face of envelope index from the kEnvelope rows.
 */
#include "Panel1UEnv.h"

Panel1UEnv::Panel1UEnv(InstrumentInterface* instrument, const char* name, ModifiableRack* rack, int index)
    : Panel1U(instrument, name, rack)
{
    buildFace(ModuleFaces::kEnvelope, index);
}
