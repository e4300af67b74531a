/*
 * Checks how AFrame shows a content panel inside a host VSTGUI frame and scrolls it vertically:
 * clamping of the offset, drag and wheel scrolling, auto-scroll near the edges, drawing, window
 * placement, menu display and panel ownership. HoteCadre builds the usual setup: an AFrame added
 * to a CFrame, showing a PanneauFond that holds one WidgetTemoin. Glisse drives a whole press,
 * move and release through the frame. Each test builds its own host, so no offset or journal
 * carries over between them.
 */
#include <gtest/gtest.h>

#include "AFrame.h"
#include "CButtonState.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "WidgetTemoin.h"

using Journal = std::vector<std::string>;
using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// A 300 x 200 frame control at the top of a host frame, showing a content
// panel of 300 x 1000 with one widget that takes presses at (0..50, 0..50).
struct HoteCadre
{
    using CCoordPair = std::pair<int, int>;
    // The widget below is built with this journal, so the journal is declared first and exists
    // before it.
    Journal j;
    VSTGUI::CFrame cadre{CRect(0, 0, 300, 200)};
    AFrame* af;
    // Handed to af by setContentPanel in the constructor; the ownership test further down expects
    // the frame to delete the last panel it was given.
    PanneauFond* panneau = new PanneauFond;
    WidgetTemoin bouton{"W", j};

    explicit HoteCadre(int hauteurContenu = 1000)
    {
        CRect r(0, 0, 300, 200);
        CPoint decalage(0, 0);
        af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(af);
        panneau->setBounds(0, 0, 300, hauteurContenu);
        bouton.setBounds(0, 0, 50, 50);
        panneau->addComponent(&bouton);
        af->setContentPanel(panneau);
        af->enableScroll(true);
    }
    // bouton is a member and is destroyed before cadre, so it is taken off the panel here while
    // both still exist.
    ~HoteCadre() { panneau->removeComponent(&bouton); }

    // Points are in frame coordinates, and the same button set is passed to all three calls, so
    // the frame sees one unchanged drag.
    void Glisse(CCoordPair depuis, CCoordPair vers, long boutons = VSTGUI::kLButton)
    {
        CPoint a(depuis.first, depuis.second), b(vers.first, vers.second);
        af->onMouseDown(a, boutons);
        af->onMouseMoved(b, boutons);
        af->onMouseUp(b, boutons);
    }
};
} // namespace

// With a visible height of 200, the offset stays within 0 to content minus 200: a 1000 px content
// clamps a request of 5000 to 800. A 120 px content is shorter than the view, so every request
// gives 0.
TEST(AFrame, ScrollOffsetIsClampedToTheContent)
{
    struct Cas
    {
        int contenu, demande, attendu;
    };
    // Visible height 200.
    const Cas cas[] = {{1000, 5000, 800}, {1000, -40, 0}, {1000, 300, 300}, {120, 50, 0}, {120, -5, 0}};
    for (const Cas& c : cas)
    {
        HoteCadre h(c.contenu);
        h.af->setScrollOffset(c.demande);
        EXPECT_EQ(h.af->getScrollOffset(), c.attendu) << c.contenu << " " << c.demande;
    }
}

TEST(AFrame, DraggingEmptySpaceScrollsButAConsumedPressNever)
{
    HoteCadre h;
    h.af->setScrollOffset(100);
    // The press at (200, 150) is outside the 50 x 50 widget, so the frame drags. The pointer moves
    // up 40 px and the offset grows from 100 to 140.
    h.Glisse({200, 150}, {200, 110});
    EXPECT_EQ(h.af->getScrollOffset(), 140) << "empty space: by the pointer's movement";

    h.af->setScrollOffset(20);
    // At offset 20, (10, 20) lands on content (10, 40) inside the widget. The release at (10, 5)
    // becomes content (10, 25).
    h.Glisse({10, 20}, {10, 5});
    EXPECT_EQ(h.af->getScrollOffset(), 20) << "the widget took the press";
    EXPECT_EQ(h.j.back(), "W drag 10,25") << "drag in content coordinates, scroll included";

    CPoint a(200, 150), b(200, 100);
    h.af->onMouseDown(a, VSTGUI::kLButton);
    const long autres = VSTGUI::kLButton | VSTGUI::kShift;
    // The press used the left button alone; adding shift during the move changes the button set,
    // so the frame does not scroll.
    h.af->onMouseMoved(b, autres);
    EXPECT_EQ(h.af->getScrollOffset(), 20) << "changed buttons: no drag";
    h.af->onMouseUp(b, autres);
}

TEST(AFrame, WheelAndAutoScroll)
{
    HoteCadre h;
    h.af->setScrollOffset(100);
    // A positive delta scrolls up by 30 px per notch: 100 - 30 = 70. A delta of -2 then gives 70 +
    // 60 = 130.
    h.af->onWheel(CPoint(10, 10), 1.0f, 0);
    EXPECT_EQ(h.af->getScrollOffset(), 70) << "one notch: 30 px up";
    h.af->onWheel(CPoint(10, 10), -2.0f, 0);
    EXPECT_EQ(h.af->getScrollOffset(), 130);

    // A cable drag: the widget holds the press, so only the edges scroll.
    h.af->setScrollOffset(0);
    h.af->setAutoScroll(true);
    CPoint a(10, 10);
    h.af->onMouseDown(a, VSTGUI::kLButton);
    CPoint bas(10, 181), presqueBas(10, 180), haut(10, 19);
    // y 181 lies within 19 px of the bottom edge at 200, so the offset moves down 10 to 10. y 180
    // is outside that band, and y 19 is inside the top band.
    h.af->onMouseMoved(bas, VSTGUI::kLButton);
    EXPECT_EQ(h.af->getScrollOffset(), 10) << "within 19 px of the bottom: down 10";
    h.af->onMouseMoved(presqueBas, VSTGUI::kLButton);
    EXPECT_EQ(h.af->getScrollOffset(), 10);
    h.af->onMouseMoved(haut, VSTGUI::kLButton);
    EXPECT_EQ(h.af->getScrollOffset(), 0) << "at y 19 or less: up 10";
    h.af->onMouseUp(haut, VSTGUI::kLButton);
}

TEST(AFrame, DrawCopiesTheVisiblePartOfTheTree)
{
    HoteCadre h;
    h.bouton.couleur = VSTGUI::CColor{0, 200, 0, 255};
    // The returned reference is read again after the second draw at 120, which expects it to show
    // the new picture.
    const juce::Image& image = h.cadre.dessine();
    EXPECT_EQ(image.getPixelAt(10, 10).getGreen(), 200);
    EXPECT_EQ(image.getPixelAt(100, 100).getBlue(), 200) << "the panel's background";

    h.af->setScrollOffset(30);
    h.cadre.dessine();
    EXPECT_EQ(image.getPixelAt(10, 10).getGreen(), 200);
    // At offset 30 the widget spans content y 0..50, which is view y -30..20, so (10, 25) shows
    // the blue panel background.
    EXPECT_EQ(image.getPixelAt(10, 25).getBlue(), 200) << "scrolled: the widget ends 20 px down";
}

TEST(AFrame, LowWindowEndsThirtyPixelsAboveTheViewBottom)
{
    HoteCadre h;
    h.af->setScrollOffset(100);
    FenetreTemoin w;
    // The window is given in panel coordinates. The view shows content 100..300.
    w.setBounds(280, 290, 60, 40);
    ASSERT_TRUE(h.panneau->showWindow(&w));
    // 280 + 60 would pass the 300 px right edge, so x moves back to 300 - 60 = 240.
    EXPECT_EQ(w.getX(), 240) << "kept inside on the right";
    EXPECT_EQ(w.getY() + w.getHeight(), 100 + 200 - 30);
    h.panneau->hideWindow(&w);
}

namespace
{
// Hides the shown menu on a choice, as the widgets that open menus do.
struct Cacheur : VSTGUI::CControlListener
{
    AFrame* af = nullptr;
    int choix = -1;
    void valueChanged(VSTGUI::CControl* c) override
    {
        choix = static_cast<int>(c->getValue());
        // The menu is hidden from inside its own choice callback, and the test expects the frame
        // to handle this.
        af->hideMenu(false);
    }
};
} // namespace

TEST(AFrame, ShownMenuSitsOnTheHostFrameUntilTheChoiceHidesIt)
{
    Cacheur l;
    // A zero-size rectangle at (10, 300) in content coordinates. At offset 100 it is shown at (10,
    // 200), as checked at 166.
    auto* menu = new VSTGUI::COptionMenu(CRect(10, 300, 10, 300), &l, 0);
    menu->addEntry("a");
    menu->addEntry("b");
    auto* autre = new VSTGUI::COptionMenu(CRect(), &l, 1);
    {
        HoteCadre h;
        l.af = h.af;
        h.af->setScrollOffset(100);
        h.af->showMenu(menu);
        EXPECT_TRUE(h.cadre.isChild(menu));
        EXPECT_TRUE(menu->isOpen());
        EXPECT_EQ(menu->getViewSize(), CRect(10, 200, 10, 200)); // moved by the scroll
        EXPECT_TRUE(menu->choose(menu, 1));
        EXPECT_EQ(l.choix, 1);
        EXPECT_FALSE(h.cadre.isChild(menu));
        EXPECT_EQ(h.af->getShownMenu(), nullptr);
        // Once the menu is hidden it holds only the test's own reference again.
        EXPECT_EQ(menu->getNbReference(), 1);

        // A second menu takes the first one's place; the frame goes while
        // it is shown and leaves it to its owner.
        h.af->showMenu(menu);
        // Showing a second menu closes the first and takes it off the host frame.
        h.af->showMenu(autre);
        EXPECT_FALSE(h.cadre.isChild(menu));
        EXPECT_FALSE(menu->isOpen());
        EXPECT_TRUE(h.cadre.isChild(autre));
    }
    // After the host is destroyed with autre still shown, both menus are back to the test's single
    // reference, which the test drops itself.
    EXPECT_EQ(autre->getNbReference(), 1);
    EXPECT_EQ(menu->getNbReference(), 1);
    autre->forget();
    menu->forget();
}

namespace
{
// A content panel that says when it is deleted.
struct PanneauCompte : PanneauFond
{
    explicit PanneauCompte(int& detruits) : detruits_(detruits) {}
    // Counts each deletion into the caller's counter, so the test can tell a panel deleted once
    // from one deleted twice.
    ~PanneauCompte() override { ++detruits_; }
    int& detruits_;
};
} // namespace

TEST(AFrame, ContentPanelIsOwnedReplacedAndDeletedOnce)
{
    int premier = 0, second = 0;
    {
        VSTGUI::CFrame cadre{CRect(0, 0, 300, 200)};
        CRect r(0, 0, 300, 200);
        CPoint decalage(0, 0);
        auto* af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(af);
        auto* a = new PanneauCompte(premier);
        af->setContentPanel(a);
        // Passing the current panel again must not delete it, so premier stays 0.
        af->setContentPanel(a); // handed over again: kept
        EXPECT_EQ(premier, 0);
        af->setContentPanel(new PanneauCompte(second));
        EXPECT_EQ(premier, 1) << "the replaced panel leaks";
        EXPECT_EQ(second, 0);
    }
    EXPECT_EQ(premier, 1);
    EXPECT_EQ(second, 1) << "the frame's last panel leaks";
}
