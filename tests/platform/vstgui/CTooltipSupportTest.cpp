/*
 * Tests the tooltip helper attached to a frame, driven by explicit millisecond timestamps rather
 * than a clock. A mouse move over a view with a tooltip starts a 500 ms delay. In these tests,
 * idle returns true only on the calls where the box appears or disappears, which is when the frame
 * needs a redraw. A press hides the box until the pointer enters a view again. Removing the view's
 * container also makes the helper drop the tooltip.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CControl.h"
#include "CFrame.h"
#include "CTooltipSupport.h"
#include "CViewContainer.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
void Bulle(VSTGUI::CView* v, const char* texte)
{
    // The length includes the terminating NUL, so the stored attribute is a complete C string; for
    // "Save preset" that is 11 + 1 = 12 bytes.
    v->setAttribute(VSTGUI::kCViewTooltipAttribute, static_cast<long>(std::strlen(texte) + 1), texte);
}

// A frame with a bar holding two controls, the first with a tooltip.
struct Barre
{
    VSTGUI::CFrame cadre{CRect(0, 0, 300, 100)};
    // The container and controls are created with new and handed to the frame through addView; the
    // second test frees them with removeView(..., true).
    VSTGUI::CViewContainer* barre = new VSTGUI::CViewContainer(CRect(0, 0, 300, 24));
    VSTGUI::CControl* sauve = new VSTGUI::CControl(CRect(3, 1, 33, 23));
    VSTGUI::CControl* muet = new VSTGUI::CControl(CRect(40, 1, 60, 23));
    // Declared after cadre, so it is built after the frame it registers with and destroyed before
    // it.
    VSTGUI::CTooltipSupport bulles{&cadre, 500};
    Barre()
    {
        Bulle(sauve, "Save preset");
        barre->addView(sauve);
        barre->addView(muet);
        cadre.addView(barre);
    }
};
} // namespace

TEST(CTooltipSupport, ShowsAfterTheDelayOverTheViewAndAPressHidesIt)
{
    Barre b;
    EXPECT_EQ(b.cadre.getTooltipSupport(), &b.bulles);
    // The move happens at t = 1000 with a 500 ms delay, so the box is due at 1500: idle(1499)
    // stays false and idle(1500) reports the change.
    b.bulles.onMouseMoved(b.cadre.getViewAtDeep(CPoint(10, 10)), CPoint(10, 10), 1000);
    EXPECT_FALSE(b.bulles.idle(1499));
    EXPECT_TRUE(b.bulles.idle(1500));
    EXPECT_EQ(b.bulles.getShownText(), "Save preset");
    // The box is already up, so nothing changes and idle reports false.
    EXPECT_FALSE(b.bulles.idle(1600));

    // Moving within the same view keeps it; a press hides it for good.
    b.bulles.onMouseMoved(b.sauve, CPoint(12, 10), 1700);
    EXPECT_TRUE(b.bulles.isShowing());
    b.bulles.onMouseDown();
    // The press takes effect on the next idle, which reports the box going away.
    EXPECT_TRUE(b.bulles.idle(1800));
    EXPECT_FALSE(b.bulles.isShowing());
    EXPECT_FALSE(b.bulles.idle(5000));

    // A view without a tooltip shows nothing; back over the first, the
    // delay runs again.
    b.bulles.onMouseMoved(b.muet, CPoint(45, 10), 6000);
    // muet has no tooltip, so even 3000 ms later nothing is shown.
    EXPECT_FALSE(b.bulles.idle(9000));
    b.bulles.onMouseMoved(b.sauve, CPoint(10, 10), 9000);
    // The move at 9000 restarts the delay, so the box is due at 9500, not 9400.
    EXPECT_FALSE(b.bulles.idle(9400));
    EXPECT_TRUE(b.bulles.idle(9500));
}

TEST(CTooltipSupport, TheFrameDrawsTheBoxAndForgetsARemovedView)
{
    Barre b;
    // The point (20, 35) lies below the 24-pixel bar, where the box is drawn under the pointer;
    // the pixel is sampled before and after the box appears.
    const juce::Colour avant = b.cadre.dessine().getPixelAt(20, 35);
    b.bulles.onMouseMoved(b.sauve, CPoint(10, 10), 0);
    b.bulles.idle(500);
    EXPECT_NE(b.cadre.dessine().getPixelAt(20, 35), avant);

    // Passing true deletes the bar and both controls, so the helper must forget sauve: the next
    // idle reports the box hidden, and later ones report nothing.
    b.cadre.removeView(b.barre, true);
    EXPECT_FALSE(b.bulles.isShowing());
    EXPECT_TRUE(b.bulles.idle(10000));
    EXPECT_FALSE(b.bulles.idle(20000));
}
