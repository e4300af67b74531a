// Both plug-in builds, loaded from their shared objects through the entry
// point, as a host loads them, and driven through the AEffect record only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DspTestSupport.h"
#include "HoteVst.h"

namespace
{
struct Build
{
    const char* chemin;
    const char* nom;
    VstInt32 id;
    bool synthe;
};
const Build kBuilds[] = {{KORVANE2_SO, "Korvane2", 0x004B324F, true}, {KORVANE2_EFX_SO, "Korvane2 Efx", 0x004B3245, false}};

// One cable and the amplifier's level: the default patch has no cable.
void Sonne(AEffect* e)
{
    e->setParameter(e, 660, 0.0f);
    e->setParameter(e, 699, 77.0f);
    e->setParameter(e, 6, 0.8f);
}

std::vector<HoteVst::Evenement> Phrase()
{
    std::vector<HoteVst::Evenement> ev;
    const long positions[] = {0, 45, 131, 1000, 3001, 5003, 7777, 9000};
    unsigned char touche = 55;
    for (long p : positions)
    {
        ev.push_back({p, {0x90, touche, 100}});
        ev.push_back({p + 4000, {0x80, touche, 0}});
        touche = static_cast<unsigned char>(touche + 4);
    }
    std::stable_sort(ev.begin(), ev.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    return ev;
}

std::vector<float> Rendu(const char* chemin, long tampon, long n, std::vector<uint8_t>* chunk = nullptr,
                         const std::vector<uint8_t>* restaure = nullptr)
{
    HoteVst h;
    EXPECT_TRUE(h.Charge(chemin)) << h.Erreur();
    h.Demarre(44100.0f, static_cast<int>(tampon));
    if (restaure)
        h.RestaureChunk(*restaure);
    else
        Sonne(h.Effet());
    std::vector<float> g, d;
    h.Rend(Phrase(), g, d, n, tampon);
    if (chunk)
        *chunk = h.Chunk();
    g.insert(g.end(), d.begin(), d.end());
    return g;
}

} // namespace

TEST(GreffonVst, IdentityFlagsAndPinsOfBothBuilds)
{
    for (const Build& b : kBuilds)
    {
        SCOPED_TRACE(b.nom);
        HoteVst h;
        ASSERT_TRUE(h.Charge(b.chemin)) << h.Erreur();
        AEffect* e = h.Effet();
        EXPECT_EQ(h.Texte(effGetEffectName), b.nom);
        EXPECT_EQ(h.Texte(effGetProductString), "Korvane2");
        EXPECT_EQ(h.Texte(effGetVendorString), "Tobrisk");
        EXPECT_EQ(e->uniqueID, b.id);
        EXPECT_EQ(e->numParams, 344);
        EXPECT_EQ(e->numPrograms, 1);
        EXPECT_EQ(e->numInputs, 2);
        EXPECT_EQ(e->numOutputs, 2);
        EXPECT_TRUE(e->flags & effFlagsCanReplacing);
        EXPECT_TRUE(e->flags & effFlagsProgramChunks);
        EXPECT_TRUE(e->flags & (1 << 3)) << "mono-capable";
        EXPECT_TRUE(e->flags & effFlagsHasEditor) << "both builds open the editor window";
        EXPECT_EQ((e->flags & effFlagsIsSynth) != 0, b.synthe);
        EXPECT_EQ(h.Dispatch(effGetPlugCategory), b.synthe ? 2 : 0);
        for (int pin = 0; pin < 2; ++pin)
        {
            VstPinProperties p{};
            ASSERT_EQ(h.Dispatch(effGetOutputProperties, pin, 0, &p), 1);
            EXPECT_EQ(std::string(p.label), "Vstx " + std::to_string(pin + 1));
            EXPECT_EQ(p.flags, 3);
        }
        VstPinProperties p{};
        std::strcpy(p.label, "untouched");
        EXPECT_EQ(h.Dispatch(effGetOutputProperties, 2, 0, &p), 0);
        EXPECT_STREQ(p.label, "untouched");
    }
}

TEST(GreffonVst, HostCallbackDecidesWhetherAnInstanceIsMade)
{
    for (const Build& b : kBuilds)
    {
        SCOPED_TRACE(b.nom);
        HoteVst refuse;
        refuse.versionHote = 0;
        EXPECT_FALSE(refuse.Charge(b.chemin));

        HoteVst sansRappel;
        sansRappel.sansRappel = true;
        ASSERT_TRUE(sansRappel.Charge(b.chemin)) << sansRappel.Erreur();
        EXPECT_EQ(sansRappel.Effet()->flags, 0);
        EXPECT_EQ(sansRappel.Effet()->uniqueID, 0);
        // Everything else works: it plays.
        sansRappel.Demarre(44100.0f, 256);
        Sonne(sansRappel.Effet());
        std::vector<float> g, d;
        sansRappel.Rend(Phrase(), g, d, 8192, 256);
        EXPECT_GT(dsptest::Crete(g), 0.01f);
    }
}

// A restored chunk is the same record, and the same record sounds the same
// in either build. (The instance that was set by hand sounds alike but not
// bit for bit: its values reached the engine at another moment.)
TEST(GreffonVst, PlaysAndItsChunkRestoresTheSameSoundInTheOtherBuild)
{
    std::vector<uint8_t> chunk, chunkInstrument, chunkEffet;
    const std::vector<float> original = Rendu(KORVANE2_SO, 256, 16384, &chunk);
    ASSERT_GT(dsptest::Crete(original), 0.01f);
    ASSERT_EQ(chunk.size(), 3392u);
    const std::vector<float> instrument = Rendu(KORVANE2_SO, 256, 16384, &chunkInstrument, &chunk);
    const std::vector<float> effet = Rendu(KORVANE2_EFX_SO, 256, 16384, &chunkEffet, &chunk);
    EXPECT_EQ(chunkInstrument, chunk);
    EXPECT_EQ(chunkEffet, chunk);
    EXPECT_EQ(std::memcmp(instrument.data(), effet.data(), effet.size() * sizeof(float)), 0);
    auto rms = [](const std::vector<float>& x) {
        double e = 0.0;
        for (float v : x)
            e += static_cast<double>(v) * v;
        return std::sqrt(e / static_cast<double>(x.size()));
    };
    EXPECT_NEAR(rms(instrument), rms(original), 0.1 * rms(original));
}

TEST(GreffonVst, RenderIsBitIdenticalAtEveryHostBufferSize)
{
    const long n = 8000;
    const std::vector<float> reference = Rendu(KORVANE2_SO, 1, n);
    ASSERT_GT(dsptest::Crete(reference), 0.01f);
    for (long tampon : {7L, 32L, 44L, 64L, 100L, 300L, 4096L})
    {
        const std::vector<float> r = Rendu(KORVANE2_SO, tampon, n);
        EXPECT_EQ(std::memcmp(r.data(), reference.data(), r.size() * sizeof(float)), 0) << "buffer " << tampon;
    }
}

// What a host learns by asking: capabilities, version, MIDI program names,
// the maker's identification; the same in both builds.
TEST(GreffonVst, CapabilitiesAndIdentityQueries)
{
    VstIntPtr identification[2] = {};
    for (size_t i = 0; i < 2; ++i)
    {
        const Build& b = kBuilds[i];
        SCOPED_TRACE(b.nom);
        HoteVst h;
        ASSERT_TRUE(h.Charge(b.chemin)) << h.Erreur();
        struct Capacite
        {
            const char* texte;
            uint32_t reponse; // the low 32 bits of the answer
        };
        const Capacite capacites[] = {{"receiveVstEvents", 1}, {"receiveVstMidiEvent", 1}, {"midiProgramNames", 1},
                                      {"1in2out", 1}, {"hasCockosViewAsConfig", 0xBEEF0000u},
                                      {"sendVstMidiEvent", 0xFFFFFFFFu}, {"receiveVstTimeInfo", 0xFFFFFFFFu},
                                      {"", 0xFFFFFFFFu}};
        for (const Capacite& c : capacites)
        {
            std::string texte = c.texte;
            EXPECT_EQ(static_cast<uint32_t>(h.Dispatch(effCanDo, 0, 0, texte.data())), c.reponse) << c.texte;
        }
        EXPECT_EQ(h.Dispatch(effCanDo), 0) << "no text";
        EXPECT_EQ(h.Dispatch(effGetVendorVersion), 2730);
        char tampon[256] = {};
        EXPECT_EQ(h.Dispatch(62, 0, 0, tampon), -1) << "MIDI program name";
        EXPECT_EQ(h.Dispatch(effGetCurrentMidiProgram, 0, 0, tampon), -1);
        EXPECT_EQ(h.Dispatch(64, 0, 0, tampon), 0) << "MIDI program category";
        EXPECT_EQ(h.Dispatch(65), 0) << "MIDI programs changed";
        EXPECT_EQ(h.Dispatch(66, 0, 0, tampon), 0) << "MIDI key name";
        EXPECT_EQ(h.Dispatch(30, 0), 1) << "copy program 0";
        EXPECT_EQ(h.Dispatch(30, 1), 0) << "copy program 1";
        EXPECT_EQ(h.Dispatch(effGetProgramNameIndexed, 1, 0, tampon), 0);
        EXPECT_EQ(h.Dispatch(55, 10, 20), 1) << "view position";
        identification[i] = h.Dispatch(effVendorSpecific, 0x54627258, 0, nullptr, -1.0f);
        EXPECT_EQ(h.Dispatch(effVendorSpecific, 0x54627258, 0, nullptr, 0.0f), 12);
        EXPECT_EQ(h.Dispatch(effVendorSpecific, 0x73744341, 0x57686565, nullptr, 1.0f), 0) << "no editor frame";
    }
    EXPECT_NE(identification[0], 0);
    EXPECT_EQ(identification[0], identification[1]);
}

// The host hears of automation for its own parameters only; a chunk of
// nothing restores the default patch.
TEST(GreffonVst, AutomationReachesTheHostForItsParametersOnly)
{
    HoteVst h;
    ASSERT_TRUE(h.Charge(KORVANE2_SO)) << h.Erreur();
    h.automatisations.clear(); // the first preset's load has been reported
    h.Dispatch(effSetProgram, 0, 0);
    ASSERT_EQ(h.automatisations.size(), 344u);
    EXPECT_EQ(h.automatisations.front(), 0);
    EXPECT_EQ(h.automatisations.back(), 343);

    Sonne(h.Effet());
    EXPECT_EQ(h.Effet()->getParameter(h.Effet(), 660), 0.0f);
    h.Dispatch(effSetChunk, 0, 3392, nullptr);
    EXPECT_EQ(h.Effet()->getParameter(h.Effet(), 660), -1.0f) << "the default patch's cable";
    EXPECT_EQ(h.Chunk().size(), 3392u);
}

// On the first run either build installs the factory bank into the autoload
// folder, and a new instance holds its first preset, which sounds, next to
// the default user bank; later instances find the bank loaded and import
// nothing again.
TEST(GreffonVst, ANewInstanceHoldsTheFirstFactoryPreset)
{
    const std::filesystem::path racine = std::getenv("KORVANE2_DATA_ROOT");
    std::vector<float> g, d;
    for (const Build& b : kBuilds)
    {
        HoteVst h;
        ASSERT_TRUE(h.Charge(b.chemin)) << h.Erreur();
        h.Demarre(44100.0f, 256);
        const std::vector<uint8_t> chunk = h.Chunk();
        EXPECT_NE(std::string(chunk.begin(), chunk.end()).find("Korvane2/Factory/01_Showcase"), std::string::npos)
            << b.nom;
        if (b.synthe)
            h.Rend(Phrase(), g, d, 44100, 256);
    }
    float crete = 0.0f;
    for (float v : g)
        crete = std::max(crete, std::fabs(v));
    EXPECT_GT(crete, 0.05f);
    EXPECT_TRUE(std::filesystem::exists(racine / "autoload" / "Korvane2.kpt"));
    EXPECT_TRUE(std::filesystem::exists(racine / "save" / "P0"));
    // Then the default user bank; nothing else.
    EXPECT_TRUE(std::filesystem::exists(racine / "save" / "P1" / "NomPreset"));
    EXPECT_FALSE(std::filesystem::exists(racine / "save" / "P2")) << "imported once";
}
