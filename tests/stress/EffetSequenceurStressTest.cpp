// The sequencer page's effect selection toggled from another thread (the
// host's automation) while the editor's thread idles and paints the page:
// the chorus and phaser groups change places only at the editor's idle, so
// the widget tree is never touched by the writing thread. Run under
// ThreadSanitizer by tools/stress.sh. Bounded by work: each side goes on
// until both have done their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>

#include "../src/ui/BancPages.h"
#include "COffscreenContext.h"
#include "ZelkSequencerPanel.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresseffetsequenceur
{
namespace
{
// The sides, and the rounds each does at least: a pass paints
// the whole page.
enum Cote : std::size_t
{
    kAutomation,
    kPasses
};
constexpr int kNbrAutomations = 20000;
constexpr int kNbrPasses = 10;
} // namespace

TEST(EffetSequenceur, TheEffectToggledFromAnotherThreadSwapsGroupsOnlyAtIdle)
{
    constexpr int kEffet = ZelkSequencerPanel::kEffectSelect;
    pages::Banc b;
    ZelkSequencerPanel page(b.facade.get());
    page.setBounds(0, 0, 1002, 323);
    VSTGUI::COffscreenContext ctx(nullptr, 1002, 323);

    ToursCroises tours{kNbrAutomations, kNbrPasses};
    std::thread automation([&] {
        for (int tour = 0; tours.Encore(kAutomation); ++tour)
            b.k->setParameter(kEffet, tour % 2 == 0 ? 0.8f : 0.2f);
        b.k->setParameter(kEffet, 0.8f);
    });
    int passes = 0;
    while (tours.Encore(kPasses))
    {
        b.Idle();
        page.idle();
        page.paint(&ctx, 0, 0);
        ++passes;
    }
    automation.join();
    b.Idle();
    EXPECT_GT(passes, 0);
    EXPECT_EQ(page.getEffectState(), ZelkSequencerPanel::kPhaserShown);
    // Exactly one of the two type switches is on the page.
    int types = 0;
    for (AComponent* c : page.getComponents())
        if (auto* s = dynamic_cast<ASwitch*>(c); s != nullptr && (s->getParameterIndex() == 348 || s->getParameterIndex() == 349))
            ++types;
    EXPECT_EQ(types, 1);
}
}  // namespace stresseffetsequenceur
