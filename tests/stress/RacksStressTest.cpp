// Rack slots changed from two threads (the host's automation and the
// editor) while the editor opens and closes: the slot decisions stay
// consistent, and the unplug writes never reach a target that has gone.
// Run under ThreadSanitizer by tools/stress.sh. Bounded in time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "KorvanerZelk.h"
#include "ParameterRackWrites.h"
#include "RackModel.h"
#include "ZelkInterface.h"

TEST(RacksStress, SlotEchoesFromTwoThreadsWhileTheEditorComesAndGoes)
{
    CKorvaner k;
    RackModel& racks = k.getEditor()->Racks();
    std::atomic<bool> fin{false};
    auto ecrivain = [&](int premier, int nbr, int modules) {
        for (int tour = 0; !fin.load(std::memory_order_relaxed); ++tour)
        {
            k.setParameter(premier + tour % nbr, float((tour * 7) % (modules + 2)) - 1.0f);
            k.setParameter(588, 51.0f);
        }
    };
    std::thread automation(ecrivain, 416, 8, 15), editeur(ecrivain, 412, 4, 6);

    const auto finTemps = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    while (std::chrono::steady_clock::now() < finTemps)
    {
        auto facade = std::make_unique<ZelkInterface>(&k, k.getEditor());
        auto ecritures = std::make_unique<ParameterRackWrites>(*facade, std::vector<int>{577, 588, 596});
        racks.setWrites(ecritures.get());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        (void)racks.Menu(RackModules::kRack1U);
        racks.setWrites(nullptr);
    }
    fin = true;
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
