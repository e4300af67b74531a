// Parameter echoes from the host's threads while the editor's thread builds
// and destroys its listeners and idles: the listener registry is only ever
// touched by the editor's thread, and every index ends with its last value.
// Run under ThreadSanitizer by tools/stress.sh. Bounded by work: each
// thread goes on until all have done their counts.
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

#include "AParameterReceptor.h"
#include "GuiInterface.h"
#include "KorvanerZelk.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stressechoseditor
{
namespace
{
// The sides (a writer's side is its parity), and the rounds each does at least.
enum Cote : std::size_t
{
    kPairs,
    kImpairs,
    kEditeur
};
constexpr int kNbrEchos = 600;
constexpr int kNbrIdles = 1000;
constexpr int kNbrIndices = 12;    // the rack slots, stored and echoed only
constexpr int kPremierIndex = 412;
constexpr float kDerniereValeur = 5.0f;

// Remembers the last value per index; touched on the editor thread only.
class Temoin final : public AParameterReceptor
{
public:
    std::array<float, kNbrIndices> vu{};
    void setParameter(int index, float value) override { vu[static_cast<size_t>(index - kPremierIndex)] = value; }
    void setHighlight(float) override {}
};
} // namespace

TEST(EchosEditeur, EchoesFromTwoThreadsReachListenersOnlyThroughTheEditorIdle)
{
    CKorvaner k;
    ZelkEditor* editeur = k.getEditor();
    ASSERT_NE(editeur, nullptr);
    GuiInterface gui;
    editeur->setGuiInterface(&gui);
    Temoin fixe;
    for (int i = 0; i < kNbrIndices; ++i)
        gui.addParameterListener(kPremierIndex + i, &fixe);

    ToursCroises tours{kNbrEchos, kNbrEchos, kNbrIdles};
    auto ecrivain = [&](int parite) {
        for (int tour = 1; tours.Encore(static_cast<std::size_t>(parite)); ++tour)
            for (int i = parite; i < kNbrIndices; i += 2)
                k.setParameter(kPremierIndex + i, static_cast<float>(tour % 12));
        for (int i = parite; i < kNbrIndices; i += 2)
            k.setParameter(kPremierIndex + i, kDerniereValeur);
    };
    std::thread audio(ecrivain, kPairs), automation(ecrivain, kImpairs);

    while (tours.Encore(kEditeur))
    {
        // Widgets come and go while echoes arrive.
        std::vector<std::unique_ptr<Temoin>> passagers;
        for (int i = 0; i < 8; ++i)
        {
            passagers.push_back(std::make_unique<Temoin>());
            gui.addParameterListener(kPremierIndex + i, passagers.back().get());
        }
        editeur->idle();
        for (int i = 0; i < 8; ++i)
            gui.removeParameterListener(kPremierIndex + i, passagers[static_cast<size_t>(i)].get());
    }
    audio.join();
    automation.join();
    editeur->idle();

    for (int i = 0; i < kNbrIndices; ++i)
        EXPECT_EQ(fixe.vu[static_cast<size_t>(i)], kDerniereValeur) << "index " << kPremierIndex + i;
    editeur->setGuiInterface(nullptr);
}
}  // namespace stressechoseditor
