// Voice counts raised while the instance plays, under ThreadSanitizer
// (tools/stress.sh): the host's thread automates the count (applied on the
// audio thread, which plays what is committed and wakes the loader) and
// sometimes restores the instance (the engine rebuilt, its count committed
// on the host's thread) while the loader commits the voices asked for. In
// the end the last count asked for is the one played.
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

namespace stressvoiesengagees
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
constexpr int kPasSelecteur = 13;  // the voice-count knob: 1..12 voices, 16, 32
constexpr int kRestaurations = 16; // one setting in so many restores the chunk
constexpr auto kPas = std::chrono::microseconds(300);
} // namespace

TEST(VoiesEngageesStress, CountsRaisedWhilePlayingAreCommittedThenPlayed)
{
    auto propre = std::make_unique<MoteurZelk>();
    CModZelk& moteur = propre->Zelk();
    CKorvaner k(std::move(propre));
    k.setParameter(IndexJeu::kModeJeu, 1.0f);  // polyphonic: the count is played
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
        std::mt19937 r(49);
        std::vector<char> copie = chunk;
        while (tours.Encore(kHote))
        {
            if (r() % kRestaurations == 0)
                k.setChunk(copie.data(), taille, false);
            else
                k.setParameter(IndexJeu::kNbrVoies, static_cast<float>(r() % (kPasSelecteur + 1)) / kPasSelecteur);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        k.setParameter(IndexJeu::kModeJeu, 1.0f);
        k.setParameter(IndexJeu::kNbrVoies, 1.0f);
    });
    hote.join();
    auto attendRappels = [&rappels](long n) {
        const long cible = rappels.load(std::memory_order_acquire) + n;
        while (rappels.load(std::memory_order_acquire) < cible)
            std::this_thread::yield();
    };
    // The last settings reach the engine at the next block; the loader then
    // commits what they ask for, and the block after plays it.
    attendRappels(2);
    while (moteur.VoiesEnAttente() != 0)
        std::this_thread::yield();
    attendRappels(2);
    finAudio.store(true, std::memory_order_release);
    audio.join();
    EXPECT_EQ(moteur.VoiesEngagees(), kNbrVoiesMax);
    EXPECT_EQ(moteur.nbrVoiesActives, kNbrVoiesMax);
}

} // namespace stressvoiesengagees
