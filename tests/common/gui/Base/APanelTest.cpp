/*
 * Checks APanel's event routing, hit testing, focus, incremental repainting through update,
 * repainting after removal, and the rules for showing AWindow objects. Children are WidgetTemoin
 * instances that write each event they receive into a shared journal with local coordinates and
 * count their paints. ArbrePanneaux builds two overlapping children. Stabilise runs update until
 * the panel reports that nothing is out of date, so later paint counts start from a settled tree.
 */
#include <gtest/gtest.h>

#include "CButtonState.h"
#include "CRecordingDrawContext.h"
#include "WidgetTemoin.h"

using Journal = std::vector<std::string>;
using VSTGUI::CRect;

namespace
{
// Two overlapping children: A (added first) at (10, 10) 40 x 40, B over it
// at (30, 30) 40 x 40, in a 200 x 100 panel.
struct ArbrePanneaux
{
    Journal j;
    PanneauFond panneau;
    WidgetTemoin a{"A", j};
    WidgetTemoin b{"B", j};

    // This constructor initializer replaces b's default member initializer, so bRepond decides
    // whether B takes presses.
    explicit ArbrePanneaux(bool bRepond = true) : b("B", j, bRepond)
    {
        panneau.setBounds(0, 0, 200, 100);
        a.setBounds(10, 10, 40, 40);
        b.setBounds(30, 30, 40, 40);
        panneau.addComponent(&a);
        panneau.addComponent(&b);
    }
};

// Updates until nothing is out of date: a full panel paint leaves its
// children marked, so they paint once more on the next update.
void Stabilise(APanel& p, VSTGUI::CDrawContext& ctx)
{
    // Three passes are enough, because a full panel paint leaves the children to paint once more.
    // The assertion catches a tree that never settles.
    for (int i = 0; i < 3 && !p.isUpToDate(); ++i)
    {
        // The empty (-1, -1, -1, -1) rectangle is the starting point that update widens to cover
        // what it painted.
        CRect change(-1, -1, -1, -1);
        p.update(&ctx, 0, 0, change);
    }
    ASSERT_TRUE(p.isUpToDate());
}
} // namespace

TEST(APanel, EventsGoToTheLastAddedChildUnderThePoint)
{
    struct Cas
    {
        const char* nom;
        bool bRepond;
        bool bVisible;
        Journal attendu;
        bool pris;
    };
    // (35, 35) is local (5, 5) in B and (25, 25) in A. When B refuses the press, A receives focus
    // before B is told it lost focus, and only then does A get the press.
    const Cas cas[] = {
        {"overlap: last added gets the press", true, true, {"B focus", "B press 5,5"}, true},
        {"false press falls through after focus moved",
         false,
         true,
         {"B focus", "B press 5,5", "A focus", "B unfocus", "A press 25,25"},
         true},
        {"invisible child gets no press", true, false, {"A focus", "A press 25,25"}, true},
    };
    for (const Cas& c : cas)
    {
        ArbrePanneaux t(c.bRepond);
        t.b.setVisible(c.bVisible);
        EXPECT_EQ(t.panneau.mousePressed(35, 35, VSTGUI::kLButton), c.pris) << c.nom;
        EXPECT_EQ(t.j, c.attendu) << c.nom;
    }
}

TEST(APanel, InvisibleChildStillGetsMovesAndWheel)
{
    ArbrePanneaux t;
    t.b.setVisible(false);
    // Moves and wheel events ignore visibility. The wheel also gives focus to B and makes it the
    // hovered child.
    EXPECT_TRUE(t.panneau.mouseMoved(35, 35));
    EXPECT_TRUE(t.panneau.onWheel(35, 35, 1.0f));
    EXPECT_EQ(t.j, (Journal{"B move 5,5", "B focus", "B wheel 5,5"}));
    EXPECT_EQ(t.panneau.getHoveredComponent(), &t.b);
}

TEST(APanel, GetComponentAtAnswersTheFirstAdded)
{
    ArbrePanneaux t;
    // Hit testing returns the first child added under the point, unlike the press routing above.
    // Over empty space it returns the panel itself.
    EXPECT_EQ(t.panneau.getComponentAt(35, 35), &t.a);
    EXPECT_EQ(t.panneau.getComponentAt(150, 80), &t.panneau);
}

TEST(APanel, PressOnEmptySpaceRepaintsThePanelAndDropsFocus)
{
    ArbrePanneaux t;
    t.panneau.mousePressed(35, 35, VSTGUI::kLButton);
    VSTGUI::CRecordingDrawContext ctx(200, 100);
    Stabilise(t.panneau, ctx);

    // (150, 80) is outside both children, so the press is not taken. It clears focus and marks the
    // panel out of date.
    EXPECT_FALSE(t.panneau.mousePressed(150, 80, VSTGUI::kLButton));
    EXPECT_EQ(t.panneau.getFocusedComponent(), nullptr);
    EXPECT_EQ(t.j.back(), "B unfocus");
    EXPECT_FALSE(t.panneau.isUpToDate());
}

TEST(APanel, UpdatePaintsOnlyWhatIsOutOfDateAndWhatItTouches)
{
    ArbrePanneaux t;
    VSTGUI::CRecordingDrawContext ctx(200, 100);
    CRect change(-1, -1, -1, -1);
    t.panneau.update(&ctx, 0, 0, change);
    // The first update covers the whole 200 x 100 panel.
    EXPECT_EQ(change, CRect(0, 0, 200, 100)) << "first update paints the whole panel";
    EXPECT_EQ(t.a.peintures, 1);
    Stabilise(t.panneau, ctx);
    const int a = t.a.peintures, b = t.b.peintures;

    WidgetTemoin loin("C", t.j);
    loin.setBounds(150, 10, 20, 20);
    t.panneau.addComponent(&loin);
    t.panneau.update(&ctx, 0, 0, change = CRect(-1, -1, -1, -1));
    // C at (150, 10), 20 x 20, reports only its own rectangle, with right and bottom at 170 and
    // 30.
    EXPECT_EQ(change, CRect(150, 10, 170, 30));
    EXPECT_EQ(loin.peintures, 1);

    t.a.repaint();
    t.panneau.update(&ctx, 0, 0, change = CRect(-1, -1, -1, -1));
    EXPECT_EQ(t.a.peintures, a + 1);
    EXPECT_EQ(t.b.peintures, b + 1) << "B overlaps A's change and is painted over it";
    EXPECT_EQ(loin.peintures, 1);
    // A's rectangle (10, 10, 50, 50) joined with the rectangle of B, which overlaps it, (30, 30,
    // 70, 70), gives (10, 10, 70, 70). C is far away and is not painted.
    EXPECT_EQ(change, CRect(10, 10, 70, 70));
    t.panneau.removeComponent(&loin);
}

TEST(APanel, RemovalRepaintsOnlyTheRemovedArea)
{
    ArbrePanneaux t;
    VSTGUI::CRecordingDrawContext ctx(200, 100);
    Stabilise(t.panneau, ctx);
    const int a = t.a.peintures;
    CRect change;
    t.panneau.removeComponent(&t.b);
    // B's bounds (30, 30, 40, 40) are kept as a removed area with right and bottom at 70.
    EXPECT_EQ(t.panneau.getRemovedArea(), CRect(30, 30, 70, 70));
    EXPECT_EQ(t.b.getContainer(), nullptr);

    ctx.appels.clear();
    const int fonds = t.panneau.fonds;
    t.panneau.update(&ctx, 0, 0, change = CRect(-1, -1, -1, -1));
    EXPECT_TRUE(change.isEmpty());
    EXPECT_EQ(t.panneau.fonds, fonds + 1);
    // The update first clips to the removed area, paints the background once and repaints A under
    // it. The returned change stays empty, and the removed area is then cleared.
    EXPECT_EQ(ctx.appels.front(), "clip 30 30 70 70 0");
    EXPECT_EQ(t.a.peintures, a + 1) << "A lies under the removed area";
    EXPECT_TRUE(t.panneau.getRemovedArea().isEmpty());
}

TEST(APanel, DeletedChildLeavesItsPanel)
{
    ArbrePanneaux t;
    auto* c = new WidgetTemoin("C", t.j);
    c->setBounds(0, 0, 5, 5);
    t.panneau.addComponent(c);
    t.panneau.mousePressed(1, 1, VSTGUI::kLButton);
    // C has focus from the press at (1, 1). Deleting it must take it off the panel and clear
    // focus, so the second press never reaches it.
    delete c;
    EXPECT_FALSE(t.panneau.containsComponent(c));
    EXPECT_EQ(t.panneau.getFocusedComponent(), nullptr);
    t.panneau.mousePressed(1, 1, VSTGUI::kLButton);
}

TEST(AWindow, AutoHideRulesAndWindowDeletedWhileShown)
{
    Journal j;
    PanneauFond racine;
    racine.setBounds(0, 0, 300, 300);
    // fixe is built unable to hide itself automatically; the other two can.
    FenetreTemoin fixe(false), volante1, volante2;
    for (AWindow* w : {static_cast<AWindow*>(&fixe), static_cast<AWindow*>(&volante1), static_cast<AWindow*>(&volante2)})
        w->setBounds(10, 10, 50, 50);

    EXPECT_TRUE(racine.showWindow(&fixe));
    EXPECT_FALSE(racine.showWindow(&volante1)) << "a window that cannot auto-hide blocks one that can";
    racine.hideWindow(&fixe);
    EXPECT_TRUE(racine.showWindow(&volante1));
    EXPECT_TRUE(racine.showWindow(&volante2)) << "auto-hiding windows replace each other";
    EXPECT_EQ(racine.getWindow(), &volante2);

    {
        FenetreTemoin ephemere;
        ephemere.setBounds(100, 100, 20, 20);
        EXPECT_TRUE(racine.showWindow(&ephemere));
    }
    // The window destroyed at the end of the block hides itself, and its bounds (100, 100, 20 x
    // 20) become the removed area.
    EXPECT_EQ(racine.getWindow(), nullptr) << "a deleted window hides itself";
    EXPECT_EQ(racine.getRemovedArea(), CRect(100, 100, 120, 120));
}

TEST(AWindow, NestedPanelShowsItsWindowOnTheRootInRootCoordinates)
{
    PanneauFond racine;
    racine.setBounds(0, 0, 300, 300);
    PanneauFond imbrique;
    imbrique.setBounds(40, 50, 100, 100);
    racine.addComponent(&imbrique);
    FenetreTemoin w;
    w.setBounds(5, 5, 20, 20);
    EXPECT_TRUE(imbrique.showWindow(&w));
    EXPECT_EQ(racine.getWindow(), &w);
    EXPECT_EQ(imbrique.getWindow(), &w);
    // The nested panel sits at (40, 50), so the window's (5, 5) becomes (45, 55) on the root,
    // which is where the window is recorded.
    EXPECT_EQ(w.getX(), 45);
    EXPECT_EQ(w.getY(), 55);
    racine.removeComponent(&imbrique);
}
