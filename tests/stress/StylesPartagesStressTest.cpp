// Editors of several plug-in instances come and go on their own GUI
// threads and share one set of control looks: every look asked for while an
// editor lives is whole, and the last editor leaves none behind.
// Run under ThreadSanitizer by tools/stress.sh. Bounded in time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "BitmapManager.h"
#include "ZelkGuiInterface.h"

TEST(StylesPartagesStress, EditorsOnSeveralThreadsShareAndFreeTheLooks)
{
    BitmapManager::regist();
    std::atomic<int> fautes{0};
    const auto finTemps = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    auto editeurs = [&](int graine) {
        for (int tour = graine; std::chrono::steady_clock::now() < finTemps; ++tour)
        {
            auto gui = std::make_unique<ZelkGuiInterface>();
            const int i = tour % ZelkGuiInterface::kNbrKnobStyles;
            if (gui->getKnobStyle(i)->bitmap == nullptr || gui->getKnobStyle(i)->frames < 2)
                ++fautes;
            if (gui->getConnectorStyle(tour % ZelkGuiInterface::kNbrConnectorStyles)->width < 19)
                ++fautes;
            if (gui->getSwitchStyle(tour % ZelkGuiInterface::kNbrSwitchStyles)->positions != 2)
                ++fautes;
        }
    };
    std::vector<std::thread> fils;
    for (int f = 0; f < 3; ++f)
        fils.emplace_back(editeurs, f);
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(fautes.load(), 0);
    EXPECT_FALSE(ZelkGuiInterface::HasStyles());
    BitmapManager::unregist();
}
