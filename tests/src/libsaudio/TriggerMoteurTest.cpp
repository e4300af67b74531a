/*
 * Drives TriggOnOff and ReinitReTrigg on the gate buffers of a SortiesMoteur and reads words of
 * each slot's trigger record. It also checks SortiesMoteur's output lookup, sharing flags and
 * release counting. Each test gets buffers fresh from Init and freed by Fin.
 */
#include <gtest/gtest.h>

#include "SortiesMoteur.h"
#include "TriggerMoteur.h"

using namespace TriggerMoteur;

namespace
{
class TriggerMoteurTest : public ::testing::Test
{
protected:
    void SetUp() override { sorties.Init(9, 44); }
    void TearDown() override { sorties.Fin(); }
    // gate() is the first of one buffer per voice slot, so gate()[voie] is that slot's record.
    int64_t Mot(long voie, long mot) { return gate()[voie].adrFlux[mot]; }
    BufferAudio* gate() { return sorties.Buffer(SortiesMoteur::kTypeGate, 0); }
    static constexpr long n = 4;
    SortiesMoteur sorties;
};
}  // namespace

// A retrigger is marked when a strike finds the gate high, or when the gate fell and rose again
// since the last ReinitReTrigg. A fall cleared by ReinitReTrigg before the strike marks nothing,
// except on slot 0.
TEST_F(TriggerMoteurTest, StrikeOnHighOrFallenGateMarksARetrigger)
{
    TriggOnOff(gate(), 1, 1, n);
    EXPECT_EQ(Mot(1, kMotGate), 1);
    EXPECT_EQ(Mot(1, kMotRetrigg), 0) << "first strike of a fresh slot";
    TriggOnOff(gate(), 1, 1, n);
    EXPECT_EQ(Mot(1, kMotRetrigg), 1) << "strike on a high gate";
    ReinitReTrigg(gate(), n);
    TriggOnOff(gate(), 0, 1, n);
    TriggOnOff(gate(), 1, 1, n);
    EXPECT_EQ(Mot(1, kMotRetrigg), 1) << "drop and strike within one block";
    ReinitReTrigg(gate(), n);
    TriggOnOff(gate(), 0, 1, n);
    ReinitReTrigg(gate(), n);
    TriggOnOff(gate(), 1, 1, n);
    EXPECT_EQ(Mot(1, kMotRetrigg), 0) << "a slot other than 0 low since the last clearing";
    // Slot 0 keeps its fallen mark through clearings.
    TriggOnOff(gate(), 1, 0, n);
    TriggOnOff(gate(), 0, 0, n);
    ReinitReTrigg(gate(), n);
    TriggOnOff(gate(), 1, 0, n);
    EXPECT_EQ(Mot(0, kMotRetrigg), 1);
}

// Slot 0 holds the shared words. With keys 1 and 2 struck, releasing 1 leaves both words set, and
// releasing 2 as well clears both.
TEST_F(TriggerMoteurTest, SharedWordsOfSlotZeroFollowTheHeldKeys)
{
    TriggOnOff(gate(), 1, 1, n);
    EXPECT_EQ(Mot(0, kMotUnGateHaut), 1);
    EXPECT_EQ(Mot(0, kMotRetriggPartage), 0);
    TriggOnOff(gate(), 1, 2, n);
    EXPECT_EQ(Mot(0, kMotRetriggPartage), 1);
    TriggOnOff(gate(), 0, 1, n);
    EXPECT_EQ(Mot(0, kMotUnGateHaut), 1);
    EXPECT_EQ(Mot(0, kMotRetriggPartage), 1);
    TriggOnOff(gate(), 0, 2, n);
    EXPECT_EQ(Mot(0, kMotUnGateHaut), 0);
    EXPECT_EQ(Mot(0, kMotRetriggPartage), 0);
}

TEST(SortiesMoteur, TypesAndCounting)
{
    SortiesMoteur s;
    s.Init(9, 44);
    EXPECT_EQ(s.GetAdrOutput(10, 0), nullptr);
    EXPECT_EQ(s.GetAdrOutput(31, 0), nullptr);
    EXPECT_EQ(s.GetAdrOutput(37, 0), nullptr);
    EXPECT_FALSE(s.Pris(10));
    BufferAudio* mol = s.GetAdrOutput(SortiesMoteur::kTypeMolette, 5);
    EXPECT_EQ(mol, s.GetAdrOutput(SortiesMoteur::kTypeMolette, 9)) << "one buffer for every voice";
    EXPECT_EQ(mol->sourceCommune, 1);
    EXPECT_EQ(mol->lente, 1);
    EXPECT_EQ(s.Buffer(SortiesMoteur::kTypeExterneGauche, 0)->lente, 0);
    BufferAudio* t = s.Buffer(SortiesMoteur::kTypeTransport1, 0);
    EXPECT_EQ(t->typeFlux, kFluxTrigger);
    EXPECT_EQ(t->sourceCommune, 1);
    EXPECT_EQ(s.Buffer(SortiesMoteur::kTypeGate, 3)->sourceCommune, 0);
    EXPECT_NE(s.Buffer(SortiesMoteur::kTypeVelocite, 3), s.Buffer(SortiesMoteur::kTypeVelocite, 4));
    // The wheel was requested twice above. After one release it is still taken, and after two more
    // it is free.
    s.LibereAdrOutput(SortiesMoteur::kTypeMolette, 0);
    EXPECT_TRUE(s.Pris(SortiesMoteur::kTypeMolette));
    s.LibereAdrOutput(SortiesMoteur::kTypeMolette, 0);
    s.LibereAdrOutput(SortiesMoteur::kTypeMolette, 0);
    EXPECT_FALSE(s.Pris(SortiesMoteur::kTypeMolette));
    s.Fin();
    // Fin is called twice to show that repeated teardown is accepted.
    s.Fin();
}
