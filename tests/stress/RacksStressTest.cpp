// Rack slots changed from two threads (the host's automation and the
// editor) while the editor opens and closes: the slot decisions stay
// consistent, and the unplug writes never reach a target that has gone.
// Run under ThreadSanitizer by tools/stress.sh. Bounded by work: each
// thread goes on until all have done their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <thread>

#include "KorvanerZelk.h"
#include "ParameterRackWrites.h"
#include "RackModel.h"
#include "ZelkInterface.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stressracks
{
namespace
{
// The sides, and the rounds each does at least: the editor's round keeps
// its writes plugged in for a pause.
enum Cote : std::size_t
{
    kAutomation,
    kEditeur,
    kFacade
};
constexpr int kNbrEcritures = 1500;
constexpr int kNbrFacades = 100;
} // namespace

TEST(RacksStress, SlotEchoesFromTwoThreadsWhileTheEditorComesAndGoes)
{
    CKorvaner k;
    RackModel& racks = k.getEditor()->Racks();
    ToursCroises tours{kNbrEcritures, kNbrEcritures, kNbrFacades};
    auto ecrivain = [&](Cote cote, int premier, int nbr, int modules) {
        for (int tour = 0; tours.Encore(cote); ++tour)
        {
            k.setParameter(premier + tour % nbr, float((tour * 7) % (modules + 2)) - 1.0f);
            k.setParameter(588, 51.0f);
        }
    };
    std::thread automation(ecrivain, kAutomation, 416, 8, 15), editeur(ecrivain, kEditeur, 412, 4, 6);

    while (tours.Encore(kFacade))
    {
        auto facade = std::make_unique<ZelkInterface>(&k, k.getEditor());
        auto ecritures = std::make_unique<ParameterRackWrites>(*facade, std::vector<int>{577, 588, 596});
        racks.setWrites(ecritures.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        (void)racks.Menu(RackModules::kRack1U);
        racks.setWrites(nullptr);
    }
    automation.join();
    editeur.join();

    for (int rack = 0; rack < RackModules::kNbrRacks; ++rack)
        for (int module = 0; module < RackModules::Get(rack).ModuleCount(); ++module)
        {
            const int slot = racks.SlotOf(rack, module);
            if (slot >= 0)
            {
                EXPECT_EQ(racks.ModuleIn(rack, slot), module);
            }
        }
}
}  // namespace stressracks
