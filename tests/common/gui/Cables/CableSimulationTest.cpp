#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "Cable.h"
#include "CableSetView.h"
#include "ContexteTrace.h"
#include "Physics.h"

using VSTGUI::CColor;
using VSTGUI::CRect;

namespace
{
const CRect kTout(0, 0, 1016, 1400);
} // namespace

TEST(Cable, StepsFollowTheClockBetweenOneAndAHundred)
{
    struct Cas
    {
        std::int64_t depart, ecart;
        int pas;
    };
    // Starts beyond 2^31 ms (24.8 days) must not wrap the elapsed time.
    const std::int64_t loin = 3'000'000'000LL;
    const Cas cas[] = {{1000, 3, 1},           {1000, 0, 1},      {1000, 25, 2},      {1000, 5000, 100},
                       {1000, 3'600'000, 100}, {loin, 3, 1},      {loin, 990, 99},    {loin, 5000, 100}};
    for (const Cas& c : cas)
    {
        Physics ph;
        Cable cable(100, 100, 300, 100, &ph, nullptr);
        cable.idle(c.depart);
        EXPECT_EQ(cable.idle(c.depart + c.ecart), c.pas) << c.depart << " + " << c.ecart;
    }
}

TEST(CableNode, TheFingerPushesAwayFallingToNothingAtItsSize)
{
    struct Cas
    {
        double doigtX, doigtY;
        bool immunise;
        double forceX, forceY;
    };
    // A lone node at (100, 100), at rest: gravity alone weighs 1 (100 x 0.01).
    const Cas cas[] = {
        {100, 90, false, 0, 1 + 24},   // 10 px above: (1 - 10/50) x 30 downwards
        {110, 100, false, -24, 1},     // 10 px to the right: pushed left
        {100, 90, true, 0, 1},         // a cable being dragged is not pushed
        {100, 50, false, 0, 1},        // 50 px: nothing
        {100, 100, false, 0, 1},       // right on top: no direction, nothing
        {125, 100, false, -15, 1},     // half the size: half the strength
    };
    for (const Cas& c : cas)
    {
        Physics ph;
        ph.fingerX = c.doigtX;
        ph.fingerY = c.doigtY;
        CableNode n(100, 100, 25, ph.mass, nullptr);
        n.updateVelocity(ph, c.immunise);
        EXPECT_NEAR(n.lastForceX, c.forceX, 1e-9) << c.doigtX << "," << c.doigtY;
        EXPECT_NEAR(n.lastForceY, c.forceY, 1e-9) << c.doigtX << "," << c.doigtY;
    }
    Physics ph;
    ph.fingerX = 100;
    ph.fingerY = 90;
    ph.fingerActive = false;
    CableNode n(100, 100, 25, ph.mass, nullptr);
    n.updateVelocity(ph, false);
    EXPECT_NEAR(n.lastForceY, 1, 1e-9) << "finger switched off";
}

TEST(CableSetView, ALevelCableComesToRestAndStaysUnchanged)
{
    for (double k : {2.5, 10.0, 20.0})
    {
        CableSetView set;
        set.setCableTension(k);
        Cable* c = set.addCable(100, 100, 300, 100, nullptr);
        c->setFlavor(Cable::kFlavorOther);
        ContexteTrace ctx;
        std::int64_t t = 1000;
        set.idle(t);
        std::int64_t derniereChange = t;
        // Idles every 30 ms for 20 simulated seconds, drawing when asked.
        for (; t < 21000; t += 30)
        {
            set.idle(t);
            if (!set.hasChanged())
                continue;
            derniereChange = t;
            set.draw(&ctx, 500, 300, 0.001, kTout);
        }
        EXPECT_LE(derniereChange - 1000, 10000) << "strength " << k << ": still moving 10 s on";
        for (int i = 0; i < Cable::kNodeCount; ++i)
        {
            const double attendu = 100 + i * (39 - i) / (2 * k);
            EXPECT_NEAR(c->node(i).y, attendu, 0.05) << "strength " << k << " node " << i;
            EXPECT_NEAR(c->node(i).x, 100 + 200.0 * i / 39, 0.05) << "strength " << k << " node " << i;
            EXPECT_NEAR(c->node(i).y, c->node(39 - i).y, 1e-6) << "symmetric";
        }
    }
}

// At rest, a cable lies where its ends put it whatever the clock, the
// pointer or its history: made, swung or moved, it settles at the first
// idle and holds still until touched again.
TEST(Cable, AtRestItSettlesAtOnceWhateverTheClockAndThePointer)
{
    struct Cas
    {
        std::int64_t depart, ecart;
        double doigtX, doigtY;
        bool balance; // swung before resting
    };
    const Cas cas[] = {{1000, 3, -40, -40, false}, {5000, 5000, 200, 105, false}, {1000, 30, 150, 110, true}};
    std::vector<double> attendus;
    for (const Cas& c : cas)
    {
        Physics ph;
        ph.atRest = true;
        ph.fingerX = c.doigtX;
        ph.fingerY = c.doigtY;
        Cable cable(100, 100, 300, 100, &ph, nullptr);
        if (c.balance)
        {
            cable.idle(c.depart);
            cable.move(30, -20);
        }
        EXPECT_EQ(cable.idle(c.depart), Cable::kStepsToRest);
        EXPECT_EQ(cable.idle(c.depart + c.ecart), 0) << "still moving";
        std::vector<double> ys;
        for (int i = 0; i < Cable::kNodeCount; ++i)
            ys.push_back(cable.node(i).y);
        if (attendus.empty())
            attendus = ys;
        for (int i = 0; i < Cable::kNodeCount; ++i)
            EXPECT_NEAR(ys[static_cast<size_t>(i)], attendus[static_cast<size_t>(i)], 0.05) << "node " << i;
        // Its hanging shape: as deep in the middle as a level cable at rest.
        EXPECT_NEAR(ys[19], 100 + 19 * 20 / (2 * ph.springStrength), 0.05);
        cable.setEndPos(320, 120);
        EXPECT_EQ(cable.idle(c.depart + 2 * c.ecart), Cable::kStepsToRest) << "a moved end settles again";
    }
}

namespace
{
// Idles every 30 ms from t until the cable falls asleep; answers the time,
// or -1 when it still moves 30 simulated seconds on.
std::int64_t JusquAuSommeil(Cable& cable, std::int64_t t)
{
    for (const std::int64_t fin = t + 30000; t < fin; t += 30)
    {
        cable.idle(t);
        if (cable.isAsleep())
            return t;
    }
    return -1;
}
} // namespace

// A cable that has come to rest is not stepped any more, so an idle editor
// costs nothing for its cables; whatever could move it wakes it.
TEST(Cable, AStillCableSleepsUntilAnEndASettingOrThePointerMoves)
{
    struct Cas
    {
        const char* quoi;
        void (*reveille)(Cable&, Physics&);
        bool deplace; // nodes moved at once
        bool bouge;   // it comes to rest in another shape
    };
    const Cas cas[] = {
        {"end dragged", [](Cable& c, Physics&) { c.setEndPos(320, 120); }, true, true},
        {"start moved", [](Cable& c, Physics&) { c.setStartPos(100, 90); }, true, true},
        {"window moved", [](Cable& c, Physics&) { c.move(30, -20); }, true, false},
        {"tension", [](Cable&, Physics& ph) { ph.springStrength = 5.0; }, false, true},
        {"pointer on it", [](Cable& c, Physics& ph) { ph.fingerX = c.node(19).x; ph.fingerY = c.node(19).y - 10; }, false, true},
        {"pointer far away", [](Cable&, Physics& ph) { ph.fingerX = 600; ph.fingerY = 600; }, false, false},
        {"dragged cable", [](Cable& c, Physics&) { c.setFingerImmunity(true); }, false, false},
    };
    for (const Cas& c : cas)
    {
        Physics ph;
        Cable cable(100, 100, 300, 100, &ph, nullptr);
        std::int64_t t = JusquAuSommeil(cable, 1000);
        ASSERT_GE(t, 0) << "never still";
        // Asleep within a hundredth of a pixel of the hanging shape.
        for (int i = 0; i < Cable::kNodeCount; ++i)
            EXPECT_NEAR(cable.node(i).y, 100 + i * (39 - i) / (2 * ph.springStrength), 0.01) << "node " << i;
        t += 30;
        EXPECT_EQ(cable.idle(t), 0) << c.quoi << ": stepped while still";
        ContexteTrace ctx;
        cable.draw(&ctx);
        EXPECT_FALSE(cable.hasChanged());
        const double milieu = cable.node(19).y;
        c.reveille(cable, ph);
        t += 30;
        EXPECT_EQ(cable.hasChanged(), c.deplace) << c.quoi << ": drawn again or not";
        EXPECT_GT(cable.idle(t), 0) << c.quoi << ": not woken";
        EXPECT_GE(JusquAuSommeil(cable, t + 30), 0) << c.quoi << ": never still again";
        EXPECT_EQ(std::abs(cable.node(19).y - milieu) > 0.01, c.bouge) << c.quoi;
    }
}

TEST(CableStyle, ANodeHasMovedFromThreeQuartersOfAPixel)
{
    Physics ph;
    Cable c(100, 100, 300, 100, &ph, nullptr);
    ContexteTrace ctx;
    c.draw(&ctx);
    struct Cas
    {
        double dx, dy;
        bool change;
    };
    // Drawn points are rounded positions: a node resting half way between
    // two pixels must not count as moving.
    const Cas cas[] = {{0, 0, false}, {0.5, 0, false}, {0, -0.74, false}, {0, 0.75, true}, {-0.8, 0, true}};
    const double x0 = c.node(7).x, y0 = c.node(7).y;
    for (const Cas& k : cas)
    {
        c.node(7).x = x0 + k.dx;
        c.node(7).y = y0 + k.dy;
        EXPECT_EQ(c.hasChanged(), k.change) << k.dx << "," << k.dy;
    }
}

TEST(CableStyle, ShadesFromAWideDarkStrokeToAThinBrightOne)
{
    struct Cas
    {
        int flavor;
        CColor s64, s192, reflet;
    };
    const Cas cas[] = {{Cable::kFlavorOscillator, {94, 79, 71, 255}, {202, 155, 131, 255}, {255, 223, 207, 255}},
                       {Cable::kFlavorOther, {87, 87, 87, 255}, {179, 179, 179, 255}, {239, 239, 239, 255}}};
    for (const Cas& k : cas)
    {
        Physics ph;
        ph.renderingQuality = false;
        Cable c(10, 10, 200, 10, &ph, nullptr);
        c.setFlavor(k.flavor);
        EXPECT_EQ(c.style().shade(64), k.s64) << k.flavor;
        EXPECT_EQ(c.style().shade(192), k.s192) << k.flavor;
        EXPECT_EQ(c.style().shade(0), (CColor{40, 40, 40, 255}));
        EXPECT_EQ(c.style().highlight(), k.reflet) << k.flavor;

        for (bool choisi : {false, true})
        {
            c.setSelected(choisi);
            ContexteTrace ctx;
            c.draw(&ctx);
            const int indices[] = {64, 106, 149, 192, 234};
            ASSERT_EQ(ctx.traits.size(), 5u);
            for (int j = 0; j < 5; ++j)
            {
                const auto& t = ctx.traits[static_cast<size_t>(j)];
                EXPECT_TRUE(t.polyligne);
                EXPECT_EQ(t.points, Cable::kNodeCount);
                EXPECT_EQ(t.largeur, 5 - j);
                const CColor attendu = choisi && j == 4 ? k.reflet : c.style().shade(indices[j]);
                EXPECT_EQ(t.couleur, attendu) << "pass " << j << (choisi ? " selected" : "");
            }
        }
    }
}

TEST(CableStyle, WithQualityTheInnerStrokeIsBrightestInTheMiddle)
{
    Physics ph;
    Cable c(10, 10, 200, 10, &ph, nullptr);
    c.setFlavor(Cable::kFlavorFilter);
    ContexteTrace ctx;
    c.draw(&ctx);
    ASSERT_EQ(ctx.traits.size(), 4u + 39u);
    for (int k = 0; k < 39; ++k)
    {
        const auto& t = ctx.traits[static_cast<size_t>(4 + k)];
        EXPECT_FALSE(t.polyligne);
        EXPECT_EQ(t.largeur, 1);
        const int d = std::min(255, static_cast<int>(std::sin(k * 3.14159265 / 38) * 64 + 64 + 128));
        EXPECT_EQ(t.couleur, c.style().shade(d)) << "segment " << k;
    }
    EXPECT_EQ(ctx.traits[4].couleur, c.style().shade(192)) << "dark at the jack";
    EXPECT_EQ(ctx.traits[4 + 19].couleur, c.style().shade(255)) << "the colour itself in the middle";
}

TEST(CableSetView, SteppingAllocatesNothing)
{
    CableSetView set;
    for (int i = 0; i < 20; ++i)
        set.addCable(10, 10 * i, 400, 10 * i + 30, nullptr);
    set.idle(1000);
    dsptest::CompteurAllocations compteur;
    for (std::int64_t t = 1030; t < 3000; t += 30)
        set.idle(t);
    EXPECT_EQ(compteur.Compte(), 0u);
}
