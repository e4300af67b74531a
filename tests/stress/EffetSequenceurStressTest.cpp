// The sequencer page's effect selection toggled from another thread (the
// host's automation) while the editor's thread idles and paints the page:
// the chorus and phaser groups change places only at the editor's idle, so
// the widget tree is never touched by the writing thread. Run under
// ThreadSanitizer by tools/stress.sh. Bounded in time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "../src/ui/BancPages.h"
#include "COffscreenContext.h"
#include "ZelkSequencerPanel.h"

TEST(EffetSequenceur, TheEffectToggledFromAnotherThreadSwapsGroupsOnlyAtIdle)
{
    constexpr int kEffet = ZelkSequencerPanel::kEffectSelect;
    pages::Banc b;
    ZelkSequencerPanel page(b.facade.get());
    page.setBounds(0, 0, 1002, 323);
    VSTGUI::COffscreenContext ctx(nullptr, 1002, 323);

    std::atomic<bool> fin{false};
    std::thread automation([&] {
        for (int tour = 0; !fin.load(std::memory_order_relaxed); ++tour)
            b.k->setParameter(kEffet, tour % 2 == 0 ? 0.8f : 0.2f);
        b.k->setParameter(kEffet, 0.8f);
    });
    const auto finTemps = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
    int passes = 0;
    while (std::chrono::steady_clock::now() < finTemps)
    {
        b.Idle();
        page.idle();
        page.paint(&ctx, 0, 0);
        ++passes;
    }
    fin = true;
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
