/*
 * Builds the single noise face from module 0's rows.
 */
#include "Panel1UNoise.h"

Panel1UNoise::Panel1UNoise(InstrumentInterface* instrument, const char* name, ModifiableRack* rack)
    : Panel1U(instrument, name, rack)
{
    buildFace(ModuleFaces::kNoise, 0);
}
