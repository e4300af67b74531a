// Bus effects switched on and off while the instance plays, under
// ThreadSanitizer (tools/stress.sh): the host's thread automates the delay
// and chorus switches and the effect selector (applied on the audio thread,
// which passes an effect over until its lines are committed and wakes the
// loader) and sometimes restores the instance (the engine rebuilt with no
// line in memory, the program's lines committed on the host's thread) while
// the loader commits the lines asked for. In the end every effect switched
// on has its lines and runs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "MoteurZelk.h"
#include "ToursCroises.h"

namespace stresslignesengagees
{
namespace
{
enum Cote : std::size_t
{
    kAudio,
    kHote
};
constexpr int kNbrRappels = 1500;
constexpr int kNbrReglages = 200;
constexpr int kTampon = 128;
constexpr int kRestaurations = 16; // one setting in so many restores the chunk
constexpr auto kPas = std::chrono::microseconds(300);
constexpr float kOn = 0.0f; // the bus switches and the selector's chorus are low
const int kCommutateurs[] = {IndexBus::kDelaiSurBus(1), IndexBus::kDelaiSurBus(2), IndexBus::kEffetSurBus(1),
                             IndexBus::kEffetSurBus(2), IndexBus::kSelecteurEffet};
} // namespace

TEST(LignesEngageesStress, EffectsSwitchedOnWhilePlayingGetTheirLinesThenRun)
{
    auto propre = std::make_unique<MoteurZelk>();
    CModZelk& moteur = propre->Zelk();
    CKorvaner k(std::move(propre));
    k.resume();
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    const std::vector<char> chunk(static_cast<char*>(donnees), static_cast<char*>(donnees) + taille);

    ToursCroises tours{kNbrRappels, kNbrReglages};
    std::atomic<bool> finAudio{false};
    std::atomic<long> rappels{0};

    std::thread audio([&] {
        std::vector<float> g(kTampon), d(kTampon);
        float* sorties[2] = {g.data(), d.data()};
        while (!finAudio.load(std::memory_order_acquire))
        {
            tours.Compte(kAudio);
            k.processReplacing(nullptr, sorties, kTampon);
            rappels.fetch_add(1, std::memory_order_release);
            std::this_thread::sleep_for(kPas);
        }
    });
    std::thread hote([&] {
        std::mt19937 r(53);
        std::vector<char> copie = chunk;
        while (tours.Encore(kHote))
        {
            if (r() % kRestaurations == 0)
                k.setChunk(copie.data(), taille, false);
            else
                k.setParameter(kCommutateurs[r() % std::size(kCommutateurs)], static_cast<float>(r() % 2));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        for (int index : kCommutateurs)
            k.setParameter(index, kOn);
    });
    hote.join();
    auto attendRappels = [&rappels](long n) {
        const long cible = rappels.load(std::memory_order_acquire) + n;
        while (rappels.load(std::memory_order_acquire) < cible)
            std::this_thread::yield();
    };
    // The last settings reach the engine at the next block; the loader then
    // commits the lines they ask for, and the block after runs the effects.
    attendRappels(2);
    while (moteur.LignesEnAttente() != 0)
        std::this_thread::yield();
    attendRappels(2);
    finAudio.store(true, std::memory_order_release);
    audio.join();
    for (long bus = 0; bus < CModZelk::kNbrBus; ++bus)
    {
        EXPECT_NE(moteur.delaiBus[bus], 0);
        EXPECT_NE(moteur.effetBus[bus], 0);
        EXPECT_TRUE(moteur.delais[bus].Engagee()) << "bus " << bus + 1;
        EXPECT_TRUE(moteur.chorus[bus].Engagee()) << "bus " << bus + 1;
    }
    EXPECT_NE(moteur.choixChorus, 0);
}

} // namespace stresslignesengagees
