// The stock controls: momentary and on/off buttons, the filmstrip and the
// horizontal slider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CBitmap.h"
#include "CControlListener.h"
#include "CHorizontalSlider.h"
#include "CKickButton.h"
#include "CMovieBitmap.h"
#include "COnOffButton.h"
#include "CRecordingDrawContext.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
struct EcouteurValeurs : VSTGUI::CControlListener
{
    // Each value the control reports, in order.
    std::vector<float> valeurs;
    void valueChanged(VSTGUI::CControl* c) override { valeurs.push_back(c->getValue()); }
};

// The source row of the last image the control drew.
int LigneSource(VSTGUI::CControl& c)
{
    VSTGUI::CRecordingDrawContext ctx(100, 100);
    c.draw(&ctx);
    // Walks the recorded calls from the last one; rfind with position 0 is a prefix test, and the
    // number after the final space is read as the source row.
    for (auto it = ctx.appels.rbegin(); it != ctx.appels.rend(); ++it)
        if (it->rfind("image", 0) == 0)
            return std::stoi(it->substr(it->find_last_of(' ') + 1));
    // The control drew no image.
    return -1;
}

// 13 x 13, two frames.
VSTGUI::CBitmap* Pellicule()
{
    // Loaded from bitmap resource 99003.
    return new VSTGUI::CBitmap(99003);
}
} // namespace

TEST(CKickButton, ReportsPressAndReleaseInsideAndNothingOnceDraggedOff)
{
    struct Cas
    {
        CPoint relache;
        std::vector<float> attendu;
    };
    // Released at (5, 5) inside the 30-wide button, both the press (1) and the release (0) are
    // reported; released at (50, 5), after dragging off, only the press is.
    for (const Cas& cas : {Cas{CPoint(5, 5), {1.0f, 0.0f}}, Cas{CPoint(50, 5), {1.0f}}})
    {
        EcouteurValeurs e;
        VSTGUI::CKickButton b(CRect(0, 0, 30, 22), &e, 9107, 22, nullptr);
        CPoint p(5, 5);
        // Only the left button starts a press.
        EXPECT_EQ(b.onMouseDown(p, VSTGUI::kRButton), VSTGUI::kMouseNotHandled);
        EXPECT_EQ(b.onMouseDown(p, VSTGUI::kLButton), VSTGUI::kMouseHandled);
        CPoint r = cas.relache;
        b.onMouseMoved(r, VSTGUI::kLButton);
        b.onMouseUp(r, 0);
        EXPECT_EQ(e.valeurs, cas.attendu) << cas.relache.x;
        // The button always ends at 0, whether released inside or outside.
        EXPECT_EQ(b.getValue(), 0.0f);
    }
}

TEST(CKickButton, ShowsTheDownFrameWhilePressed)
{
    auto* image = new VSTGUI::CBitmap(9121);
    VSTGUI::CKickButton b(CRect(0, 0, 29, 22), nullptr, 1, 22, image, CPoint(0, 0));
    image->forget();
    EXPECT_EQ(LigneSource(b), 0);
    CPoint p(5, 5);
    b.onMouseDown(p, VSTGUI::kLButton);
    // The down frame sits one frame height (22 rows) below the up frame.
    EXPECT_EQ(LigneSource(b), 22);
    CPoint dehors(40, 5);
    b.onMouseMoved(dehors, VSTGUI::kLButton);
    // Dragging off the button shows the up frame again while the button is still held.
    EXPECT_EQ(LigneSource(b), 0);
}

TEST(COnOffButton, LeftClickFlipsAndReportsAndTheFrameFollows)
{
    EcouteurValeurs e;
    auto* image = Pellicule();
    VSTGUI::COnOffButton b(CRect(0, 0, 13, 13), &e, 990, image);
    image->forget();
    CPoint p(3, 3);
    EXPECT_EQ(b.onMouseDown(p, VSTGUI::kRButton), VSTGUI::kMouseNotHandled);
    // The flip happens on the press itself, and no drag follows.
    EXPECT_EQ(b.onMouseDown(p, VSTGUI::kLButton), VSTGUI::kMouseHandledNoFollow);
    // Value 1 shows the second frame, 13 rows down.
    EXPECT_EQ(LigneSource(b), 13);
    // A shift-click still flips, here back to 0.
    b.onMouseDown(p, VSTGUI::kLButton | VSTGUI::kShift);
    EXPECT_EQ(e.valeurs, (std::vector<float>{1.0f, 0.0f}));
    EXPECT_EQ(LigneSource(b), 0);
}

TEST(CMovieBitmap, ValueChoosesTheFrameInEvenSteps)
{
    struct Cas
    {
        long images;
        float valeur;
        long image;
    };
    // Values outside 0..1 are clamped, and a one-frame strip stays at frame 0; the cases match
    // rounding value × (frames − 1), e.g. 0.3 × 4 = 1.2 gives frame 1, and 0.9 × 4 = 3.6 gives
    // frame 4.
    const Cas cas[] = {{2, 0.0f, 0}, {2, 0.49f, 0}, {2, 0.5f, 1}, {2, 1.0f, 1}, {2, -3.0f, 0},
                       {2, 7.0f, 1},  {5, 0.5f, 2},  {5, 0.3f, 1}, {5, 0.9f, 4}, {1, 1.0f, 0}};
    for (const Cas& c : cas)
    {
        VSTGUI::CMovieBitmap m(CRect(0, 0, 10, 10), nullptr, 40, c.images, 10, nullptr);
        m.setValue(c.valeur);
        EXPECT_EQ(m.getFrameIndex(), c.image) << c.images << " " << c.valeur;
    }
    auto* image = Pellicule();
    // Given a bitmap, the control takes its frame count from the image: 26 rows of 13 make 2.
    VSTGUI::CMovieBitmap lampe(CRect(0, 0, 13, 13), nullptr, 40, image);
    image->forget();
    EXPECT_EQ(lampe.getNumSubPixmaps(), 2);
    lampe.setValue(1.0f);
    EXPECT_EQ(LigneSource(lampe), 13);
}

// The toolbar's tension slider: a 10-pixel handle whose left edge runs
// from 634 to 667 over a 43-pixel background.
TEST(CHorizontalSlider, HandleFollowsThePointerWithinItsRange)
{
    EcouteurValeurs e;
    auto* poignee = new VSTGUI::CBitmap(9130);
    auto* fond = new VSTGUI::CBitmap(9131);
    // The handle's left edge travels 667 − 634 = 33 pixels.
    VSTGUI::CHorizontalSlider s(CRect(634, 13, 677, 23), &e, 30, 634, 667, poignee, fond);
    poignee->forget();
    fond->forget();
    s.setDrawTransparentHandle(false);
    EXPECT_EQ(s.getHandleRect(), CRect(634, 13, 644, 23));
    s.setValue(1.0f);
    EXPECT_EQ(s.getHandleRect(), CRect(667, 13, 677, 23));

    struct Cas
    {
        int x;
        float valeur;
    };
    // A click centres the 10-pixel handle on the pointer: 655 − 5 − 634 = 16 gives 16/33, and
    // clicks before 639 or after 672 clamp to 0 or 1.
    for (const Cas& c : {Cas{639, 0.0f}, Cas{600, 0.0f}, Cas{672, 1.0f}, Cas{700, 1.0f}, Cas{655, 16.0f / 33.0f}})
    {
        CPoint p(c.x, 18);
        s.onMouseDown(p, VSTGUI::kLButton);
        s.onMouseUp(p, 0);
        EXPECT_FLOAT_EQ(s.getValue(), c.valeur) << c.x;
    }
    CPoint p(639, 18), q(650, 18);
    s.onMouseDown(p, VSTGUI::kLButton);
    s.onMouseMoved(q, VSTGUI::kLButton);
    s.onMouseUp(q, 0);
    // After the press at 639 sets 0, the move to 650 gives 650 − 5 − 634 = 11, so 11/33.
    EXPECT_FLOAT_EQ(s.getValue(), 11.0f / 33.0f);
    // The count matches one report for each of the six presses and one for the move, with none for
    // a release.
    EXPECT_EQ(e.valeurs.size(), 7u);

    s.setValue(0.5f);
    // One wheel unit moves 0.1; −10 units from 0.6 clamps at 0.
    EXPECT_TRUE(s.onWheel(p, 1.0f, 0));
    EXPECT_FLOAT_EQ(s.getValue(), 0.6f);
    s.onWheel(p, -10.0f, 0);
    EXPECT_FLOAT_EQ(s.getValue(), 0.0f);
}

TEST(CHorizontalSlider, RightStyleRunsFromTheRight)
{
    VSTGUI::CHorizontalSlider s(CRect(0, 0, 43, 10), nullptr, 1, 0, 33, nullptr, nullptr, CPoint(), VSTGUI::kRight);
    s.setValue(0.0f);
    // With kRight, value 0 puts the handle at the right end of its range.
    EXPECT_EQ(s.getHandleRect().left, 33);
    CPoint p(0, 5);
    s.onMouseDown(p, VSTGUI::kLButton);
    // A press at the left end gives 1.
    EXPECT_FLOAT_EQ(s.getValue(), 1.0f);
    s.onWheel(p, -1.0f, 0);
    // A downward wheel step still lowers the value by 0.1, the same as in the default style.
    EXPECT_FLOAT_EQ(s.getValue(), 0.9f);
}
