#pragma once
#include <vector>

#include "ModuleFaces.h"

// The modules of the two racks as data: for each module in menu order, its
// name, the connection parameters of its inputs and the numbers of its
// outputs (hidden outputs included), in the order the module unplugs them.
// A slot parameter holds a module's place in its list as a plain float; the
// entry after the last module is "Empty".
class RackModules
{
public:
    struct Module
    {
        const char* name;
        std::vector<int> inputs;
        std::vector<int> outputs;
        // The module's face and its index among modules of that face.
        ModuleFaces::Module face;
        int index;
    };
    struct Rack
    {
        int firstSlotParameter;
        int slotCount;
        std::vector<Module> modules;
        int ModuleCount() const { return int(modules.size()); }
        // The value "Empty" writes: the module count.
        float EmptyValue() const { return float(modules.size()); }
    };

    static constexpr const char* kEmptyName = "Empty";
    static constexpr int kRack2U = 0;
    static constexpr int kRack1U = 1;
    static constexpr int kNbrRacks = 2;

    // kRack2U (slots 412..415: filters, LFO, Bode shifter, formant) or
    // kRack1U (slots 416..423: envelopes, trigger delay, noise, ring
    // modulator, followers, sample-and-hold units).
    static const Rack& Get(int rack);
    // The rack and slot of a slot parameter; false for any other index.
    static bool SlotOf(int index, int& rack, int& slot);
};
