/*
 * Tests keyboard tracking over the shared semitone table. Regle writes zone 1's limit, pivot,
 * slope and quantise flag. MajSuivitClavier takes a key and returns the tracking value, and
 * AppliqueSuiviClavier then scales a frequency by the factor that update left, so each apply
 * follows its update. Trigger ranges are read from zones 2 and 3 with no update.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SuiviClavier.h"
#include "TablesPartagees.h"

namespace
{
class SuiviClavierTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table = TablesPartagees::ConstruitDemiTons();
        // Init receives only the table's address and size, so the table lives in a fixture member
        // for as long as the tracker.
        suivi.Init(table.data(), static_cast<long>(table.size()));
    }
    void Regle(long seuil, long pivot, float pente, long quantise = 0)
    {
        ZoneSuivi& z = suivi.Zone(1);
        z.seuil = seuil;
        z.pivot = pivot;
        z.pente = pente;
        z.quantise = quantise;
    }
    std::vector<float> table;
    SuiviClavier suivi;
};
}  // namespace

// Each case is counted from the pivot. With slope 1, key 72 is 12 semitones up, factor 2. Key 21
// with limit 48 counts as 48, so 12 down, factor 0.5. Limit 127 makes key 40 count as 127, so 67
// up. The two index arguments come in opposite orders in the two calls, hence (3, 1) against (1,
// 3).
TEST_F(SuiviClavierTest, PositionsFactorsAndValues)
{
    const struct
    {
        long seuil, pivot;
        float pente, key;
        double facteur, valeur;
    } cas[] = {
        {0, 60, 0.0f, 90.0f, 1.0, 0.0},                         // slope 0: factor 1, value 0
        {0, 60, 1.0f, 72.0f, 2.0, 0.2},                          // an octave up
        {0, 60, 1.0f, 48.0f, 0.5, -0.2},
        {48, 60, 1.0f, 21.0f, 0.5, -0.2},                        // keys below the limit act as the limit
        {0, 60, 4.0f, 120.0f, std::pow(2.0, 240.0 / 12), 1.0},   // value limited to 1
        {0, 60, 4.0f, 30.0f, std::pow(2.0, -120.0 / 12), -1.0},
        {0, 0, 2.0f, 100.0f, std::pow(2.0, 200.0 / 12), 1.0},    // pivot 0
        {127, 60, 1.0f, 40.0f, std::pow(2.0, 67.0 / 12), 1.0},   // the limit after Init
    };
    for (const auto& c : cas)
    {
        Regle(c.seuil, c.pivot, c.pente);
        EXPECT_NEAR(suivi.MajSuivitClavier(c.key, 3, 1), c.valeur, 1e-6) << c.key;
        EXPECT_NEAR(suivi.AppliqueSuiviClavier(1.0f, 1, 3) / c.facteur, 1.0, 1e-5) << c.key;
    }
    Regle(0, 60, 4.0f);
    suivi.MajSuivitClavier(120.0f, 0, 1);
    // The stored position is 508 plus slope times semitones from the pivot: 508 + 4·60 = 748, and
    // 508 + 4·(30 − 60) = 388.
    EXPECT_EQ(suivi.Position(1, 0), 748.0f);
    suivi.MajSuivitClavier(30.0f, 0, 1);
    EXPECT_EQ(suivi.Position(1, 0), 388.0f);
    EXPECT_FLOAT_EQ(suivi.AppliqueSuiviClavier(261.62f, 0, 0), 261.62f) << "source 0 never follows";
    // Zone 5 was never set by Regle and yields 0.
    EXPECT_EQ(suivi.MajSuivitClavier(70.0f, 0, 5), 0.0f);
}

TEST_F(SuiviClavierTest, GlidedKeyInterpolatesUnlessQuantised)
{
    Regle(0, 60, 1.0f);
    suivi.MajSuivitClavier(60.5f, 0, 1);
    // Key 60.5 lies halfway between two semitone entries, so the factor is their mean; with
    // quantise set, the same key gives exactly the pivot's factor 1.
    EXPECT_NEAR(suivi.AppliqueSuiviClavier(1.0f, 1, 0), (1.0 + std::pow(2.0, 1.0 / 12)) / 2, 1e-6);
    Regle(0, 60, 1.0f, 1);
    suivi.MajSuivitClavier(60.5f, 0, 1);
    EXPECT_EQ(suivi.AppliqueSuiviClavier(1.0f, 1, 0), 1.0f);
}

// Bounds are inclusive. A low bound above the high one selects the wrapped range, so 21 to 99 fall
// outside it.
TEST_F(SuiviClavierTest, TriggerRangesIncludingWrap)
{
    ZoneSuivi& z = suivi.Zone(2);
    z.triggBas = 36;
    z.triggHaut = 48;
    EXPECT_TRUE(suivi.DansPlageTrigger(36, 2));
    EXPECT_TRUE(suivi.DansPlageTrigger(48, 2));
    EXPECT_FALSE(suivi.DansPlageTrigger(35, 2));
    EXPECT_FALSE(suivi.DansPlageTrigger(49, 2));
    z.triggBas = 100;
    z.triggHaut = 20;
    EXPECT_TRUE(suivi.DansPlageTrigger(100, 2));
    EXPECT_TRUE(suivi.DansPlageTrigger(127, 2));
    EXPECT_FALSE(suivi.DansPlageTrigger(21, 2));
    EXPECT_FALSE(suivi.DansPlageTrigger(99, 2));
    EXPECT_TRUE(suivi.DansPlageTrigger(64, 3)) << "default range is 64..64";
    EXPECT_FALSE(suivi.DansPlageTrigger(65, 3));
}
