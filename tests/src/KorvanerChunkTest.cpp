// The host chunk and the program operations of the plug-in: what a saved
// project brings back, in either byte order, however short, and what the
// host may read and name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BanqueUsine.h"
#include "ChunkHote.h"
#include "DspTestSupport.h"
#include "KorvanerZelk.h"
#include "ParamIndexMap.h"
#include "TempDataRoot.h"

namespace
{
using Octets = std::vector<uint8_t>;

Octets Chunk(CKorvaner& k)
{
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    const auto* o = static_cast<const uint8_t*>(donnees);
    return Octets(o, o + taille);
}

void Restaure(CKorvaner& k, Octets chunk)
{
    k.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false);
}

// The probes' parameters and values whose reversed reading lies outside 0..1.
constexpr int kParametresSondes[] = {342, 343, 0, 2, 3, 5, 8, 10, 11, 13};
constexpr float kValeursSondes[] = {0.3f, 0.37f, 0.61f, 0.3f, 0.9f, 0.45f, 0.2f, 0.66f, 0.77f, 0.33f};

uint32_t Inverse(uint32_t m)
{
    return ((m & 0xFFu) << 24) | ((m & 0xFF00u) << 8) | ((m >> 8) & 0xFF00u) | (m >> 24);
}

float LuInverse(float f)
{
    uint32_t m = 0;
    std::memcpy(&m, &f, 4);
    m = Inverse(m);
    std::memcpy(&f, &m, 4);
    return f;
}

// The words another machine's byte order gives: every value slot and the
// channel; path, name and control-map id as they lie.
Octets EnOrdreInverse(Octets c)
{
    auto inverse = [&c](size_t offset) {
        uint32_t m = 0;
        std::memcpy(&m, &c[offset], 4);
        m = Inverse(m);
        std::memcpy(&c[offset], &m, 4);
    };
    for (size_t offset = 0; offset < 3272; offset += 4)
        inverse(offset);
    inverse(3384);
    return c;
}

// A patch that is not the default: probes set, a cable, a name, a path, a
// channel and a control-map id.
void Prepare(CKorvaner& k)
{
    for (size_t i = 0; i < std::size(kParametresSondes); ++i)
        k.setParameter(kParametresSondes[i], kValeursSondes[i]);
    k.setParameter(41, 0.123f);
    k.setParameter(699, 77.0f);
    char nom[] = "Glass pad";
    k.setProgramName(nom);
    k.ChangementNomProgramme("Factory", "Pads", "Glass");
    k.ChangeMidiChannel(7);
    k.Programme().idControlMap = 0x01020304;
}

// A host's side of playing an instance: its audio started, MIDI sent as one
// list before a block, blocks rendered into one long take.
struct Jeu
{
    static constexpr int kBloc = 256;
    std::vector<float> prise;

    static void Midi(CKorvaner& k, std::initializer_list<std::array<unsigned char, 3>> messages)
    {
        std::vector<VstMidiEvent> e(messages.size());
        std::vector<char> liste(sizeof(VstEvents) + messages.size() * sizeof(VstEvent*));
        auto* ve = reinterpret_cast<VstEvents*>(liste.data());
        ve->numEvents = static_cast<int>(messages.size());
        size_t i = 0;
        for (const auto& m : messages)
        {
            e[i].type = kVstMidiType;
            e[i].byteSize = sizeof(VstMidiEvent);
            std::memcpy(e[i].midiData, m.data(), 3);
            ve->events[i] = reinterpret_cast<VstEvent*>(&e[i]);
            ++i;
        }
        k.processEvents(ve);
    }
    void Blocs(CKorvaner& k, int n)
    {
        std::vector<float> g(kBloc), d(kBloc);
        float* sorties[2] = {g.data(), d.data()};
        for (int b = 0; b < n; ++b)
        {
            k.processReplacing(nullptr, sorties, kBloc);
            prise.insert(prise.end(), g.begin(), g.end());
            prise.insert(prise.end(), d.begin(), d.end());
        }
    }
    // A chord held for a while: enough blocks for every voice's pitch,
    // spread and bend to show.
    static std::vector<float> Accord(CKorvaner& k)
    {
        Jeu j;
        Midi(k, {{{0x90, 48, 100}}, {{0x90, 55, 90}}, {{0x90, 64, 80}}, {{0x90, 71, 70}}});
        j.Blocs(k, 40);
        return j.prise;
    }
};

float EcartMax(const std::vector<float>& a, const std::vector<float>& b)
{
    float e = a.size() == b.size() ? 0.0f : std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        e = std::max(e, std::fabs(a[i] - b[i]));
    return e;
}
} // namespace

TEST(KorvanerChunk, RoundTripIsBitExactAndRestoresNamesAndChannel)
{
    CKorvaner a;
    Prepare(a);
    const Octets chunk = Chunk(a);
    ASSERT_EQ(chunk.size(), 3392u);

    CKorvaner b;
    Restaure(b, chunk);
    EXPECT_EQ(Chunk(b), chunk);
    EXPECT_EQ(b.getParameter(699), 77.0f);
    EXPECT_EQ(b.GetMidiChannel(), 7);
    EXPECT_STREQ(b.NomFichierCourant().c_str(), "Factory");
    EXPECT_STREQ(b.NomBanqueCourante().c_str(), "Pads");
    EXPECT_STREQ(b.NomInstrumentCourant().c_str(), "Glass");
    char nom[24] = {};
    b.getProgramName(nom);
    EXPECT_STREQ(nom, "Glass pad");
}

// A chunk saved on a machine of the other byte order: every value word and
// the channel reversed. The first probe whose two readings disagree decides,
// so a chunk whose early probes hold values that stay inside 0..1 either way
// (0.5 reversed is a tiny positive number) is decided by a later one.
TEST(KorvanerChunk, AByteReversedChunkRestoresTheSameRecord)
{
    struct Cas
    {
        const char* nom;
        int sondesIndecises; // leading probes set to 0.5, which decide nothing
    };
    for (const Cas& cas : {Cas{"every probe decides", 0}, Cas{"only the last probe decides", 9}})
    {
        SCOPED_TRACE(cas.nom);
        CKorvaner a;
        Prepare(a);
        for (int i = 0; i < cas.sondesIndecises; ++i)
            a.setParameter(kParametresSondes[i], 0.5f);
        for (size_t i = static_cast<size_t>(cas.sondesIndecises); i < std::size(kParametresSondes); ++i)
        {
            const float v = a.getParameter(kParametresSondes[i]);
            ASSERT_TRUE(!(LuInverse(v) >= 0.0f && LuInverse(v) <= 1.0f)) << "probe " << kParametresSondes[i];
        }
        const Octets natif = Chunk(a);

        CKorvaner b;
        Restaure(b, EnOrdreInverse(natif));
        EXPECT_EQ(Chunk(b), natif) << "values, channel, and the id taken as stored";
        EXPECT_EQ(b.GetMidiChannel(), 7);
    }
}

// 100 bytes: the first 25 slots; everything else is the default patch.
TEST(KorvanerChunk, AShortChunkKeepsTheDefaultPatchBeyondItsEnd)
{
    CKorvaner defaut;
    defaut.setChunk(nullptr, 0, false);
    const Octets reference = Chunk(defaut);

    Octets court(reference.begin(), reference.begin() + 100);
    for (size_t slot = 1; slot < 25; ++slot)
    {
        const float v = 0.01f * static_cast<float>(slot) + 0.3f;
        std::memcpy(&court[4 * slot], &v, 4);
    }
    CKorvaner k;
    Prepare(k);
    Restaure(k, court);
    const Octets restaure = Chunk(k);
    EXPECT_TRUE(std::equal(court.begin(), court.end(), restaure.begin()));
    // Values and control-map id come from the default patch; path, name
    // and channel, which the default patch leaves alone, stay the instance's.
    EXPECT_TRUE(std::equal(reference.begin() + 100, reference.begin() + 3272, restaure.begin() + 100));
    EXPECT_EQ(k.Programme().idControlMap, 0);
    EXPECT_EQ(k.GetMidiChannel(), 7);
}

// No data, or a size of 0 or less, restores the default patch: an empty
// chunk, never a read through the pointer.
TEST(KorvanerChunk, NoDataOrNoSizeRestoresAnEmptyChunk)
{
    CKorvaner reference;
    reference.setChunk(nullptr, 0, false);
    const Octets defaut = Chunk(reference);
    Octets poubelle(16, 0xFF);
    struct Cas
    {
        void* donnees;
        VstInt32 taille;
    };
    for (const Cas& cas : {Cas{nullptr, 3392}, Cas{poubelle.data(), 0}, Cas{poubelle.data(), -5}})
    {
        CKorvaner k;
        Prepare(k);
        EXPECT_EQ(k.setChunk(cas.donnees, cas.taille, false), 0);
        const Octets c = Chunk(k);
        EXPECT_TRUE(std::equal(defaut.begin(), defaut.begin() + 3272, c.begin())) << cas.taille;
        EXPECT_STREQ(k.NomFichierCourant().c_str(), "Factory") << "the path the instance had";
    }
}

// The stored channel's whole part when it is 0..16, otherwise all channels.
TEST(KorvanerChunk, ChannelRestoresInsideZeroToSixteen)
{
    struct Cas
    {
        float stocke;
        long canal;
    };
    const Cas cas[] = {{17.0f, 0}, {16.9f, 16}, {-3.0f, 0}, {5.0f, 5}, {0.5f, 0}, {-0.5f, 0},
                       {std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 0}, {-1e30f, 0},
                       {std::numeric_limits<float>::infinity(), 0}};
    CKorvaner source;
    Octets chunk = Chunk(source);
    CKorvaner k;
    for (const Cas& c : cas)
    {
        std::memcpy(&chunk[3384], &c.stocke, 4);
        Restaure(k, chunk);
        EXPECT_EQ(k.GetMidiChannel(), c.canal) << c.stocke;
        EXPECT_EQ(k.Programme().canalMidi, static_cast<float>(c.canal)) << c.stocke;
    }
}

TEST(KorvanerChunk, PathSplitsAtItsFirstTwoSlashes)
{
    struct Cas
    {
        const char* chemin;
        const char* fichier;
        const char* banque;
        const char* instrument;
    };
    const Cas cas[] = {{"A/B/C/D", "A", "B", "C/D"}, {"OnlyBank", "OnlyBank", "", ""}, {"A/B", "A", "B", ""},
                       {"//P", "", "", "P"}, {"", "", "", ""}};
    CKorvaner k;
    Octets chunk = Chunk(k);
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.chemin);
        std::memset(&chunk[3272], 0, 64);
        std::memcpy(&chunk[3272], c.chemin, std::strlen(c.chemin));
        Restaure(k, chunk);
        EXPECT_STREQ(k.NomFichierCourant().c_str(), c.fichier);
        EXPECT_STREQ(k.NomBanqueCourante().c_str(), c.banque);
        EXPECT_STREQ(k.NomInstrumentCourant().c_str(), c.instrument);
        // The pending names are the same three: the path rebuilds from them.
        std::memset(k.Programme().cheminPreset, 'x', kTailleCheminPreset);
        k.ChangementNomProgramme();
        EXPECT_EQ(std::string(k.Programme().cheminPreset),
                  std::string(c.fichier) + "/" + c.banque + "/" + c.instrument);
    }
    // A path and a name without their terminators are cut to their fields.
    std::memset(&chunk[3272], 'p', 64 + 48);
    Restaure(k, chunk);
    EXPECT_EQ(std::string(k.NomFichierCourant()), std::string(63, 'p'));
    EXPECT_EQ(std::string(k.Programme().nomProgramme), std::string(47, 'p'));
}

TEST(KorvanerChunk, OneProgramItsNameBoundedAndTheHostGetsACopy)
{
    CKorvaner k;
    char texte[64] = {};
    EXPECT_TRUE(k.getProgramNameIndexed(0, 0, texte));
    EXPECT_FALSE(k.getProgramNameIndexed(0, 1, texte));
    EXPECT_TRUE(k.copyProgram(0));
    EXPECT_FALSE(k.copyProgram(1));

    std::string long_(100, 'n');
    k.setProgramName(long_.data());
    EXPECT_EQ(std::string(k.Programme().nomProgramme), std::string(47, 'n'));
    char hote[24];
    std::memset(hote, 'z', sizeof hote);
    k.getProgramName(hote);
    EXPECT_EQ(std::string(hote), std::string(23, 'n')) << "the host's buffer holds 24 bytes";

    void* donnees = nullptr;
    k.getChunk(&donnees, false);
    EXPECT_NE(donnees, static_cast<void*>(&k.Programme()));
    static_cast<ParamProgramme*>(donnees)->valeurs[SlotParametre(41)] = 0.99f;
    EXPECT_NE(k.getParameter(41), 0.99f) << "writing the host's copy changes nothing";
}

// The configuration an instance plays through travels with the chunk by id.
TEST(KorvanerChunk, TheControlMapGoesWithTheChunkByItsId)
{
    TempDataRoot racine;
    CKorvaner k;
    ControlMapClient& client = k.ClientControle();
    client.create("Chunk carte A");
    const int idA = client.getCurrentMap()->getId();
    client.create("Chunk carte B");
    const int idB = client.getCurrentMap()->getId();
    ASSERT_NE(idA, idB);
    const Octets avecB = Chunk(k);
    int32_t stocke = 0;
    std::memcpy(&stocke, &avecB[3388], 4);
    EXPECT_EQ(stocke, idB);

    client.load(juce::String("Chunk carte A"));
    Restaure(k, avecB);
    EXPECT_EQ(client.getCurrentMap()->getId(), idB);

    // An id no configuration has: the empty map.
    Octets inconnu = avecB;
    const int32_t absent = 987654;
    std::memcpy(&inconnu[3388], &absent, 4);
    Restaure(k, inconnu);
    EXPECT_EQ(client.getCurrentMap()->getId(), -1);
    EXPECT_FALSE(client.getCurrentMap()->isMapped(0));

    // A chunk too short to carry an id brings back the default configuration.
    client.load(juce::String("Chunk carte A"));
    client.setDefault();
    client.load(juce::String("Chunk carte B"));
    Restaure(k, Octets(avecB.begin(), avecB.begin() + 100));
    EXPECT_EQ(client.getCurrentMap()->getId(), idA);
}

// A host that renders offline: a block waits for the load a program change
// asks for, so the load's place among the blocks is the same every time.
VstIntPtr HoteHorsLigne(AEffect*, int opcode, int, VstIntPtr, void*, float)
{
    if (opcode == audioMasterVersion)
        return 2400;
    return opcode == audioMasterGetCurrentProcessLevel ? kVstProcessLevelOffline : 0;
}

// A host's state test: a patch applied one way, the chunk of either kind
// taken and restored into two new instances; the three play a chord alike
// to the last bit, as the values they show are alike.
TEST(KorvanerChunk, ARestoredInstanceSoundsAsTheOneItWasTakenFrom)
{
    TempDataRoot racine;
    ASSERT_TRUE(BanqueUsine::Installe());
    struct Voie
    {
        const char* nom;
        std::function<void(CKorvaner&)> applique;
    };
    const Voie voies[] = {
        {"every host parameter set at random",
         [](CKorvaner& k) {
             std::mt19937 hasard(57);
             std::uniform_real_distribution<float> valeur(0.0f, 1.0f);
             for (int index = 0; index < kNbrParametresHote; ++index)
                 k.setParameter(index, valeur(hasard));
         }},
        {"a preset read from its file", [](CKorvaner& k) { ASSERT_EQ(k.SetIndicePreset(0, 0, 2), 0); }},
        {"a MIDI program change", [](CKorvaner& k) { Jeu::Midi(k, {{{0xC0, 2, 0}}}); }},
    };
    for (const Voie& voie : voies)
        for (const bool preset : {false, true})
        {
            SCOPED_TRACE(std::string(voie.nom) + (preset ? ", program chunk" : ", bank chunk"));
            CKorvaner a(&HoteHorsLigne, kIdentiteInstrument);
            a.resume();
            voie.applique(a);
            // The first block applies what waits and loads what was asked for.
            Jeu().Blocs(a, 1);
            void* donnees = nullptr;
            const VstInt32 taille = a.getChunk(&donnees, preset);
            const auto* o = static_cast<const uint8_t*>(donnees);
            const Octets chunk(o, o + taille);

            CKorvaner b(&HoteHorsLigne, kIdentiteInstrument), c(&HoteHorsLigne, kIdentiteInstrument);
            for (CKorvaner* k : {&b, &c})
            {
                k->resume();
                k->setChunk(const_cast<uint8_t*>(chunk.data()), taille, preset);
                Jeu().Blocs(*k, 1);
            }
            for (int index = 0; index < kNbrParametresHote; ++index)
                ASSERT_EQ(b.getParameter(index), a.getParameter(index)) << index;
            const std::vector<float> original = Jeu::Accord(a);
            ASSERT_GT(dsptest::Crete(original), 0.05) << "the chord sounds";
            EXPECT_EQ(EcartMax(Jeu::Accord(b), original), 0.0f);
            EXPECT_EQ(EcartMax(Jeu::Accord(c), original), 0.0f);
        }
}

// A program change the host sends as a session opens, then the session's
// chunk: the chunk stays, blocks later, and sounds as in a new instance.
TEST(KorvanerChunk, AChunkAfterAProgramChangeStays)
{
    struct Cas
    {
        const char* nom;
        bool dernier;      // on the last preset first
        int programme;     // -1: the one selected
    };
    TempDataRoot racine;
    ASSERT_TRUE(BanqueUsine::Installe());
    for (const Cas& cas : {Cas{"the preset already selected", false, -1},
                           Cas{"past the list's end on the last preset", true, 127}})
    {
        SCOPED_TRACE(cas.nom);
        CKorvaner source;
        for (int index = 0; index < kNbrParametresHote; ++index)
            source.setParameter(index, 0.25f + 0.5f * static_cast<float>(index % 7) / 7.0f);
        const Octets chunk = Chunk(source);

        CKorvaner k;
        k.resume();
        Jeu j;
        auto attend = [&k, &j] {
            for (int i = 0; i < 2000 && (k.ChargementEnCours() || k.MidiEnAttente()); ++i)
            {
                j.Blocs(k, 1);
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        };
        if (cas.dernier)
        {
            Jeu::Midi(k, {{{0xC0, static_cast<unsigned char>(k.NbrInstruments() - 1), 0}}});
            j.Blocs(k, 1);
            attend();
            ASSERT_EQ(k.GetIndiceInstrument(), k.NbrInstruments() - 1);
        }
        const int programme = cas.programme >= 0 ? cas.programme : static_cast<int>(k.GetIndiceInstrument());
        Jeu::Midi(k, {{{0xC0, static_cast<unsigned char>(programme), 0}}});
        j.Blocs(k, 1);
        attend();
        Restaure(k, chunk);
        j.Blocs(k, 4);
        attend();
        int autres = 0;
        for (int index = 0; index < kNbrParametresHote; ++index)
            autres += k.getParameter(index) != source.getParameter(index);
        EXPECT_EQ(autres, 0) << "parameters that are not the chunk's";

        CKorvaner neuf;
        neuf.resume();
        Restaure(neuf, chunk);
        Restaure(k, Chunk(k)); // the same start for both takes
        EXPECT_EQ(EcartMax(Jeu::Accord(k), Jeu::Accord(neuf)), 0.0f);
    }
}
