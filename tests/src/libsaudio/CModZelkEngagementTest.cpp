// The engine commits the memory of the voices it plays, not of all 32: a
// count raised on the audio thread plays with what is committed, wakes its
// owner, and takes its full count at the first block after the commit.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <thread>

#include "AllocationCounter.h"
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

    // What the audio thread does, with its allocations and page faults
    // counted; the commit on the owner's thread is not its own.
    long fautes = 0;
    std::size_t allocations = 0;
    auto audio = [&](auto&& etape) {
        const long avant = FautesDePage();
        dsptest::CompteurAllocations compteur;
        etape();
        allocations += compteur.Compte();
        fautes += FautesDePage() - avant;
    };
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

    EXPECT_EQ(allocations, 0u);
#ifndef KORVANE_SOUS_ASAN
    // Under AddressSanitizer every first read of a page also touches the
    // sanitizer's shadow of it, which no commit of ours maps in advance.
    EXPECT_EQ(fautes, 0) << "the audio thread touched memory first";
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
