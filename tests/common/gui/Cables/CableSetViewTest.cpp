/*
 * Tests CableSetView, the set that adds, finds, filters, depth-sorts and draws cables. Each test
 * builds a fresh set, adds cables by their end points, then checks lookups, removal after a check,
 * the display filter, the change range and the timed sort passes. A draw through ContexteTrace
 * fixes the points a cable was last drawn at, so several tests draw before asserting on hits,
 * change ranges or depth order.
 */
#include <gtest/gtest.h>

#include <utility>

#include "Cable.h"
#include "CableSetView.h"
#include "ContexteTrace.h"

using VSTGUI::CRect;

namespace
{
// The panel passed to draw and getChangeRange; a change range covering everything is expected to
// equal it exactly.
const CRect kPanneau(0, 0, 1016, 1400);

// A cable per row, from (100, 100 + 20 i) to (490, 100 + 20 i).
Cable* AjouteRangee(CableSetView& set, int i, int flavor = Cable::kFlavorOther)
{
    Cable* c = set.addCable(100, 100 + 20 * i, 490, 100 + 20 * i, nullptr);
    // addCable answers nullptr once the set is full, so the flavor is set only on a cable that was
    // added.
    if (c != nullptr)
        c->setFlavor(flavor);
    return c;
}

// Two cables that cross near their first ends, where their first segments
// overlap at the same depth, drawn once so that each sees the other.
std::pair<Cable*, Cable*> Croisees(CableSetView& set)
{
    Cable* a = set.addCable(100, 100, 300, 300, nullptr);
    Cable* b = set.addCable(100, 120, 400, 120, nullptr);
    a->setFlavor(Cable::kFlavorOther);
    b->setFlavor(Cable::kFlavorOther);
    ContexteTrace ctx;
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    return {a, b};
}
} // namespace

TEST(CableSetView, AddCableFindsTheCableBetweenTheSamePointsEitherWayRound)
{
    CableSetView set;
    Cable* a = set.addCable(10, 20, 300, 40, nullptr);
    // Either end order finds the same cable, but a one-pixel difference in one end makes a second
    // one, hence the count of 2.
    EXPECT_EQ(set.addCable(10, 20, 300, 40, nullptr), a);
    EXPECT_EQ(set.addCable(300, 40, 10, 20, nullptr), a);
    EXPECT_NE(set.addCable(10, 20, 300, 41, nullptr), a);
    EXPECT_EQ(set.getCount(), 2);
}

TEST(CableSetView, ACheckRemovesEveryUnconfirmedCableAndTheirSelection)
{
    CableSetView set;
    Cable* garde[2];
    for (int i = 0; i < 5; ++i)
        AjouteRangee(set, i);
    set.setSelectedCable(set.getCable(2));
    // Between startCableCheck and endCableCheck, adding an existing cable again confirms it; rows
    // 1, 2 and 3, left unconfirmed, go at endCableCheck, the selected row 2 with them.
    set.startCableCheck();
    garde[0] = AjouteRangee(set, 0);
    garde[1] = AjouteRangee(set, 4);
    set.endCableCheck();
    ASSERT_EQ(set.getCount(), 2) << "three consecutive cables go at once";
    EXPECT_EQ(set.getCable(0), garde[0]);
    EXPECT_EQ(set.getCable(1), garde[1]);
    EXPECT_EQ(set.getSelectedCable(), nullptr) << "no pointer to the deleted selected cable is kept";
    EXPECT_TRUE(set.hasChanged());
    // Solo with the selection cleared hides every cable, so nothing is found even on the kept row
    // at y = 100.
    set.getDisplayFilter()->setSolo(true);
    EXPECT_EQ(set.getCableAt(300, 100), nullptr);
}

TEST(CableSetView, AFullSetAddsNoMoreButStillFindsItsCables)
{
    CableSetView set;
    // Each cable gets its own y, so no two share their end points and every add makes a new cable.
    for (int i = 0; i < CableSetView::kMaxCables; ++i)
        ASSERT_NE(set.addCable(0, i, 100, i, nullptr), nullptr) << i;
    EXPECT_EQ(set.addCable(0, 9999, 100, 9999, nullptr), nullptr);
    // A full set still matches an existing pair given in reverse order, here cable 7.
    EXPECT_EQ(set.addCable(100, 7, 0, 7, nullptr), set.getCable(7));
    EXPECT_EQ(set.getCount(), CableSetView::kMaxCables);
}

TEST(CableSetView, CrossingCablesOfEqualDepthSwapAtEverySortPass)
{
    CableSetView set;
    const auto [a, b] = Croisees(set);
    EXPECT_TRUE(a->isInFrontOf(b));
    EXPECT_TRUE(b->isInFrontOf(a));
    std::int64_t t = 1000;
    // Idles 501 ms apart at 1000, 1501, 2002 and 2503 each run a pass that swaps the two
    // equal-depth cables, so b is first after odd passes.
    for (int passe = 1; passe <= 4; ++passe, t += 501)
    {
        set.idle(t);
        EXPECT_EQ(set.getCable(0), passe % 2 == 1 ? b : a) << "pass " << passe;
    }
    // 3003 is exactly 500 ms after the pass at 2503, so no pass runs and a stays first.
    set.idle(t - 1);
    EXPECT_EQ(set.getCable(0), a) << "no pass within 500 ms of the last";
}

// Cables held at rest keep their depth order, as they keep their shape:
// crossing cables of equal depth that swap at every pass otherwise stay put.
TEST(CableSetView, CablesHeldAtRestKeepTheirDepthOrder)
{
    for (const bool auRepos : {false, true})
    {
        CableSetView set;
        set.physics().atRest = auRepos;
        const auto [a, b] = Croisees(set);
        set.idle(1000);
        // Held at rest, the idle at 1000 leaves a first; without it the pass swaps the pair and b
        // leads.
        EXPECT_EQ(set.getCable(0), auRepos ? a : b) << "at rest " << auRepos;
    }
}

// A part of the picture repainted on its own shows the cables as the rest of
// the picture does, and leaves what changed since to be shown everywhere.
TEST(CableSetView, ARedrawShowsTheLastDrawnCablesAndKeepsWhatChanged)
{
    CableSetView set;
    Cable* c = AjouteRangee(set, 0);
    ContexteTrace ctx(600, 300);
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    const std::vector<VSTGUI::CPoint> dessines = c->style().points();
    c->node(20).y += 30;
    Cable* nouveau = AjouteRangee(set, 5);
    // Repainting a 200 x 200 part uses the last drawn points even though node 20 moved 30 px and a
    // cable was added, and leaves hasChanged set.
    set.redraw(&ctx, CRect(0, 0, 200, 200));
    EXPECT_EQ(c->style().points(), dessines) << "drawn where it was";
    EXPECT_TRUE(set.hasChanged());
    CRect zone;
    set.getChangeRange(zone, kPanneau);
    EXPECT_EQ(zone, kPanneau) << "the new cable still to show";
    // Only a full draw takes the new points and clears the change.
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    EXPECT_FALSE(set.hasChanged());
    EXPECT_NE(c->style().points(), dessines);
    // Row 5 starts at (100, 100 + 20 x 5), that is (100, 200).
    EXPECT_EQ(nouveau->style().points().front(), VSTGUI::CPoint(100, 200));
}

TEST(CableSetView, ClicksOnTheEndSegmentsGoToTheJacks)
{
    CableSetView set;
    Cable* c = AjouteRangee(set, 0); // nodes 10 px apart on y = 100
    ContexteTrace ctx(600, 300);
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    struct Cas
    {
        int x, y;
        bool touche;
    };
    // Across the line, y = 103 hits while 104 and 96 miss; along it, 6 px from either end (106,
    // 484) hits while 2 px from the ends (102, 488) finds no cable, leaving the click to the jack.
    const Cas cas[] = {{300, 100, true}, {300, 103, true}, {300, 104, false}, {300, 96, false},
                       {106, 100, true}, {102, 100, false}, {484, 100, true}, {488, 100, false}};
    for (const Cas& k : cas)
        EXPECT_EQ(set.getCableAt(k.x, k.y), k.touche ? c : nullptr) << k.x << "," << k.y;
}

TEST(CableSetView, TheFilterHidesByFlavorSoloOrNothing)
{
    struct Cas
    {
        int flavor, masque;
        bool tout, solo, choisi, cache;
    };
    // Flavor n is hidden by mask bit 1 << (n - 1): flavor 3 by 4, but flavor 5 not by 15. Flavors
    // 0 and 6 are hidden even with mask 0. setAll overrides the mask but not solo, and solo hides
    // everything except the selected cable.
    const Cas cas[] = {
        {1, 0, false, false, false, false}, {1, 1, false, false, false, true},  {2, 2, false, false, false, true},
        {3, 4, false, false, false, true},  {4, 8, false, false, false, true},  {5, 16, false, false, false, true},
        {5, 15, false, false, false, false}, {0, 0, false, false, false, true}, {6, 0, false, false, false, true},
        {1, 1, true, false, false, false},  {0, 0, true, false, false, false},  {1, 0, false, true, false, true},
        {1, 0, true, true, false, true},    {1, 1, false, true, true, false},
    };
    for (const Cas& k : cas)
    {
        CableSetView set;
        Cable* c = set.addCable(0, 0, 100, 0, nullptr);
        c->setFlavor(k.flavor);
        CableDisplayFilter* f = set.getDisplayFilter();
        f->maskColor(k.masque);
        f->setAll(k.tout);
        f->setSolo(k.solo);
        set.setSelectedCable(k.choisi ? c : nullptr);
        EXPECT_EQ(f->isFiltered(c), k.cache) << k.flavor << " mask " << k.masque << " all " << k.tout << " solo "
                                             << k.solo << " selected " << k.choisi;
    }
}

TEST(CableSetView, TheChangeRangeIsThePanelAfterAChangeElseTheMovedCables)
{
    CableSetView set;
    Cable* a = AjouteRangee(set, 0);
    AjouteRangee(set, 5);
    CRect r;
    set.getChangeRange(r, kPanneau);
    EXPECT_EQ(r, kPanneau) << "new cables: the whole panel, its last columns included";

    ContexteTrace ctx(600, 300);
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    EXPECT_FALSE(set.hasChanged());
    set.getChangeRange(r, kPanneau);
    EXPECT_TRUE(r.isEmpty());

    a->node(20).y += 30;
    EXPECT_TRUE(set.hasChanged());
    set.getChangeRange(r, kPanneau);
    // Row 0 was drawn from (100, 100) to (490, 100); grown by 5, that gives (95, 95, 495, 105),
    // not where node 20 now lies.
    EXPECT_EQ(r, CRect(95, 95, 495, 105)) << "where the moved cable was drawn last, grown by 5";

    // The white mask hides row 0's default flavor, and the next draw records it as hidden.
    set.getDisplayFilter()->maskColor(CableDisplayFilter::kMaskWhite);
    set.draw(&ctx, 500, 300, 0.0, kPanneau);
    a->node(20).y += 30;
    EXPECT_FALSE(set.hasChanged()) << "a hidden cable's motion changes no picture";
}

TEST(CableSetView, MovingTheCablesSwingsTheInnerNodesMostInTheMiddle)
{
    CableSetView set;
    Cable* c = AjouteRangee(set, 0);
    double avant[Cable::kNodeCount];
    for (int i = 0; i < Cable::kNodeCount; ++i)
        avant[i] = c->node(i).x;
    set.moveCables(-10, 0);
    for (int i = 0; i < Cable::kNodeCount; ++i)
    {
        // End nodes 0 and 39 stay with the jacks. An inner node i moves by 1 - ((i - 20) / 39.5)^2
        // of the offset, so node 20 moves the full -10 and node 1 about -7.7.
        const double f = (i == 0 || i == 39) ? 0.0 : 1.0 - ((i - 20) / 39.5) * ((i - 20) / 39.5);
        EXPECT_NEAR(c->node(i).x - avant[i], -10 * f, 1e-9) << i;
    }
}
