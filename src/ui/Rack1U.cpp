/*
 * Builds the one-unit rack's panels from the module table. It adds one "Empty" panel per slot
 * first, then one panel per module in the table's order, and calls start() only after every panel
 * has been added. Panel1UFor picks each module's panel class from the module's face.
 */
#include "Rack1U.h"

#include <memory>

#include "Panel1U.h"
#include "Panel1UEnv.h"
#include "Panel1UNoise.h"
#include "Panel1URingMod.h"
#include "Panel1USampleAndHold.h"
#include "Panel1USuiveur.h"
#include "Panel1UTrig.h"
#include "RackModules.h"
#include "ZelkInterface.h"

namespace
{
// Faces without a panel of their own get the plain Panel1U. Envelopes, followers and
// sample-and-hold units also take the module's index among modules of their face.
std::unique_ptr<ModulePanel> Panel1UFor(ZelkInterface* instrument, const RackModules::Module& m, ModifiableRack* rack)
{
    switch (m.face)
    {
    case ModuleFaces::kEnvelope:
        return std::make_unique<Panel1UEnv>(instrument, m.name, rack, m.index);
    case ModuleFaces::kTriggerDelay:
        return std::make_unique<Panel1UTrig>(instrument, m.name, rack);
    case ModuleFaces::kNoise:
        return std::make_unique<Panel1UNoise>(instrument, m.name, rack);
    case ModuleFaces::kRingModulator:
        return std::make_unique<Panel1URingMod>(instrument, m.name, rack);
    case ModuleFaces::kFollower:
        return std::make_unique<Panel1USuiveur>(instrument, m.name, rack, m.index);
    case ModuleFaces::kSampleAndHold:
        return std::make_unique<Panel1USampleAndHold>(instrument, m.name, rack, m.index);
    default:
        return std::make_unique<Panel1U>(instrument, m.name, rack);
    }
}
} // namespace

Rack1U::Rack1U(ZelkInterface* instrument, RackModel& model)
    : ModifiableRack(instrument, model, RackModules::kRack1U, kPitch)
{
    const RackModules::Rack& layout = RackModules::Get(RackModules::kRack1U);
    for (int slot = 0; slot < layout.slotCount; ++slot)
        addEmpty(std::make_unique<Panel1U>(instrument, RackModules::kEmptyName, this));
    for (const RackModules::Module& m : layout.modules)
        addModule(Panel1UFor(instrument, m, this));
    start();
}
