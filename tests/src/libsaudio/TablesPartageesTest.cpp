/*
 * Builds the shared tables once for the whole suite and checks anchor entries of each. It then
 * reads the power tables through LitTablePuissance against pow, with clamping at both ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TablesPartagees.h"

class TablesPartageesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { tables.Construit(); }
    static TablesPartagees tables;
};
// The static member needs this definition; SetUpTestSuite fills it before the first test.
TablesPartagees TablesPartageesTest::tables;

TEST_F(TablesPartageesTest, FixedPointsOfEveryTable)
{
    const auto sinus = tables.Sinus();
    // Entry 8192 repeats entry 0, and a quarter of that span, 2048, is the peak.
    EXPECT_EQ(sinus.adr[8192], sinus.adr[0]);
    EXPECT_FLOAT_EQ(sinus.adr[2048], 1.0f);
    // 508 is unity and the entry 12 higher is an octave, so there is one entry per semitone.
    EXPECT_EQ(tables.DemiTons()[508], 1.0f);
    EXPECT_FLOAT_EQ(tables.DemiTons()[520], 2.0f);
    EXPECT_FLOAT_EQ(tables.Velocite()[0], 1.0f / 127.0f);
    EXPECT_EQ(tables.Velocite()[126], 1.0f);
    EXPECT_EQ(tables.Quartes25()[12], 1.0f);
    EXPECT_FLOAT_EQ(tables.Quartes25()[13], 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(tables.Quartes25()[0], 1.0f / 64.0f);
    EXPECT_FLOAT_EQ(tables.Quartes25()[24], 64.0f);
    EXPECT_FLOAT_EQ(tables.DemiTons25()[0], 0.5f);
    EXPECT_FLOAT_EQ(tables.DemiTons25()[24], 2.0f);
    EXPECT_FLOAT_EQ(tables.Bend48()[11], 2.0f);
    EXPECT_EQ(tables.Tangente().adr[0], 0.0f);
    EXPECT_NEAR(tables.Tangente().adr[4096], 1.0f, 1e-6);
}

TEST_F(TablesPartageesTest, PowerTablesMatchTheirFormulaAndClamp)
{
    struct Cas
    {
        DescripteurTable table;
        double base;
    };
    const Cas cas[] = {{tables.Puissance512(), 512}, {tables.Puissance8(), 8}, {tables.Puissance64(), 64},
                       {tables.Puissance10(), 10},   {tables.Puissance16(), 16}};
    for (const Cas& c : cas)
    {
        for (float x : {-2.5f, -1.0f, 0.0f, 0.25f, 1.7f})
            EXPECT_NEAR(LitTablePuissance(c.table, x) / std::pow(c.base, x), 1.0, 1e-4) << c.base << " " << x;
        // Beyond the range the read clamps to the first or last of 8192 entries, and NaN reads the
        // first.
        EXPECT_EQ(LitTablePuissance(c.table, -10.0f), c.table.adr[0]);
        EXPECT_EQ(LitTablePuissance(c.table, 10.0f), c.table.adr[8191]);
        EXPECT_EQ(LitTablePuissance(c.table, std::numeric_limits<float>::quiet_NaN()), c.table.adr[0]);
    }
}
