// Bus effects switched on and off while the instance plays, under
// ThreadSanitizer (tools/stress.sh): the host's thread automates the delay
// and chorus switches and the effect selector (applied on the audio thread,
// which passes an effect over until its lines are committed and wakes the
// loader) and sometimes restores the instance (the engine rebuilt with no
// line in memory, the program's lines committed on the host's thread) while
// the loader commits the lines asked for. In the end every effect switched
// on has its lines and runs. Offline, the audio thread waits for the
// loader's commits each block that asked for them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "AudioEnBoucle.h"
#include "HoteRestaure.h"
#include "IdentiteGreffon.h"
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
constexpr unsigned kGraine = 53;
constexpr unsigned kRestaurations = 16; // one setting in so many restores the chunk
constexpr float kOn = 0.0f; // the bus switches and the selector's chorus are low
const int kCommutateurs[] = {IndexBus::kDelaiSurBus(1), IndexBus::kDelaiSurBus(2), IndexBus::kEffetSurBus(1),
                             IndexBus::kEffetSurBus(2), IndexBus::kSelecteurEffet};

// A host that renders offline, as during an export.
VstIntPtr HoteHorsLigne(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    return opcode == audioMasterGetCurrentProcessLevel ? kVstProcessLevelOffline : 0;
}

// Plays `k` on its audio thread while the host's thread automates the
// switches and restores, then switches every effect on and checks that each
// has its lines and runs.
void JoueEtVerifie(CKorvaner& k, CModZelk& moteur)
{
    k.resume();
    const std::vector<char> chunk = hote_restaure::Chunk(k);

    ToursCroises tours{kNbrRappels, kNbrReglages};
    AudioEnBoucle audio(k, tours, kAudio);
    std::thread hote([&] {
        hote_restaure::Joue(k, chunk, tours, kHote, kGraine, kRestaurations, [&k](std::mt19937& r) {
            k.setParameter(kCommutateurs[r() % std::size(kCommutateurs)], static_cast<float>(r() % 2));
        });
        for (int index : kCommutateurs)
            k.setParameter(index, kOn);
    });
    hote.join();
    audio.AttendEngagement([&moteur] { return moteur.LignesEnAttente() != 0; });
    audio.Arrete();
    for (long bus = 0; bus < CModZelk::kNbrBus; ++bus)
    {
        EXPECT_NE(moteur.delaiBus[bus], 0);
        EXPECT_NE(moteur.effetBus[bus], 0);
        EXPECT_TRUE(moteur.delais[bus].Engagee()) << "bus " << bus + 1;
        EXPECT_TRUE(moteur.chorus[bus].Engagee()) << "bus " << bus + 1;
    }
    EXPECT_NE(moteur.choixChorus, 0);
}
} // namespace

TEST(LignesEngageesStress, EffectsSwitchedOnWhilePlayingGetTheirLinesThenRun)
{
    auto propre = std::make_unique<MoteurZelk>();
    CModZelk& moteur = propre->Zelk();
    CKorvaner k(std::move(propre));
    JoueEtVerifie(k, moteur);
}

TEST(LignesEngageesStress, OfflineBlocksWaitForTheLinesTheyAskFor)
{
    CKorvaner k(&HoteHorsLigne, kIdentiteInstrument);
    ASSERT_NE(k.Zelk(), nullptr);
    JoueEtVerifie(k, *k.Zelk());
}

} // namespace stresslignesengagees
