/*
 * Checks that unionRect skips empty rectangles and that the millisecond clock can be set by tests
 * and otherwise never goes back.
 */
#include <gtest/gtest.h>

#include "GuiUtilities.h"

using VSTGUI::CRect;

TEST(GuiUtilities, UnionRectIgnoresEmptyRectangles)
{
    struct Cas
    {
        CRect a, b, attendu;
    };
    const Cas cas[] = {
        {CRect(-1, -1, -1, -1), CRect(5, 5, 10, 10), CRect(5, 5, 10, 10)},
        {CRect(5, 5, 10, 10), CRect(-1, -1, -1, -1), CRect(5, 5, 10, 10)},
        {CRect(5, 5, 10, 10), CRect(0, 8, 6, 20), CRect(0, 5, 10, 20)},
        {CRect(5, 5, 10, 10), CRect(20, 20, 20, 30), CRect(5, 5, 10, 10)},
    };
    for (const Cas& c : cas)
    {
        CRect a = c.a;
        unionRect(a, c.b);
        EXPECT_EQ(a, c.attendu);
    }
}

TEST(GuiUtilities, ClockIsSettableByTestsAndOtherwiseSteady)
{
    // Five billion is beyond 32 bits. -1 then hands the clock back to the real time source.
    setTimeMillisForTests(5'000'000'000LL);
    EXPECT_EQ(getTimeMillis(), 5'000'000'000LL) << "64-bit milliseconds";
    setTimeMillisForTests(-1);
    const auto a = getTimeMillis();
    EXPECT_GE(getTimeMillis(), a);
}
