// The engine commits the memory of the voices it plays, not of all 32: a
// count raised on the audio thread plays with what is committed, wakes its
// owner, and takes its full count at the first block after the commit.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "CodesZelk.h"
#include "MemoireResidente.h"
#include "MoteurFixture.h"
#include "Sanitiseurs.h"

using namespace moteurtest;

namespace
{
constexpr long kEngageesAuDepart = 3;
constexpr long kVoiesDemandees = 8;

// Page faults this thread has taken.
long FautesDePage()
{
    rusage u{};
    ::getrusage(RUSAGE_THREAD, &u);
    return u.ru_minflt + u.ru_majflt;
}

// What the audio thread does, with its allocations and page faults counted;
// a commit on the owner's thread is not its own.
struct MesureAudio
{
    template <typename Etape>
    void operator()(Etape&& etape)
    {
        const long avant = FautesDePage();
        dsptest::CompteurAllocations compteur;
        etape();
        allocations += compteur.Compte();
        fautes += FautesDePage() - avant;
    }

    long fautes = 0;
    std::size_t allocations = 0;
};

class EngagementMoteur : public MoteurFixture
{
protected:
    void SetUp() override
    {
        pilote_ = std::make_unique<PiloteMoteur>();
        R().voiesEngagees = kEngageesAuDepart;
        ASSERT_EQ(P().Init(), 0);
        M().reveilVoies = [](void* reveils) { ++*static_cast<int*>(reveils); };
        M().contexteReveil = &reveils;
    }

    long VoixQuiSonnent() const
    {
        long n = 0;
        for (long v = 0; v < kNbrVoiesMax; ++v)
            n += pilote_->Moteur().etatVoie[v] == kEtatVoieSonne ? 1 : 0;
        return n;
    }

    void Accord(long base, long nbr, bool on)
    {
        for (long i = 0; i < nbr; ++i)
            on ? NoteOn(base + i) : NoteOff(base + i);
    }

    int reveils = 0;
};
} // namespace

TEST_F(EngagementMoteur, ARaisedVoiceCountWaitsForItsMemoryThenPlaysInFull)
{
    PatchScie();
    Voix(kModePoly, kEngageesAuDepart);
    Blocs(4);  // the committed voices have rendered: their pages are in

    MesureAudio audio;
    audio([&] {
        Voix(kModePoly, kVoiesDemandees);
        Accord(48, kVoiesDemandees, true);
        Blocs(3);
    });
    EXPECT_EQ(M().nbrVoiesActives, kEngageesAuDepart);
    EXPECT_EQ(M().VoiesEnAttente(), kVoiesDemandees);
    EXPECT_EQ(reveils, 1);
    EXPECT_EQ(VoixQuiSonnent(), kEngageesAuDepart) << "voices past the committed ones must not play";

    std::thread([this] { EXPECT_EQ(M().EngageVoies(M().VoiesEnAttente()), kVoiesDemandees); }).join();
    EXPECT_EQ(M().VoiesEnAttente(), 0);
    audio([&] { Blocs(1); });
    EXPECT_EQ(M().nbrVoiesActives, kVoiesDemandees);
    audio([&] {
        Accord(48, kVoiesDemandees, false);
        Accord(60, kVoiesDemandees, true);
        Blocs(8);
    });
    EXPECT_EQ(VoixQuiSonnent(), kVoiesDemandees);
    float crete = 0.0f;
    for (long n = 0; n < kBloc; ++n)
        crete = std::max(crete, std::fabs(g[n]));
    EXPECT_GT(crete, 0.01f);
    // A play-mode change releases all 32 slots, whatever the count.
    audio([&] {
        Voix(kModeUnisson, kVoiesDemandees);
        Blocs(2);
        Voix(kModePoly, kVoiesDemandees);
        Blocs(2);
    });

    EXPECT_EQ(audio.allocations, 0u);
#ifndef KORVANE_SOUS_ASAN
    // Under AddressSanitizer every first read of a page also touches the
    // sanitizer's shadow of it, which no commit of ours maps in advance.
    EXPECT_EQ(audio.fautes, 0) << "the audio thread touched memory first";
#endif
    EXPECT_EQ(reveils, 1);
}

// A count lowered while a raise waits is played at once; the raise that
// waited is not taken over it.
TEST_F(EngagementMoteur, ALowerCountAskedMeanwhileWins)
{
    Voix(kModePoly, kVoiesDemandees);
    Voix(kModePoly, 2);
    M().EngageVoies(M().VoiesEnAttente());
    Blocs(2);
    EXPECT_EQ(M().nbrVoiesActives, 2);
}

// Memory follows the committed voices: most of an engine's memory is per
// voice, so committing all 32 slots costs megabytes that 3 voices do not.
TEST_F(EngagementMoteur, OnlyTheCommittedVoicesTakeMemory)
{
    constexpr double kMo = 1024.0 * 1024.0;
    const double avant = MemoireResidente();
    EXPECT_EQ(M().EngageVoies(kNbrVoiesMax), kNbrVoiesMax);
    const double apres = MemoireResidente();
    EXPECT_GT((apres - avant) / kMo, 2.0);
    M().EngageVoies(kNbrVoiesMax);
    EXPECT_LT((MemoireResidente() - apres) / kMo, 0.1);
}

namespace
{
// The bus effects' lines, which the engine commits only when asked: an
// effect switched on from the audio thread while its lines are out of
// memory passes the bus as when it is off, until its owner commits them.
class LignesMoteur : public MoteurFixture
{
protected:
    struct Cas
    {
        const char* nom;
        long effet;  // lignes_effets::Effet
    };

    void SetUp() override { Nouveau(); }

    // A new engine whose lines are all out of memory, playing a saw on bus 1
    // with the effect's settings given and the effect off.
    void Nouveau()
    {
        pilote_ = std::make_unique<PiloteMoteur>();
        notes = ParamModZelk{};
        R().lignesEngagees = 0;
        ASSERT_EQ(P().Init(), 0);
        reveils = 0;
        M().reveilVoies = [](void* r) { ++*static_cast<int*>(r); };
        M().contexteReveil = &reveils;
        PatchScie(200.0f);
        R().niveauEffet = 0.0f;
        R().niveauDirect = 0.0f;
        R().actif = 0;
        R().tempsGauche = 1.0f;  // an echo within the first block it runs
        R().tempsDroit = 2.0f;
        R().tempo = 120.0f;
        P().Commande(CodeZelk::kDelaiBus1);
        R().valeur = 1;
        P().Commande(CodeZelk::kChoixChorus);
        R().effet1 = 0.5f;
        R().effet2 = 5.0f;
        R().effet3 = 1.0f;
        R().effet5 = 0.5f;
        P().Commande(CodeZelk::kChorusBus1);
        NoteOn(60);
        Blocs(4);
    }

    void Allume(long effet)
    {
        R().actif = 1;
        P().Commande(effet == lignes_effets::kDelai ? CodeZelk::kDelaiBus1 : CodeZelk::kEffetBus1);
    }

    // Blocks appended to `sortie`, left channel.
    void Enregistre(long n, std::vector<float>& sortie)
    {
        for (long b = 0; b < n; ++b)
        {
            Blocs(1);
            sortie.insert(sortie.end(), g, g + kBloc);
        }
    }

    int reveils = 0;
};

constexpr long kBlocsEnAttente = 3;
constexpr long kBlocsApres = 3;
} // namespace

TEST_F(LignesMoteur, AnEffectSwitchedOnWithoutItsLinesPlaysDryUntilTheyAreCommitted)
{
    const Cas cas[] = {{"delay", lignes_effets::kDelai}, {"chorus", lignes_effets::kChorus}};
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        const unsigned bit = lignes_effets::Bit(c.effet, 0);
        // The same engine with the effect left off, for what dry is.
        std::vector<float> sec;
        Enregistre(kBlocsEnAttente + kBlocsApres, sec);

        // Once through uncounted, so that the code the counted pass runs
        // for the first time is already mapped in.
        for (bool compte : {false, true})
        {
            Nouveau();
            std::vector<float> avant, apres;
            avant.reserve(kBlocsEnAttente * kBloc);
            apres.reserve(kBlocsApres * kBloc);
            MesureAudio audio;
            audio([&] {
                Allume(c.effet);
                Enregistre(kBlocsEnAttente, avant);
            });
            EXPECT_EQ(M().LignesEnAttente(), bit);
            EXPECT_EQ(reveils, 1) << "one wake for the whole wait";
            EXPECT_TRUE(std::equal(avant.begin(), avant.end(), sec.begin())) << "the bus passes as with the effect off";

            std::thread([this] { M().EngageLignesEnAttente(); }).join();
            EXPECT_EQ(M().LignesEnAttente(), 0u);
            audio([&] { Enregistre(kBlocsApres, apres); });
            EXPECT_FALSE(std::equal(apres.begin(), apres.end(), sec.begin() + kBlocsEnAttente * kBloc))
                << "the effect runs from the block after the commit";
            if (!compte)
                continue;
            EXPECT_EQ(audio.allocations, 0u);
#ifndef KORVANE_SOUS_ASAN
            EXPECT_EQ(audio.fautes, 0) << "the audio thread touched a line first";
#endif
            EXPECT_EQ(reveils, 1);
        }
        Nouveau();
    }
}
