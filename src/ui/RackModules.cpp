#include "RackModules.h"

#include <iterator>

namespace
{
using Module = RackModules::Module;
using Rack = RackModules::Rack;

Module Filter(int i, const char* name)
{
    return {name, {577 + 5 * i, 574 + 5 * i, 575 + 5 * i, 576 + 5 * i, 573 + 5 * i}, {45 + i}};
}

Rack Build2U()
{
    Rack r{412, 4, {}};
    r.modules = {
        Filter(0, "Filter 1"),
        Filter(1, "Filter 2"),
        Filter(2, "Filter 3"),
        {"LFO", {714, 715}, {94, 97, 95, 96, 98}},
        {"Bode shifter", {794, 795, 796, 797}, {156, 154, 155}},
        {"Formant", {781, 789, 785, 782, 790, 786, 783, 791, 787, 784, 792, 788, 793, 780}, {153}},
    };
    return r;
}

Rack Build1U()
{
    static const char* const kEnvelopes[] = {"Envelope 1", "Envelope 2", "Envelope 3",
                                             "Envelope 4", "Envelope 5", "Envelope 6"};
    static const char* const kFollowers[] = {"Env. Follow. 1", "Env. Follow. 2", "Env. Follow. 3", "Env. Follow. 4"};
    static const char* const kSampleHolds[] = {"S & H 1", "S & H 2"};
    Rack r{416, 8, {}};
    for (int i = 0; i < int(std::size(kEnvelopes)); ++i)
        r.modules.push_back({kEnvelopes[i], {701 + i}, {51 + i}});
    r.modules.push_back({"Trig", {710, 711}, {86, 87}});
    r.modules.push_back({"Noise", {713, 712}, {92, 93, 88, 89, 90, 91}});
    r.modules.push_back({"Ring Mod", {778, 779, 776, 777}, {152}});
    for (int i = 0; i < int(std::size(kFollowers)); ++i)
        r.modules.push_back({kFollowers[i], {762 + 2 * i, 763 + 2 * i}, {138 + 3 * i, 139 + 3 * i, 140 + 3 * i}});
    for (int i = 0; i < int(std::size(kSampleHolds)); ++i)
        r.modules.push_back({kSampleHolds[i], {772 + 3 * i, 770 + 3 * i}, {150 + i}});
    return r;
}
} // namespace

const RackModules::Rack& RackModules::Get(int rack)
{
    static const Rack k2U = Build2U();
    static const Rack k1U = Build1U();
    return rack == kRack2U ? k2U : k1U;
}

bool RackModules::SlotOf(int index, int& rack, int& slot)
{
    for (int r = 0; r < kNbrRacks; ++r)
    {
        const Rack& layout = Get(r);
        if (index >= layout.firstSlotParameter && index < layout.firstSlotParameter + layout.slotCount)
        {
            rack = r;
            slot = index - layout.firstSlotParameter;
            return true;
        }
    }
    return false;
}
