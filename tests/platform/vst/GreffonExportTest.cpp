// Through the shared object, as a host exports: automation that switches the
// output buses' delay and chorus on during an offline render sounds from the
// block it lands in, however busy the machine is, so that two exports of one
// session are the same.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "DspTestSupport.h"
#include "HoteVst.h"

namespace greffonexport
{
namespace
{
constexpr float kFrequence = 44100.0f;
constexpr long kTampon = 256;
constexpr long kTampons = 160;
// The output buses' chorus and delay switches, in the order the automation
// turns them on (0.0 on, 1.0 off), and the buffer each is set before.
constexpr int kIndexEffetsBus[] = {350, 346, 351, 347};
constexpr long kTamponBascule[] = {8, 21, 34, 47};
constexpr float kEffetSurBus = 0.0f;
constexpr float kEffetHorsBus = 1.0f;

// Threads spinning on every core while it lives, so that the plug-in's
// loader thread runs late.
class MachineChargee
{
public:
    explicit MachineChargee(unsigned fils)
    {
        for (unsigned i = 0; i < fils; ++i)
            fils_.emplace_back([this] {
                volatile unsigned long n = 0;
                while (!arret_.load(std::memory_order_relaxed))
                    n = n + 1;
            });
    }
    ~MachineChargee()
    {
        arret_.store(true, std::memory_order_relaxed);
        for (std::thread& f : fils_)
            f.join();
    }
    MachineChargee(const MachineChargee&) = delete;
    MachineChargee& operator=(const MachineChargee&) = delete;

private:
    std::atomic<bool> arret_{false};
    std::vector<std::thread> fils_;
};

// The first preset with every bus effect off, as a session restores it: no
// effect's lines are committed yet.
std::vector<uint8_t> ChunkSansEffets()
{
    HoteVst h;
    EXPECT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(kFrequence, static_cast<int>(kTampon));
    for (int index : kIndexEffetsBus)
        h.Effet()->setParameter(h.Effet(), index, kEffetHorsBus);
    std::vector<float> g, d;
    h.Rend({}, g, d, kTampon, kTampon);
    return h.Chunk();
}

// A chord held through the export; with `automation`, the host sets each
// switch on between two buffers, as it plays its automation lane.
std::vector<float> Exporte(const std::vector<uint8_t>& chunk, bool automation)
{
    HoteVst h;
    h.niveauTraitement = kVstProcessLevelOffline;
    EXPECT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(kFrequence, static_cast<int>(kTampon));
    h.RestaureChunk(chunk);
    AEffect* e = h.Effet();
    std::vector<float> sortie, g, d;
    for (long t = 0; t < kTampons; ++t)
    {
        for (size_t k = 0; k < std::size(kTamponBascule); ++k)
            if (automation && kTamponBascule[k] == t)
                e->setParameter(e, kIndexEffetsBus[k], kEffetSurBus);
        std::vector<HoteVst::Evenement> notes;
        if (t == 0)
            for (unsigned char touche : {48, 55, 60, 64, 67})
                notes.push_back({h.Position(), {0x90, touche, 110}});
        h.Rend(notes, g, d, kTampon, kTampon);
        sortie.insert(sortie.end(), g.begin(), g.end());
        sortie.insert(sortie.end(), d.begin(), d.end());
    }
    return sortie;
}
} // namespace

TEST(GreffonExport, AnOfflineExportSwitchingBusEffectsOnIsTheSameOnABusyMachine)
{
    const std::vector<uint8_t> chunk = ChunkSansEffets();
    ASSERT_FALSE(chunk.empty());
    const std::vector<float> sec = Exporte(chunk, false);
    const std::vector<float> calme = Exporte(chunk, true);
    ASSERT_GT(dsptest::Crete(calme), 0.01f);
    ASSERT_NE(std::memcmp(calme.data(), sec.data(), sec.size() * sizeof(float)), 0) << "the effects sound";
    for (int essai = 0; essai < 3; ++essai)
    {
        std::vector<float> chargee;
        {
            const MachineChargee charge(std::max(1u, std::thread::hardware_concurrency()));
            chargee = Exporte(chunk, true);
        }
        ASSERT_EQ(chargee.size(), calme.size());
        EXPECT_EQ(std::memcmp(chargee.data(), calme.data(), calme.size() * sizeof(float)), 0) << "run " << essai;
    }
}

} // namespace greffonexport
