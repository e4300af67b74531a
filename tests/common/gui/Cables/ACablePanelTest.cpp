/*
 * Exercises the cable panel that sits over the jacks. It covers selecting and unplugging cables by
 * click and key, colour filters, and the swing cables get when the window moves. It also checks
 * when the panel reports itself up to date, and the rendering-quality switch driven by update
 * timing. The last tests run a full headless drag through the frame and check redrawing after a
 * popup closes.
 */
#include <gtest/gtest.h>

#include "AFrame.h"
#include "AWindow.h"
#include "MontageCables.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "VstKeyCode.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// The panel updated as the frame does, into a surface of its size.
void MetAJour(MontageCables& b, VSTGUI::COffscreenContext& ctx)
{
    CRect change(-1, -1, -1, -1);
    b.panneau->update(&ctx, 0, 0, change);
}

CPoint Milieu(Cable* c)
{
    // Point 20 serves as the cable's middle: a click there hits the cable rather than a jack, and
    // sag is measured there.
    return c->style().points()[20];
}
} // namespace

TEST(ACablePanel, AClickSelectsACableAndBackspaceOrDeleteUnplugsIt)
{
    struct Cas
    {
        unsigned char touche;
        bool debranche;
    };
    // Backspace and Delete unplug the selected cable and report the key handled; Return does
    // neither.
    const Cas cas[] = {{kVKeyBack, true}, {kVKeyDelete, true}, {kVKeyReturn, false}};
    for (const Cas& k : cas)
    {
        MontageCables b;
        VSTGUI::COffscreenContext ctx(nullptr, MontageCables::kLargeur, MontageCables::kHauteur);
        b.facade.setParameter(600, 8);
        b.Idle(1);
        MetAJour(b, ctx);
        Cable* c = b.Cables()->getCable(0);
        const CPoint m = Milieu(c);
        EXPECT_TRUE(b.panneau->mousePressed(static_cast<int>(m.x), static_cast<int>(m.y), MontageCables::kBoutonGauche));
        EXPECT_TRUE(c->isSelected());
        EXPECT_FALSE(b.manager.isDragging()) << "the jacks below do not see the press";
        VstKeyCode touche;
        touche.virt = k.touche;
        EXPECT_EQ(b.panneau->onKeyDown(touche), k.debranche);
        EXPECT_EQ(b.facade.getParameter(600), k.debranche ? -1 : 8) << int(k.touche);
        // 501 ms passes the rebuild interval, so the drawn cable list catches up with the
        // parameter.
        b.Idle(501);
        EXPECT_EQ(b.Cables()->getCount(), k.debranche ? 0 : 1) << int(k.touche);
    }
}

TEST(ACablePanel, AClickOnEmptySpaceClearsTheSelection)
{
    MontageCables b;
    VSTGUI::COffscreenContext ctx(nullptr, MontageCables::kLargeur, MontageCables::kHauteur);
    b.facade.setParameter(600, 8);
    b.Idle(1);
    MetAJour(b, ctx);
    Cable* c = b.Cables()->getCable(0);
    b.Cables()->setSelectedCable(c);
    // A press on empty space is not reported handled.
    EXPECT_FALSE(b.panneau->mousePressed(900, 550, MontageCables::kBoutonGauche));
    EXPECT_FALSE(c->isSelected());
    EXPECT_EQ(b.Cables()->getSelectedCable(), nullptr);
}

TEST(ACablePanel, ColourFiltersHideTheirFlavor)
{
    MontageCables b;
    b.facade.setParameter(600, 7);
    b.facade.setParameter(601, 8);
    b.Idle(1);
    Cable* rouge = b.CableDe(b.entree600);
    Cable* blanc = b.CableDe(b.entree601);
    CableDisplayFilter* f = b.panneau->getDisplayFilter();
    // Turning a colour off hides cables of that flavour; here input 600 carries the red cable and
    // 601 the white one.
    b.panneau->setCableFilterRed(false);
    EXPECT_TRUE(f->isFiltered(rouge));
    EXPECT_FALSE(f->isFiltered(blanc));
    b.panneau->setCableFilterWhite(false);
    b.panneau->setCableFilterRed(true);
    EXPECT_FALSE(f->isFiltered(rouge));
    EXPECT_TRUE(f->isFiltered(blanc));
    // With red back on and white off, only the white bit remains in the mask.
    EXPECT_EQ(f->getColorMask(), CableDisplayFilter::kMaskWhite);
}

TEST(ACablePanel, MovingTheWindowSwingsTheCablesOncePerMove)
{
    MontageCables b;
    b.facade.setParameter(600, 8);
    b.Idle(1);
    Cable* c = b.Cables()->getCable(0);
    // The first position sets the reference. Moving 40 px right then swings inner nodes left by 10
    // px times f, where f is 1 − ((i−20)/39.5)²: 1 at node 20 and about 0.77 at node 1.
    b.panneau->currentPositionChanged(100, 50);
    double avant[Cable::kNodeCount];
    for (int i = 0; i < Cable::kNodeCount; ++i)
        avant[i] = c->node(i).x;
    b.panneau->currentPositionChanged(140, 50);
    // A repeated position is not a move, so the nodes shift only once.
    b.panneau->currentPositionChanged(140, 50);
    for (int i = 1; i < Cable::kNodeCount - 1; ++i)
    {
        const double f = 1.0 - ((i - 20) / 39.5) * ((i - 20) / 39.5);
        EXPECT_NEAR(c->node(i).x - avant[i], -10 * f, 1e-9) << i;
    }
    EXPECT_EQ(c->node(0).x, avant[0]);
    // Moving left swings right by at most 4 px.
    b.panneau->currentPositionChanged(40, 50);
    EXPECT_NEAR(c->node(20).x - avant[20], -10 + 4, 1e-9);
}

TEST(ACablePanel, NeverUpToDateWhileCablesMove)
{
    MontageCables b;
    VSTGUI::COffscreenContext ctx(nullptr, MontageCables::kLargeur, MontageCables::kHauteur);
    for (int i = 0; i < 3; ++i)
        MetAJour(b, ctx);
    EXPECT_TRUE(b.panneau->isUpToDate());
    b.facade.setParameter(600, 8);
    int bouge = 0;
    bool repos = false;
    // Idles in 30 ms steps until a frame after the first shows no movement. Each step checks that
    // the panel is up to date exactly when the cables did not change.
    for (int i = 0; i < 400 && !repos; ++i)
    {
        b.Idle(30);
        const bool cablesBougent = b.Cables()->hasChanged();
        EXPECT_EQ(b.panneau->isUpToDate(), !cablesBougent) << i;
        bouge += cablesBougent;
        repos = i > 0 && !cablesBougent;
        MetAJour(b, ctx);
    }
    EXPECT_TRUE(repos) << "the cable comes to rest";
    EXPECT_GT(bouge, 0);
}

TEST(ACablePanel, SlowUpdatesDropTheShadedHighlightAndFastOnesBringItBack)
{
    struct Cas
    {
        int lent, rapide; // ms between updates with moving cables, in two rounds
        bool apresLent, apresRapide;
    };
    // Ten updates with moving cables since the measure started decide.
    const Cas cas[] = {{150, 50, false, true}, {101, 100, false, true}, {100, 120, true, false}};
    for (const Cas& k : cas)
    {
        MontageCables b;
        VSTGUI::COffscreenContext ctx(nullptr, MontageCables::kLargeur, MontageCables::kHauteur);
        b.facade.setParameter(600, 8);
        b.Idle(1);
        auto tour = [&](int ecart, int mises) {
            for (int i = 0; i < mises; ++i)
            {
                // Moving the cables each time keeps them in motion, so every update counts toward
                // the measure.
                b.Cables()->moveCables(3, 0);
                b.temps += ecart;
                setTimeMillisForTests(b.temps);
                MetAJour(b, ctx);
            }
        };
        MetAJour(b, ctx); // the measure starts
        tour(k.lent, 10);
        EXPECT_EQ(b.Cables()->physics().renderingQuality, k.apresLent) << k.lent;
        tour(k.rapide, 11); // the first starts the next measure
        EXPECT_EQ(b.Cables()->physics().renderingQuality, k.apresRapide) << k.rapide;
    }
}

TEST(ACablePanel, HeadlessDragFromOutputToInputShowsARestingCable)
{
    MontageCables b;
    AFrame* af = b.af;
    ACablePanel* panneau = b.panneau;
    VSTGUI::CFrame& cadre = b.cadre;

    // Output 8 sits at 405,105 and input 600 at 105,305, so the drop plugs 600 into 8.
    CPoint depuis(405, 105), milieu(200, 200), vers(105, 305);
    af->onMouseDown(depuis, VSTGUI::kLButton);
    af->onMouseMoved(milieu, VSTGUI::kLButton);
    af->onMouseMoved(vers, VSTGUI::kLButton);
    af->onMouseUp(vers, VSTGUI::kLButton);
    EXPECT_EQ(b.facade.getParameter(600), 8);

    std::int64_t apparu = -1, repos = -1;
    const std::int64_t debut = b.temps;
    for (int i = 0; i < 700 && repos < 0; ++i)
    {
        b.temps += 30;
        setTimeMillisForTests(b.temps);
        // Each 30 ms step idles the frame and paints it headless. apparu records when the cable
        // for input 600 first appears, bounded by 510 ms given the 500 ms rebuild interval. repos
        // records when the panel is first up to date.
        af->idle(900, 590);
        cadre.dessine(false);
        CableSetView* set = panneau->getCableSet();
        if (apparu < 0 && set->getCount() == 1 && set->getCable(0)->getUserData() == b.entree600)
            apparu = b.temps - debut;
        if (apparu >= 0 && panneau->isUpToDate())
            repos = b.temps - debut;
    }
    ASSERT_GE(apparu, 0);
    EXPECT_LE(apparu, 510);
    ASSERT_GE(repos, 0) << "the cable comes to rest";
    const juce::Image& image = cadre.dessine(true);
    Cable* c = panneau->getCableSet()->getCable(0);
    const CPoint m = Milieu(c);
    EXPECT_GT(m.y, 207) << "it sags below the straight line";
    const juce::Colour pixel = image.getPixelAt(static_cast<int>(m.x), static_cast<int>(m.y));
    EXPECT_GT(pixel.getBrightness(), 0.5f) << "the cable is drawn";
    EXPECT_EQ(image.getPixelAt(900, 500), juce::Colour(0, 0, 0)) << "nothing elsewhere";
}

// A popup going away repaints its area on its own: a cable made meanwhile
// elsewhere must still be drawn by that update, not only where the popup was.
TEST(ACablePanel, APopupGoingAwayLeavesNoNewCableUndrawn)
{
    MontageCables b;
    VSTGUI::COffscreenContext ctx(nullptr, MontageCables::kLargeur, MontageCables::kHauteur);
    MetAJour(b, ctx);
    AWindow popup;
    popup.setBounds(800, 450, 60, 40);
    // The popup covers only part of the panel, and the cable created while it is shown lies
    // elsewhere. Hiding it must therefore repaint beyond the popup's own area.
    ASSERT_TRUE(b.panneau->showWindow(&popup));
    MetAJour(b, ctx);
    b.facade.setParameter(600, 8);
    b.Idle(1);
    ASSERT_EQ(b.Cables()->getCount(), 1);
    b.panneau->hideWindow(&popup);
    MetAJour(b, ctx);
    EXPECT_FALSE(b.Cables()->hasChanged());
    const CPoint m = Milieu(b.Cables()->getCable(0));
    EXPECT_NE(ctx.getImage().getPixelAt(static_cast<int>(m.x), static_cast<int>(m.y)).getARGB(),
              juce::Colours::black.getARGB())
        << "the new cable is drawn at " << m.x << "," << m.y;
}
