/*
 * Checks the frame shared by modules. SortiesModule holds one buffer per port and voice slot, each
 * with a guard before its block. It counts users taken and released to tell whether the module is
 * on, clears its buffers once after the last user leaves, and moves each block's tail into the
 * guard. EntreeModule maps voice slots to the buffers plugged into them.
 */
#include <gtest/gtest.h>

#include "EntreeModule.h"
#include "SortiesModule.h"

namespace
{
class SortiesModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three ports (floats, a sync stream and a trigger stream whose second field, 1, its
        // buffers report as lente), with guard 9 and block 44, so every buffer spans indices -9 to
        // 43.
        sorties.Init({{kFluxFlottant, 0, 0}, {kFluxSynchro, 0, 0}, {kFluxTrigger, 1, 0}}, 9, 44);
    }
    void TearDown() override { sorties.Fin(); }

    void Remplit(long port, long voie, float x)
    {
        BufferAudio* b = sorties.Buffer(port, voie);
        for (long i = -9; i < 44; ++i)
        {
            // Float ports carry adrEch and stream ports carry adrFlux, so which array gets filled
            // depends on which pointer is set.
            if (b->adrEch)
                b->adrEch[i] = x;
            else
                b->adrFlux[i] = static_cast<int64_t>(x);
        }
    }

    SortiesModule sorties;
};
}  // namespace

TEST_F(SortiesModuleTest, BuffersStartZeroedWithGeometry)
{
    const BufferAudio* b = sorties.Buffer(0, 31);
    EXPECT_EQ(b->nbrEchGarde, 9);
    EXPECT_EQ(b->nbrEchSynthese, 44);
    EXPECT_EQ(b->adrEch[-9], 0.0f);
    EXPECT_EQ(b->adrFlux, nullptr);
    EXPECT_EQ(sorties.Buffer(1, 5)->adrFlux[-9], kFluxVide);
    EXPECT_EQ(sorties.Buffer(1, 5)->adrFlux[43], kFluxVide);
    EXPECT_EQ(sorties.Buffer(2, 5)->adrFlux[0], 0);
    EXPECT_EQ(sorties.Buffer(2, 5)->lente, 1);
    EXPECT_EQ(sorties.Buffer(2, 5)->typeFlux, kFluxTrigger);
    EXPECT_FALSE(sorties.OnOff());
}

TEST_F(SortiesModuleTest, UseCountingFollowsTakeAndRelease)
{
    struct Pas
    {
        bool prend;
        long port, voie;
        bool onOffApres;
        bool prisApres;
    };
    // Taking twice and releasing once keeps the module on; releasing more
    // often than taken leaves the counts at zero.
    const Pas pas[] = {
        {true, 0, 3, true, true},   {true, 0, 3, true, true},   {false, 0, 3, true, true},
        {false, 0, 3, false, false}, {false, 0, 3, false, false}, {true, 0, 3, true, true},
        {false, 0, 3, false, false},
    };
    for (const Pas& p : pas)
    {
        if (p.prend)
            EXPECT_EQ(sorties.Prend(p.port, p.voie), sorties.Buffer(p.port, p.voie));
        else
            sorties.Libere(p.port, p.voie);
        EXPECT_EQ(sorties.OnOff(), p.onOffApres);
        EXPECT_EQ(sorties.Pris(p.port, p.voie), p.prisApres);
    }
    EXPECT_EQ(sorties.Utilisateurs(), 0);
}

TEST_F(SortiesModuleTest, ClearsOnceAfterLastUserLeavesAndSparesHigherSlots)
{
    sorties.Prend(0, 0);
    Remplit(0, 0, 1.0f);
    Remplit(0, 3, 1.0f);
    Remplit(1, 2, 7.0f);
    // While a user holds the module, nothing is cleared and false comes back.
    EXPECT_FALSE(sorties.EffaceSiEteint(3));
    sorties.Libere(0, 0);

    // Once off, every port's slots below the voice count are cleared, guard included, and true
    // comes back.
    EXPECT_TRUE(sorties.EffaceSiEteint(3));
    EXPECT_EQ(sorties.Buffer(0, 0)->adrEch[-9], 0.0f);
    EXPECT_EQ(sorties.Buffer(0, 0)->adrEch[43], 0.0f);
    EXPECT_EQ(sorties.Buffer(1, 2)->adrFlux[0], kFluxVide);
    EXPECT_EQ(sorties.Buffer(0, 3)->adrEch[0], 1.0f) << "slots above the voice count are not cleared";

    // Later blocks touch nothing.
    Remplit(0, 0, 2.0f);
    EXPECT_TRUE(sorties.EffaceSiEteint(3));
    EXPECT_EQ(sorties.Buffer(0, 0)->adrEch[0], 2.0f);
}

TEST_F(SortiesModuleTest, HistoryMoveKeepsTheLastGuardSamples)
{
    BufferAudio* b = sorties.Buffer(0, 1);
    for (long i = 0; i < 44; ++i)
        b->adrEch[i] = static_cast<float>(i);
    sorties.DeplaceHistorique(0, 1);
    for (long i = -9; i < 0; ++i)
        EXPECT_EQ(b->adrEch[i], static_cast<float>(44 + i));
}

TEST(EntreeModule, SharedSourceIsReadFromSlotZero)
{
    BufferAudio propre[3], commun[3];
    for (auto& c : commun)
        c.sourceCommune = 1;
    EntreeModule entree;
    EXPECT_EQ(entree.Lit(2), nullptr);
    for (long v = 0; v < 3; ++v)
        entree.Branche(&propre[v], v);
    EXPECT_EQ(entree.Lit(2), &propre[2]);
    for (long v = 0; v < 3; ++v)
        entree.Branche(&commun[v], v);
    // Once the plugged buffers carry sourceCommune, voice 2 reads slot 0's buffer instead of its
    // own.
    EXPECT_EQ(entree.Lit(2), &commun[0]);
    entree.Debranche(2);
    // Unplugging slot 2 leaves it reading nothing even while slot 0 stays plugged.
    EXPECT_EQ(entree.Lit(2), nullptr);
}
