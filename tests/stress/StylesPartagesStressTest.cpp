// Editors of several plug-in instances come and go on their own GUI
// threads and share one set of control looks: every look asked for while an
// editor lives is whole, and the last editor leaves none behind.
// Run under ThreadSanitizer by tools/stress.sh. Bounded by work: each
// thread goes on until all have done their count of editors.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "BitmapManager.h"
#include "ToursCroises.h"
#include "ZelkGuiInterface.h"

namespace
{
constexpr int kNbrFils = 3;
constexpr int kNbrEditeurs = 15; // per thread
} // namespace

TEST(StylesPartagesStress, EditorsOnSeveralThreadsShareAndFreeTheLooks)
{
    BitmapManager::regist();
    std::atomic<int> fautes{0};
    ToursCroises tours{kNbrEditeurs, kNbrEditeurs, kNbrEditeurs};
    auto editeurs = [&](int graine) {
        for (int tour = graine; tours.Encore(static_cast<std::size_t>(graine)); ++tour)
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
    for (int f = 0; f < kNbrFils; ++f)
        fils.emplace_back(editeurs, f);
    for (std::thread& f : fils)
        f.join();
    EXPECT_EQ(fautes.load(), 0);
    EXPECT_FALSE(ZelkGuiInterface::HasStyles());
    BitmapManager::unregist();
}
