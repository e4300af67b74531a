/*
 * Builds the two racks' module tables once, on first use, from the module faces. Each entry takes
 * its jack lists from its face and the index it is given. Get returns one of two function-local
 * tables. SlotOf maps a slot parameter back to its rack and slot by testing each rack's parameter
 * range.
 */
#include "RackModules.h"

#include "IndexParametres.h"

#include <iterator>

namespace
{
using Module = RackModules::Module;
using Rack = RackModules::Rack;

// What a module unplugs is read from its face: the jacks it lists.
Module FromFace(const char* name, ModuleFaces::Module face, int i = 0)
{
    return {name, ModuleFaces::Inputs(face, i), ModuleFaces::Outputs(face, i), face, i};
}

// Three filters with indices 0 to 2, then the LFO, Bode shifter and formant: six modules, so the
// rack's EmptyValue is 6.
Rack Build2U()
{
    Rack r{IndexTranche::kTranche2U(1), IndexTranche::kNbrTranches2U, {}};
    r.modules = {
        FromFace("Filter 1", ModuleFaces::kFilter, 0),
        FromFace("Filter 2", ModuleFaces::kFilter, 1),
        FromFace("Filter 3", ModuleFaces::kFilter, 2),
        FromFace("LFO", ModuleFaces::kLfo),
        FromFace("Bode shifter", ModuleFaces::kBodeShifter),
        FromFace("Formant", ModuleFaces::kFormant),
    };
    return r;
}

// Six envelopes, the trigger delay, noise, ring modulator, four followers and two sample-and-hold
// units: 15 modules, the size of RackModel's per-rack module table.
Rack Build1U()
{
    static const char* const kEnvelopes[] = {"Envelope 1", "Envelope 2", "Envelope 3",
                                             "Envelope 4", "Envelope 5", "Envelope 6"};
    static const char* const kFollowers[] = {"Env. Follow. 1", "Env. Follow. 2", "Env. Follow. 3", "Env. Follow. 4"};
    static const char* const kSampleHolds[] = {"S & H 1", "S & H 2"};
    Rack r{IndexTranche::kTranche1U(1), IndexTranche::kNbrTranches1U, {}};
    for (int i = 0; i < int(std::size(kEnvelopes)); ++i)
        r.modules.push_back(FromFace(kEnvelopes[i], ModuleFaces::kEnvelope, i));
    r.modules.push_back(FromFace("Trig", ModuleFaces::kTriggerDelay));
    r.modules.push_back(FromFace("Noise", ModuleFaces::kNoise));
    r.modules.push_back(FromFace("Ring Mod", ModuleFaces::kRingModulator));
    for (int i = 0; i < int(std::size(kFollowers)); ++i)
        r.modules.push_back(FromFace(kFollowers[i], ModuleFaces::kFollower, i));
    for (int i = 0; i < int(std::size(kSampleHolds)); ++i)
        r.modules.push_back(FromFace(kSampleHolds[i], ModuleFaces::kSampleAndHold, i));
    return r;
}
} // namespace

const RackModules::Rack& RackModules::Get(int rack)
{
    static const Rack k2U = Build2U();
    static const Rack k1U = Build1U();
    // Any rack number other than kRack2U gets the one-unit rack.
    return rack == kRack2U ? k2U : k1U;
}

bool RackModules::SlotOf(int index, int& rack, int& slot)
{
    for (int r = 0; r < kNbrRacks; ++r)
    {
        const Rack& layout = Get(r);
        // Example: index 414 lies in the two-unit range 412..415 and gives rack 0, slot 2.
        if (index >= layout.firstSlotParameter && index < layout.firstSlotParameter + layout.slotCount)
        {
            rack = r;
            slot = index - layout.firstSlotParameter;
            return true;
        }
    }
    return false;
}
