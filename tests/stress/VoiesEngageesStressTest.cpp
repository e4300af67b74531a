// Voice counts raised while the instance plays, under ThreadSanitizer
// (tools/stress.sh): the host's thread automates the count (applied on the
// audio thread, which plays what is committed and wakes the loader) and
// sometimes restores the instance (the engine rebuilt, its count committed
// on the host's thread) while the loader commits the voices asked for. In
// the end the last count asked for is the one played.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "AudioEnBoucle.h"
#include "HoteRestaure.h"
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
constexpr int kPasSelecteur = 13;  // the voice-count knob: 1..12 voices, 16, 32
constexpr unsigned kGraine = 49;
constexpr unsigned kRestaurations = 16; // one setting in so many restores the chunk
} // namespace

TEST(VoiesEngageesStress, CountsRaisedWhilePlayingAreCommittedThenPlayed)
{
    auto propre = std::make_unique<MoteurZelk>();
    CModZelk& moteur = propre->Zelk();
    CKorvaner k(std::move(propre));
    k.setParameter(IndexJeu::kModeJeu, 1.0f);  // polyphonic: the count is played
    k.resume();
    const std::vector<char> chunk = hote_restaure::Chunk(k);

    ToursCroises tours{kNbrRappels, kNbrReglages};
    AudioEnBoucle audio(k, tours, kAudio);
    std::thread hote([&] {
        hote_restaure::Joue(k, chunk, tours, kHote, kGraine, kRestaurations, [&k](std::mt19937& r) {
            k.setParameter(IndexJeu::kNbrVoies, static_cast<float>(r() % (kPasSelecteur + 1)) / kPasSelecteur);
        });
        k.setParameter(IndexJeu::kModeJeu, 1.0f);
        k.setParameter(IndexJeu::kNbrVoies, 1.0f);
    });
    hote.join();
    audio.AttendEngagement([&moteur] { return moteur.VoiesEnAttente() != 0; });
    audio.Arrete();
    EXPECT_EQ(moteur.VoiesEngagees(), kNbrVoiesMax);
    EXPECT_EQ(moteur.nbrVoiesActives, kNbrVoiesMax);
}

} // namespace stressvoiesengagees
