// The preset loader thread: it sleeps until asked, serves every request
// (requests raised during a load make one more load), and lets an offline
// render wait for the end of a load.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "ChargeurPresets.h"

namespace
{
constexpr std::chrono::milliseconds kLongue{10000};
// The most an idle instance's threads may wake in a second.
constexpr uint64_t kReveilsParSeconde = 20;
} // namespace

TEST(ChargeurPresets, SleepsWhileIdleAndServesEveryRequest)
{
    std::atomic<bool> relache{false};
    std::atomic<int> charges{0};
    ChargeurPresets chargeur([&] {
        charges.fetch_add(1);
        while (!relache.load())
            std::this_thread::yield();
    });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_LE(chargeur.Reveils(), kReveilsParSeconde);
    EXPECT_EQ(charges.load(), 0);
    EXPECT_FALSE(chargeur.EnAttente());

    // The load holds until released, so the request reads as pending
    // however fast the loader picks it up.
    chargeur.Demande();
    EXPECT_TRUE(chargeur.EnAttente());
    relache.store(true);
    ASSERT_TRUE(chargeur.AttendFin(kLongue));
    EXPECT_EQ(charges.load(), 1);
    EXPECT_EQ(chargeur.Termines(), 1u);
}

TEST(ChargeurPresets, ARequestMadeDuringALoadGetsALoadOfItsOwn)
{
    std::atomic<bool> relache{false};
    std::atomic<int> charges{0};
    ChargeurPresets chargeur([&] {
        charges.fetch_add(1);
        while (!relache.load())
            std::this_thread::yield();
    });
    chargeur.Demande();
    while (charges.load() == 0)
        std::this_thread::yield();
    // The first load runs: a wait with a short limit gives up, and a second
    // request keeps the loader busy after the first is done.
    EXPECT_FALSE(chargeur.AttendFin(std::chrono::milliseconds(20)));
    chargeur.Demande();
    relache.store(true);
    ASSERT_TRUE(chargeur.AttendFin(kLongue));
    EXPECT_EQ(charges.load(), 2);
}
