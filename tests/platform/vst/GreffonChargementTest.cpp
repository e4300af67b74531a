// Through the shared object, as a host drives it: MIDI that arrives while a
// preset loads is played after the load, in order; an offline render waits
// for the load, so an export is the same on every machine; a chunk wins over
// values set before it, and restores the very sound a new instance makes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DspTestSupport.h"
#include "HoteVst.h"

namespace
{
constexpr float kFrequence = 44100.0f;
constexpr size_t kDebutChemin = 3272; // the preset path in the chunk
constexpr size_t kTailleChemin = 64;
constexpr int kIndexBend = 243;
constexpr int kIndexVolume = 5;
constexpr float kBendCentre = 0.5f;
constexpr float kValeurAvant = 0.37f; // set just before a chunk or a load
// A real-time render goes on this many blocks at most for a load to end.
constexpr int kBlocsAttenteMax = 2000;

std::string Chemin(const std::vector<uint8_t>& chunk)
{
    if (chunk.size() < kDebutChemin + kTailleChemin)
        return {};
    const char* debut = reinterpret_cast<const char*>(chunk.data() + kDebutChemin);
    return std::string(debut, strnlen(debut, kTailleChemin));
}

HoteVst::Evenement Programme(long position, unsigned char p)
{
    return {position, {0xC0, p, 0}};
}

HoteVst::Evenement Bend(long position, unsigned char lsb, unsigned char msb)
{
    return {position, {0xE0, lsb, msb}};
}

// The preset path a single program change reaches, offline.
std::string CheminApres(unsigned char programme)
{
    HoteVst h;
    h.niveauTraitement = kVstProcessLevelOffline;
    EXPECT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(kFrequence, 256);
    std::vector<float> g, d;
    h.Rend({Programme(0, programme)}, g, d, 4096, 256);
    return Chemin(h.Chunk());
}

// A real-time host goes on rendering empty blocks, as a stopped transport
// does, until the instance shows what it was sent (or gives up).
template <class Fini>
void RendJusqua(HoteVst& h, long tampon, Fini fini)
{
    std::vector<float> g, d;
    for (int i = 0; i < kBlocsAttenteMax && !fini(); ++i)
    {
        h.Rend({}, g, d, tampon, tampon);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

std::vector<float> Concatene(const std::vector<float>& g, const std::vector<float>& d)
{
    std::vector<float> r = g;
    r.insert(r.end(), d.begin(), d.end());
    return r;
}

// Notes that sound in any preset, around the program changes.
std::vector<HoteVst::Evenement> PhraseAvecProgrammes()
{
    std::vector<HoteVst::Evenement> ev;
    for (long p = 0; p < 6; ++p)
    {
        const long debut = p * 7000;
        ev.push_back({debut, {0xC0, static_cast<unsigned char>(p % 4), 0}});
        ev.push_back({debut + 3, {0x90, static_cast<unsigned char>(52 + p), 110}});
        ev.push_back({debut + 5000, {0x80, static_cast<unsigned char>(52 + p), 0}});
    }
    return ev;
}

std::vector<float> RenduHorsLigne(long tampon)
{
    HoteVst h;
    h.niveauTraitement = kVstProcessLevelOffline;
    EXPECT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(kFrequence, static_cast<int>(tampon));
    std::vector<float> g, d;
    h.Rend(PhraseAvecProgrammes(), g, d, 48000, tampon);
    return Concatene(g, d);
}
} // namespace

// Two program changes close together, then a bend up and back to centre:
// the second program and the centred bend win, offline and in real time, at
// small and large host buffers.
TEST(GreffonChargement, NoMidiIsLostWhileAPresetLoads)
{
    const std::string attendu = CheminApres(3);
    ASSERT_NE(attendu, CheminApres(1)) << "the two programs are told apart";
    struct Cas
    {
        VstIntPtr niveau;
        long tampon;
    };
    const Cas cas[] = {{kVstProcessLevelOffline, 64},
                       {kVstProcessLevelOffline, 256},
                       {kVstProcessLevelRealtime, 64},
                       {kVstProcessLevelRealtime, 256}};
    for (const Cas& c : cas)
    {
        SCOPED_TRACE("level " + std::to_string(c.niveau) + ", buffer " + std::to_string(c.tampon));
        HoteVst h;
        h.niveauTraitement = c.niveau;
        ASSERT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
        h.Demarre(kFrequence, static_cast<int>(c.tampon));
        const std::vector<HoteVst::Evenement> ev = {Programme(0, 1), Programme(10, 3), Bend(20, 0x7F, 0x7F),
                                                    Bend(c.tampon + 5, 0x00, 0x40)};
        std::vector<float> g, d;
        h.Rend(ev, g, d, 4 * c.tampon, c.tampon);
        AEffect* e = h.Effet();
        RendJusqua(h, c.tampon, [&] { return Chemin(h.Chunk()) == attendu && e->getParameter(e, kIndexBend) == kBendCentre; });
        EXPECT_EQ(Chemin(h.Chunk()), attendu);
        EXPECT_EQ(e->getParameter(e, kIndexBend), kBendCentre);
    }
}

// Offline, the load is waited for: an export with program changes sounds
// right after each change and comes out the same every time.
TEST(GreffonChargement, AnOfflineExportWithProgramChangesIsTheSameEveryTime)
{
    const std::vector<float> premier = RenduHorsLigne(128);
    ASSERT_GT(dsptest::Crete(premier), 0.01f);
    for (int essai = 0; essai < 3; ++essai)
    {
        const std::vector<float> autre = RenduHorsLigne(128);
        ASSERT_EQ(autre.size(), premier.size());
        EXPECT_EQ(std::memcmp(autre.data(), premier.data(), premier.size() * sizeof(float)), 0) << "run " << essai;
    }
}

// A value set a moment before a chunk or a preset load must not overwrite
// what they restore in the next callback.
TEST(GreffonChargement, AChunkOrAPresetLoadWinsOverTheValuesSetBeforeIt)
{
    std::vector<float> g, d;
    std::vector<uint8_t> chunk;
    {
        HoteVst source;
        ASSERT_TRUE(source.Charge(KORVANE2_SO)) << source.Erreur();
        source.Demarre(kFrequence, 256);
        source.Effet()->setParameter(source.Effet(), kIndexVolume, 0.25f);
        source.Rend({}, g, d, 256, 256);
        chunk = source.Chunk();
    }
    HoteVst h;
    h.niveauTraitement = kVstProcessLevelOffline;
    ASSERT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.Demarre(kFrequence, 256);
    AEffect* e = h.Effet();
    h.Rend({}, g, d, 256, 256);
    e->setParameter(e, kIndexVolume, kValeurAvant);
    h.RestaureChunk(chunk);
    h.Rend({}, g, d, 512, 256);
    EXPECT_EQ(e->getParameter(e, kIndexVolume), 0.25f) << "chunk";

    // The same instance, now on the chunk: what program 2 holds.
    HoteVst reference;
    reference.niveauTraitement = kVstProcessLevelOffline;
    ASSERT_TRUE(reference.Charge(KORVANE2_SO)) << reference.Erreur();
    reference.Demarre(kFrequence, 256);
    reference.Rend({Programme(0, 2)}, g, d, 512, 256);
    const float duPreset = reference.Effet()->getParameter(reference.Effet(), kIndexVolume);
    ASSERT_NE(duPreset, kValeurAvant);
    e->setParameter(e, kIndexVolume, kValeurAvant);
    h.Rend({Programme(h.Position(), 2)}, g, d, 512, 256);
    EXPECT_EQ(e->getParameter(e, kIndexVolume), duPreset) << "preset load";
}

// A chunk sets an instance with a long history to the very state a new
// instance reaches with it; an untouched instance and one restored from its
// own chunk sound the same (a validator's state check), in both builds and
// at the construction rate as at another.
TEST(GreffonChargement, AChunkRestoresTheVerySoundOfANewInstance)
{
    struct Cas
    {
        const char* build;
        float frequence;
    };
    const Cas cas[] = {{KORVANE2_SO, kFrequence}, {KORVANE2_EFX_SO, kFrequence}, {KORVANE2_SO, 48000.0f}};
    std::vector<HoteVst::Evenement> phrase;
    for (long p = 0; p < 8; ++p)
    {
        phrase.push_back({p * 900, {0x90, static_cast<unsigned char>(48 + 3 * p), 100}});
        phrase.push_back({p * 900 + 2500, {0x80, static_cast<unsigned char>(48 + 3 * p), 0}});
    }
    auto rend = [&phrase](HoteVst& h) {
        std::vector<float> g, d;
        std::vector<HoteVst::Evenement> ev = phrase;
        for (HoteVst::Evenement& x : ev)
            x.position += h.Position();
        h.Rend(ev, g, d, 12000, 256);
        return Concatene(g, d);
    };
    for (const Cas& c : cas)
    {
        const char* build = c.build;
        SCOPED_TRACE(std::string(build) + " at " + std::to_string(c.frequence));
        // A long history: notes held across hundreds of random knob moves.
        HoteVst ancien;
        ASSERT_TRUE(ancien.Charge(build)) << ancien.Erreur();
        ancien.Demarre(c.frequence, 256);
        std::mt19937 r(46);
        AEffect* e = ancien.Effet();
        std::vector<float> g, d;
        ancien.Rend({{ancien.Position(), {0x90, 60, 100}}}, g, d, 256, 256);
        for (int i = 0; i < 344; ++i)
        {
            e->setParameter(e, static_cast<int>(r() % 344), static_cast<float>(r() % 1001) / 1000.0f);
            ancien.Rend({}, g, d, 64, 64);
        }
        // One cable and the amplifier's level, so the restored patch sounds.
        e->setParameter(e, 660, 0.0f);
        e->setParameter(e, 699, 77.0f);
        e->setParameter(e, 6, 0.8f);
        ancien.Rend({}, g, d, 64, 64);
        const std::vector<uint8_t> chunk = ancien.Chunk();

        HoteVst neuf;
        ASSERT_TRUE(neuf.Charge(build)) << neuf.Erreur();
        neuf.Demarre(c.frequence, 256);
        neuf.RestaureChunk(chunk);
        ancien.RestaureChunk(chunk);
        const std::vector<float> a = rend(ancien), n = rend(neuf);
        ASSERT_GT(dsptest::Crete(n), 0.001f);
        EXPECT_EQ(std::memcmp(a.data(), n.data(), n.size() * sizeof(float)), 0) << "long history";

        HoteVst intact, restaure;
        ASSERT_TRUE(intact.Charge(build) && restaure.Charge(build));
        intact.Demarre(c.frequence, 256);
        restaure.Demarre(c.frequence, 256);
        restaure.RestaureChunk(intact.Chunk());
        const std::vector<float> i1 = rend(intact), r1 = rend(restaure);
        ASSERT_GT(dsptest::Crete(i1), 0.01f);
        EXPECT_EQ(std::memcmp(i1.data(), r1.data(), r1.size() * sizeof(float)), 0) << "untouched and restored";
    }
}
