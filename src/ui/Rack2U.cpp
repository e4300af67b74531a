/*
 * Builds the two-unit rack's panels from the module table in the same way as the one-unit rack: an
 * "Empty" panel per slot, then one panel per module in table order, then start().
 */
#include "Rack2U.h"

#include <memory>

#include "Panel2U.h"
#include "Panel2UBode.h"
#include "Panel2UFormant.h"
#include "Panel2ULFO.h"
#include "RackModules.h"
#include "ZelkFilterPanel.h"
#include "ZelkInterface.h"

namespace
{
// Filters take their index among the three filters (0 to 2) right after the facade. The LFO, Bode
// and formant panels take no index, and any other face falls back to the plain Panel2U.
std::unique_ptr<ModulePanel> Panel2UFor(ZelkInterface* instrument, const RackModules::Module& m, ModifiableRack* rack)
{
    switch (m.face)
    {
    case ModuleFaces::kFilter:
        return std::make_unique<ZelkFilterPanel>(instrument, m.index, m.name, rack);
    case ModuleFaces::kLfo:
        return std::make_unique<Panel2ULFO>(instrument, m.name, rack);
    case ModuleFaces::kBodeShifter:
        return std::make_unique<Panel2UBode>(instrument, m.name, rack);
    case ModuleFaces::kFormant:
        return std::make_unique<Panel2UFormant>(instrument, m.name, rack);
    default:
        return std::make_unique<Panel2U>(instrument, m.name, rack);
    }
}
} // namespace

Rack2U::Rack2U(ZelkInterface* instrument, RackModel& model)
    : ModifiableRack(instrument, model, RackModules::kRack2U, kPitch)
{
    const RackModules::Rack& layout = RackModules::Get(RackModules::kRack2U);
    for (int slot = 0; slot < layout.slotCount; ++slot)
        addEmpty(std::make_unique<Panel2U>(instrument, RackModules::kEmptyName, this));
    for (const RackModules::Module& m : layout.modules)
        addModule(Panel2UFor(instrument, m, this));
    start();
}
