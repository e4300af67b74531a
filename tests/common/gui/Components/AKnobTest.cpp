/*
 * Tests the knob and the double knob against InstrumentTemoin, which records every parameter
 * write, each begin/end gesture bracket and each learn request. Each test builds a style and a
 * knob bound to one or two parameter indices. It then replays press, drag, release, wheel or idle
 * calls and checks the parameter values, the journal or the shown frame. The fixture pins the
 * clock with setTimeMillisForTests, and tests that need time to pass move it forward themselves.
 * Echoes reach a knob through the instrument's GuiInterface, either by way of setParameter or by
 * calling gui.setParameter directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "ADoubleKnob.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "APanel.h"
#include "CButtonState.h"
#include "GuiUtilities.h"
#include "InstrumentTemoin.h"

namespace
{
using Journal = std::vector<std::string>;

// A mouse position in the knob's own coordinates; y may be negative to drag above the knob.
struct Point
{
    int x, y;
};

// One gesture: the knob starts at `debut`, is pressed at the first point
// with `boutons` and dragged through the others, then released.
struct CasGeste
{
    // Label given to SCOPED_TRACE so that a failing case names itself.
    const char* nom;
    // Value the instrument returns from getKnobMode; the cases use 0, 1 and 2, as their names
    // describe.
    int mode;
    // Button and modifier flags, passed on the press only, since drags carry none.
    long boutons;
    float debut;
    bool circulaire;
    bool cran; // stepped style
    // Needs at least one point: the first is the press and is read without a check.
    std::vector<Point> chemin;
    // Parameter 7 after the release, compared within 1e-4.
    float attendu;
};

// A 100 x 100 dial centred on (50, 50) with 101 frames.
AKnobStyle StyleCadran()
{
    return AKnobStyle(nullptr, 100, 100, 101, false, nullptr);
}

// Raw circular value of a point at angle t (0 below, clockwise).
float Circulaire(float t)
{
    // Uses a default-constructed style's angles, so the expected values hold only while the dial
    // style shares them; t is clamped to the sweep and then scaled to 0..1.
    const AKnobStyle s;
    return (std::fmin(std::fmax(t, s.startAngle), s.endAngle) - s.startAngle) / (s.endAngle - s.startAngle);
}

class KnobTest : public ::testing::Test
{
protected:
    // Every test starts at a fixed clock of 100000 ms, so double-click and spring-back timings
    // come out the same on every run.
    void SetUp() override { setTimeMillisForTests(100000); }
    void TearDown() override { setTimeMillisForTests(-1); }
    // Instrument shared by the single-scenario tests; the table tests build a new one for each
    // case.
    InstrumentTemoin inst;
};
} // namespace

TEST_F(KnobTest, GesturesWriteTheTableValuesInsideOneBracket)
{
    // Angles are radians from the bottom, clockwise: seen from the centre (50, 50), the left point
    // (0, 50) is at kPi / 2 and the top point (50, 0) is at kPi.
    constexpr float kPi = 3.14159265f;
    // Worked cases: in mode 2, 64 px up (y 50 to -14) moves 0.25 to 0.75, so 64 px is half the
    // range, and with shift 1000 px gives that same half. The gap cases press just right of the
    // bottom (60, 95) and drag to its left, where a plain dial holds the end it came from but a
    // stepped one follows to 0. In relative mode, a quarter turn from left to top adds 0.25.
    const std::vector<CasGeste> cas = {
        {"linear 64 px up", 2, 0, 0.25f, true, false, {{50, 50}, {50, -14}}, 0.75f},
        {"shift 1000 px is half", 2, VSTGUI::kShift, 0.0f, true, false, {{50, 50}, {50, -950}}, 0.5f},
        {"never above 1", 2, 0, 0.9f, true, false, {{50, 50}, {50, -150}}, 1.0f},
        {"never below 0", 2, 0, 0.1f, true, false, {{50, 50}, {50, 250}}, 0.0f},
        {"alt turns linear circular", 2, VSTGUI::kAlt, 0.25f, true, false, {{0, 50}}, Circulaire(kPi / 2)},
        {"alt turns circular linear", 0, VSTGUI::kAlt, 0.25f, true, false, {{0, 50}, {0, -14}}, 0.75f},
        {"alt turns relative linear", 1, VSTGUI::kAlt, 0.25f, true, false, {{0, 50}, {0, -14}}, 0.75f},
        {"no circular: linear", 0, 0, 0.25f, false, false, {{0, 50}, {0, -14}}, 0.75f},
        {"circular press jumps", 0, 0, 0.25f, true, false, {{50, 0}}, Circulaire(kPi)},
        {"bottom gap holds at 1", 0, 0, 0.5f, true, false, {{60, 95}, {40, 95}}, 1.0f},
        {"bottom gap holds at 0", 0, 0, 0.5f, true, false, {{40, 95}, {60, 95}}, 0.0f},
        {"stepped crosses the gap", 0, 0, 0.5f, true, true, {{60, 95}, {40, 95}}, 0.0f},
        {"centre keeps the value", 0, 0, 0.3f, true, false, {{50, 50}}, 0.3f},
        {"relative press keeps", 1, 0, 0.4f, true, false, {{0, 50}}, 0.4f},
        {"relative adds the turn", 1, 0, 0.4f, true, false, {{0, 50}, {50, 0}}, 0.65f},
    };
    for (const CasGeste& c : cas)
    {
        SCOPED_TRACE(c.nom);
        // A new instrument per case, so values, writes and journal all start empty.
        InstrumentTemoin i;
        i.mode = c.mode;
        i.valeurs[7] = c.debut;
        AKnobStyle style = StyleCadran();
        style.circular = c.circulaire;
        style.stepped = c.cran;
        // Index 7 with -1 as the second index, so no case here can send a drag to another
        // parameter.
        AKnob k(&style, &i, 7, -1, true);
        k.mousePressed(c.chemin[0].x, c.chemin[0].y, static_cast<int>(c.boutons));
        for (size_t p = 1; p < c.chemin.size(); ++p)
            k.mouseDragged(c.chemin[p].x, c.chemin[p].y);
        k.mouseReleased(0, 0);
        EXPECT_NEAR(i.getParameter(7), c.attendu, 1e-4);
        // Whatever the path, one gesture opens and closes exactly one bracket on parameter 7, even
        // when the value ends where it began.
        EXPECT_EQ(i.journal, (Journal{"begin 7", "end 7"}));
        // Every intermediate write during the drag must stay within 0..1, not just the final one.
        for (const auto& e : i.ecritures)
            EXPECT_TRUE(e.second >= 0.0f && e.second <= 1.0f);
    }
}

// One wheel notch adds 1/16, so 0.5 becomes 0.5625, while 0.99 plus 1/16 is clamped to 1. Each
// notch gets its own begin/end pair.
TEST_F(KnobTest, WheelStepIsBracketedAndClamped)
{
    AKnobStyle style = StyleCadran();
    AKnob k(&style, &inst, 3, -1, true);
    inst.valeurs[3] = 0.5f;
    k.onWheel(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(3), 0.5625f);
    inst.valeurs[3] = 0.99f;
    k.onWheel(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(3), 1.0f);
    EXPECT_EQ(inst.journal, (Journal{"begin 3", "end 3", "begin 3", "end 3"}));
}

// With 5 frames each click adds 0.2, starting from 0 because parameter 2 was never set. The fifth
// click wraps from 0.8 to 0 instead of reaching 1.
TEST_F(KnobTest, StepOnClickCyclesThroughFiveFrames)
{
    AKnobStyle style(nullptr, 20, 20, 5, false, nullptr);
    style.stepOnClick = true;
    AKnob k(&style, &inst, 2, -1, true);
    std::vector<float> vu;
    for (int c = 0; c < 5; ++c)
    {
        k.mousePressed(10, 10, VSTGUI::kLButton);
        k.mouseReleased(10, 10);
        vu.push_back(inst.getParameter(2));
    }
    const std::vector<float> attendu = {0.2f, 0.4f, 0.6f, 0.8f, 0.0f};
    for (size_t n = 0; n < attendu.size(); ++n)
        EXPECT_NEAR(vu[n], attendu[n], 1e-5) << n;
}

// A second click 200 ms after the first, inside the 300 ms window, writes the default 0.5. The
// first click, and a third click 400 ms after the second, leave the value alone, so with a
// double-click time set a single click is expected not to step.
TEST_F(KnobTest, DoubleClickSetsTheDefaultAndNeverSteps)
{
    AKnobStyle style(nullptr, 20, 20, 5, false, nullptr);
    style.stepOnClick = true;
    style.doubleClickTime = 300;
    style.defaultValue = 0.5f;
    inst.valeurs[4] = 0.2f;
    AKnob k(&style, &inst, 4, -1, true);
    k.mousePressed(10, 10, VSTGUI::kLButton);
    k.mouseReleased(10, 10);
    EXPECT_FLOAT_EQ(inst.getParameter(4), 0.2f);
    setTimeMillisForTests(100200);
    k.mousePressed(10, 10, VSTGUI::kLButton);
    k.mouseReleased(10, 10);
    EXPECT_FLOAT_EQ(inst.getParameter(4), 0.5f);
    setTimeMillisForTests(100600);
    k.mousePressed(10, 10, VSTGUI::kLButton);
    k.mouseReleased(10, 10);
    EXPECT_FLOAT_EQ(inst.getParameter(4), 0.5f);
}

// A shift press with secondary index 2 sends the whole drag to parameter 2: 64 px up moves it from
// 0 to 0.5, while parameter 1 and the frame stay at 0.25. The next wheel notch edits parameter 1
// again, taking it from 0.25 to 0.3125.
TEST_F(KnobTest, ShiftEditsTheSecondaryForOneDragWhileTheFrameFollowsThePrimary)
{
    AKnobStyle style = StyleCadran();
    inst.valeurs[1] = 0.25f;
    inst.valeurs[2] = 0.0f;
    AKnob k(&style, &inst, 1, 2, true);
    k.mousePressed(50, 50, VSTGUI::kShift);
    k.mouseDragged(50, -14);
    k.mouseReleased(50, -14);
    EXPECT_FLOAT_EQ(inst.getParameter(2), 0.5f);
    EXPECT_FLOAT_EQ(inst.getParameter(1), 0.25f);
    EXPECT_EQ(k.getCurrentFrame(), AKnob::computeFrame(0.25f, 101));
    EXPECT_EQ(inst.journal, (Journal{"begin 2", "end 2"}));
    k.onWheel(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(1), 0.3125f);
}

// In learn mode a shift press targets the secondary index (6) and a plain press the primary (5).
// Each press logs window and then learn, opens no begin/end, and stepOnClick does not move the
// value.
TEST_F(KnobTest, LearnClickOpensTheWindowAndItsReleaseEndsNothing)
{
    AKnobStyle style = StyleCadran();
    style.stepOnClick = true;
    inst.apprend = true;
    inst.valeurs[5] = 0.4f;
    AKnob k(&style, &inst, 5, 6, true);
    k.mousePressed(50, 50, VSTGUI::kShift);
    k.mouseReleased(50, 50);
    k.mousePressed(50, 50, VSTGUI::kLButton);
    k.mouseReleased(50, 50);
    EXPECT_EQ(inst.journal, (Journal{"window 6", "learn 6", "window 5", "learn 5"}));
    EXPECT_FLOAT_EQ(inst.getParameter(5), 0.4f);
}

// The drag leaves 0.75. With the clock at +100 ms an idle still leaves 0.75 in the parameter, and
// at +201 ms it is back at the middle, 0.5.
TEST_F(KnobTest, SpringBackGlidesToTheMiddleIn200Ms)
{
    AKnobStyle style = StyleCadran();
    style.springBack = true;
    inst.valeurs[9] = 0.5f;
    AKnob k(&style, &inst, 9, -1, true);
    k.mousePressed(50, 50, VSTGUI::kLButton);
    k.mouseDragged(50, -14);
    k.mouseReleased(50, -14);
    setTimeMillisForTests(100100);
    k.idle();
    EXPECT_FLOAT_EQ(inst.getParameter(9), 0.75f);
    setTimeMillisForTests(100201);
    k.idle();
    EXPECT_FLOAT_EQ(inst.getParameter(9), 0.5f);
}

// Out-of-range values and NaN clamp to the first or last frame; 1.0 maps to frame 4, the last of
// 5, never past it.
TEST_F(KnobTest, ComputeFrameStaysOnTheStrip)
{
    const struct
    {
        float v;
        int frames, attendu;
    } cas[] = {{0.0f, 5, 0}, {0.2f, 5, 1}, {0.99f, 5, 4}, {1.0f, 5, 4}, {-3.0f, 5, 0}, {7.0f, 5, 4}, {NAN, 5, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(AKnob::computeFrame(c.v, c.frames), c.attendu) << c.v;
}

// Echoes arrive straight through the instrument's GuiInterface. 0.01 stays on frame 0 of 10, so
// the knob stays up to date, while 0.55 lands on frame 5 and marks the knob for repaint.
TEST_F(KnobTest, EchoesMoveTheFrameAndRepaintOnlyWhenItChanges)
{
    AKnobStyle style(nullptr, 20, 20, 10, false, nullptr);
    AKnob k(&style, &inst, 11, -1, true);
    k.setUpToDate(true);
    inst.gui.setParameter(11, 0.01f);
    EXPECT_TRUE(k.isUpToDate());
    inst.gui.setParameter(11, 0.55f);
    EXPECT_EQ(k.getCurrentFrame(), 5);
    EXPECT_FALSE(k.isUpToDate());
}

// setHighlight(-1) on the echo side must leave the panel alone; only update(), run on the GUI
// thread, marks the panel stale. isUpToDate is qualified so that AComponent's version runs rather
// than any APanel override. The knob is destroyed before the panel, so it is removed from the
// panel first.
TEST_F(KnobTest, RemovingTheHighlightRepaintsTheParentPanelOnTheGuiThread)
{
    APanel panneau;
    panneau.setBounds(0, 0, 200, 200);
    AKnobStyle style(nullptr, 20, 20, 10, false, nullptr);
    AKnob k(&style, &inst, 11, -1, true);
    panneau.addComponent(&k);
    k.setHighlight(2.0f);
    EXPECT_EQ(k.getHighlight(), 2);
    panneau.setUpToDate(true);
    k.setHighlight(-1.0f);
    EXPECT_TRUE(panneau.AComponent::isUpToDate()) << "the echo's thread leaves the panel alone";
    VSTGUI::CRect change;
    k.update(nullptr, 0, 0, change);
    EXPECT_FALSE(panneau.AComponent::isUpToDate());
    panneau.removeComponent(&k);
}

// Construction registers one receptor on each of the two indices, and destruction removes both.
// The final echo on 12 must then find no destroyed knob to reach.
TEST_F(KnobTest, ADestroyedKnobHearsNoEcho)
{
    AKnobStyle style = StyleCadran();
    {
        AKnob k(&style, &inst, 12, 13, true);
        EXPECT_EQ(inst.gui.NbrReceptors(12), 1);
        EXPECT_EQ(inst.gui.NbrReceptors(13), 1);
    }
    EXPECT_EQ(inst.gui.NbrReceptors(12), 0);
    EXPECT_EQ(inst.gui.NbrReceptors(13), 0);
    inst.gui.setParameter(12, 0.5f);
}

// Fine moves the frame by up to 4 of 100 on either side of coarse. Coarse 0.5 shows 54 with fine
// at 1, 46 with fine at 0, and 50 with fine at 0.5; the sum clamps to frames 0 and 100.
TEST_F(KnobTest, DoubleKnobShowsCoarsePlusAShareOfFine)
{
    const struct
    {
        float coarse, fine;
        int frame;
    } cas[] = {{0.5f, 1.0f, 54}, {0.5f, 0.0f, 46}, {0.5f, 0.5f, 50}, {1.0f, 1.0f, 100}, {0.0f, 0.0f, 0}};
    for (const auto& c : cas)
    {
        InstrumentTemoin i;
        i.valeurs[20] = c.coarse;
        i.valeurs[21] = c.fine;
        AKnobStyle style = StyleCadran();
        ADoubleKnob k(&style, &i, 20, 21, true);
        EXPECT_EQ(k.getCurrentFrame(), c.frame) << c.coarse << " " << c.fine;
    }
}

// The instrument hands back every name in one buffer that the next call overwrites, so the knob
// must hold its own copy of "Nom20".
TEST_F(KnobTest, DoubleKnobNameIsABoundedCopy)
{
    AKnobStyle style = StyleCadran();
    ADoubleKnob k(&style, &inst, 20, 21, true);
    EXPECT_STREQ(k.getNameBuffer(), "Nom20");
}

// A shift press starts a fine drag on 21. Coarse automation to 0.1 in mid-drag must not redirect
// it, so 32 px up adds 0.25 to fine, taking it from 0.5 to 0.75, and only 21 is bracketed.
TEST_F(KnobTest, AutomationDuringAFineDragDoesNotMoveTheDragToCoarse)
{
    AKnobStyle style = StyleCadran();
    inst.valeurs[20] = 0.5f;
    inst.valeurs[21] = 0.5f;
    ADoubleKnob k(&style, &inst, 20, 21, true);
    k.mousePressed(50, 50, VSTGUI::kShift);
    inst.setParameter(20, 0.1f); // the host's automation of coarse
    k.mouseDragged(50, 18);
    k.mouseReleased(50, 18);
    EXPECT_FLOAT_EQ(inst.getParameter(20), 0.1f);
    EXPECT_FLOAT_EQ(inst.getParameter(21), 0.75f);
    EXPECT_EQ(inst.journal, (Journal{"begin 21", "end 21"}));
    // Outside a gesture an echo still picks what the wheel edits.
    inst.setParameter(20, 0.2f);
    // After the echo set coarse to 0.2, one notch adds 1/16 to coarse, giving 0.2625.
    k.onWheel(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(20), 0.2625f);
}

// In learn mode a right click targets the fine index 21 and logs no begin/end.
TEST_F(KnobTest, DoubleKnobLearnClickEndsNothing)
{
    AKnobStyle style = StyleCadran();
    inst.apprend = true;
    ADoubleKnob k(&style, &inst, 20, 21, true);
    k.mousePressed(50, 50, VSTGUI::kRButton);
    k.mouseReleased(50, 50);
    EXPECT_EQ(inst.journal, (Journal{"window 21", "learn 21"}));
}
