// Sliders, switches, kick buttons, lamps and the pad.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "AJoystick.h"
#include "AJoystickStyle.h"
#include "AKickButton.h"
#include "ALamp.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "ASwitch.h"
#include "ASwitchStyle.h"
#include "CBitmapResources.h"
#include "CButtonState.h"
#include "CRecordingDrawContext.h"
#include "GuiUtilities.h"
#include "InstrumentTemoin.h"

namespace
{
using Journal = std::vector<std::string>;

// Every test starts at a fixed clock of 100000 ms; the lamp tests move the clock forward
// themselves to cross the 100 ms hold.
class ControlesTest : public ::testing::Test
{
protected:
    void SetUp() override { setTimeMillisForTests(100000); }
    void TearDown() override { setTimeMillisForTests(-1); }
    InstrumentTemoin inst;
};

// The source y of every image drawn.
std::vector<int> Sources(const VSTGUI::CRecordingDrawContext& ctx)
{
    std::vector<int> s;
    for (const std::string& a : ctx.appels)
        if (a.rfind("image ", 0) == 0)
            s.push_back(std::stoi(a.substr(a.rfind(' ') + 1)));
    return s;
}
} // namespace

// Handle travel is 42 px, with 1.0 at the top (0) and 0 at the bottom (42). Zero steps means
// continuous, so 0.5 sits at 21. Four steps put the handle on 42, 28, 14 or 0, and -2 or NaN fall
// to the bottom.
TEST_F(ControlesTest, SliderHandlePositions)
{
    const struct
    {
        float v;
        int steps, attendu;
    } cas[] = {{0.5f, 0, 21}, {1.0f, 0, 0}, {0.0f, 0, 42}, {0.1f, 4, 42},
               {0.3f, 4, 28}, {0.6f, 4, 14}, {0.9f, 4, 0}, {1.0f, 4, 0}, {-2.0f, 4, 42}, {NAN, 4, 42}};
    for (const auto& c : cas)
        EXPECT_EQ(ASlider::positionFor(c.v, 42, c.steps), c.attendu) << c.v << " " << c.steps;
}

// One step is refused with std::invalid_argument; two is the smallest count accepted, and
// elsewhere 0 means continuous.
TEST_F(ControlesTest, SliderStyleWithOneStepIsRefused)
{
    EXPECT_THROW(ASliderStyle(nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 1, nullptr), std::invalid_argument);
    EXPECT_NO_THROW(ASliderStyle(nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 2, nullptr));
}

// Dragging 64 px up (y 30 to -34) moves 0.25 to 0.75, and a 1000 px shift drag from there ends
// clamped at 1. On the four-step slider, one wheel notch from 0 gives 0.25, drawn at 28. Each drag
// or notch gets its own begin/end pair.
TEST_F(ControlesTest, SliderDragWheelAndBrackets)
{
    ASliderStyle continu(nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 0, nullptr);
    inst.valeurs[3] = 0.25f;
    ASlider s(&continu, &inst, 3, true);
    s.mousePressed(5, 30, VSTGUI::kLButton);
    s.mouseDragged(5, -34);
    s.mouseReleased(5, -34);
    EXPECT_FLOAT_EQ(inst.getParameter(3), 0.75f);
    s.mousePressed(5, 30, VSTGUI::kShift);
    s.mouseDragged(5, 30 - 1000);
    s.mouseReleased(5, 0);
    EXPECT_FLOAT_EQ(inst.getParameter(3), 1.0f);

    ASliderStyle quatre(nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 4, nullptr);
    inst.valeurs[4] = 0.0f;
    ASlider q(&quatre, &inst, 4, true);
    q.onWheel(0, 0, 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(4), 0.25f);
    EXPECT_EQ(q.getHandlePosition(), 28);
    EXPECT_EQ(inst.journal, (Journal{"begin 3", "end 3", "begin 3", "end 3", "begin 4", "end 4"}));
}

// With three steps the step is 1/3, and the 40 px travel puts 0.5 at y 20. A click below the
// handle steps down, a click above steps up, and going past either end wraps to the other.
TEST_F(ControlesTest, SliderClickStepsTowardTheClickAndWraps)
{
    ASliderStyle trois(nullptr, nullptr, 10, 60, 10, 8, 0, 0, 40, 3, nullptr);
    trois.stepOnClick = true;
    const struct
    {
        float debut;
        int clicY;
        float attendu;
    } cas[] = {
        {0.5f, 35, 0.5f - 1.0f / 3}, // handle at 20, click below: down
        {0.5f, 5, 0.5f + 1.0f / 3},  // click above: up
        {0.9f, 0, 0.0f},             // past 1 wraps to 0
        {0.1f, 55, 1.0f},            // below 0 wraps to 1
    };
    for (const auto& c : cas)
    {
        InstrumentTemoin i;
        i.valeurs[5] = c.debut;
        ASlider s(&trois, &i, 5, true);
        s.mousePressed(5, c.clicY, VSTGUI::kLButton);
        s.mouseReleased(5, c.clicY);
        EXPECT_NEAR(i.getParameter(5), c.attendu, 1e-5) << c.debut << " " << c.clicY;
    }
    // Two steps: always up.
    ASliderStyle deux(nullptr, nullptr, 10, 60, 10, 8, 0, 0, 40, 2, nullptr);
    deux.stepOnClick = true;
    inst.valeurs[6] = 1.0f;
    ASlider s(&deux, &inst, 6, true);
    s.mousePressed(5, 55, VSTGUI::kLButton);
    s.mouseReleased(5, 55);
    EXPECT_FLOAT_EQ(inst.getParameter(6), 0.0f);
}

// In learn mode the click only opens the learn window and starts learning on 5, with no gesture
// and no step.
TEST_F(ControlesTest, SliderLearnClickEndsNoGesture)
{
    ASliderStyle trois(nullptr, nullptr, 10, 60, 10, 8, 0, 0, 40, 3, nullptr);
    trois.stepOnClick = true;
    inst.apprend = true;
    inst.valeurs[5] = 0.5f;
    ASlider s(&trois, &inst, 5, true);
    s.mousePressed(5, 5, VSTGUI::kLButton);
    s.mouseReleased(5, 5);
    EXPECT_EQ(inst.journal, (Journal{"window 5", "learn 5"}));
    EXPECT_FLOAT_EQ(inst.getParameter(5), 0.5f);
}

TEST_F(ControlesTest, ThreePositionSwitchCyclesThroughBandCentres)
{
    ASwitchStyle style(nullptr, 20, 20, 3, false, nullptr);
    inst.valeurs[8] = 0.9f;
    ASwitch s(&style, &inst, 8, true);
    std::vector<float> vu;
    for (int c = 0; c < 3; ++c)
    {
        s.mousePressed(5, 5, VSTGUI::kLButton);
        vu.push_back(inst.getParameter(8));
    }
    EXPECT_NEAR(vu[0], 1.0f / 6, 1e-4);
    EXPECT_NEAR(vu[1], 0.5f, 1e-4);
    EXPECT_NEAR(vu[2], 5.0f / 6, 1e-4);
    EXPECT_TRUE(inst.journal.empty()) << "switch clicks are not gestures";
}

TEST_F(ControlesTest, DisabledSwitchShowsTheExtraFrame)
{
    // 80 px of 20 px frames is one more frame than the three states, which the style reads as a
    // disabled frame; the image is registered under 990001 so that CBitmap can load it by that id.
    juce::Image image(juce::Image::ARGB, 20, 80, true);
    VSTGUI::CBitmapResources::Enregistre(990001, image);
    auto* bitmap = new VSTGUI::CBitmap(990001);
    ASwitchStyle style(bitmap, 20, 20, 3, false, nullptr);
    EXPECT_TRUE(style.hasDisabledFrame);
    inst.valeurs[8] = 0.1f;
    ASwitch s(&style, &inst, 8, true);
    VSTGUI::CRecordingDrawContext ctx(40, 100);
    s.paint(&ctx, 0, 0);
    s.setEnabled(false);
    s.paint(&ctx, 0, 0);
    // Enabled at 0.1, the switch draws the first frame from y 0; disabled, it draws the fourth
    // from y 60.
    EXPECT_EQ(Sources(ctx), (std::vector<int>{0, 60}));
    bitmap->forget();
}

// Inverted, the press writes 0 and the release writes 1, each a plain write with no begin/end.
TEST_F(ControlesTest, InvertedKickButtonSendsZeroOnPressAndOneOnRelease)
{
    ASwitchStyle style(nullptr, 20, 20, 2, false, nullptr);
    AKickButton k(&style, &inst, 9);
    k.setInversion(1.0);
    k.mousePressed(5, 5, VSTGUI::kLButton);
    k.mouseReleased(5, 5);
    EXPECT_EQ(inst.ecritures, (std::vector<std::pair<int, float>>{{9, 0.0f}, {9, 1.0f}}));
    EXPECT_TRUE(inst.journal.empty());
}

// The hold counts from the pulse at 100000, not from the write of 0 at +40, so the lamp is still
// lit at +100 and out at +101.
TEST_F(ControlesTest, LampStaysLit100MsAfterItsLastPulse)
{
    ASwitchStyle style(nullptr, 10, 10, 2, false, nullptr);
    ALamp lampe(&style);
    lampe.setValue(1);
    setTimeMillisForTests(100040);
    lampe.setValue(0);
    EXPECT_EQ(lampe.getShownState(), 1);
    setTimeMillisForTests(100100);
    lampe.idle();
    EXPECT_EQ(lampe.getShownState(), 1);
    setTimeMillisForTests(100101);
    lampe.idle();
    EXPECT_EQ(lampe.getShownState(), 0);
}

// idle() reads the instrument's LED. Last seen lit at 100000, the lamp holds through +50 and goes
// out at +101.
TEST_F(ControlesTest, PolledLampFollowsTheInstrumentsLed)
{
    ASwitchStyle style(nullptr, 10, 10, 2, false, nullptr);
    ALamp lampe(&style, &inst, 3);
    inst.led = 1;
    lampe.idle();
    EXPECT_EQ(lampe.getShownState(), 1);
    inst.led = 0;
    setTimeMillisForTests(100050);
    lampe.idle();
    EXPECT_EQ(lampe.getShownState(), 1);
    setTimeMillisForTests(100101);
    lampe.idle();
    EXPECT_EQ(lampe.getShownState(), 0);
}

// From 0.5 and 0.5, a drag from (50, 50) to (150, 150) takes X to 1 and Y to 0, so moving down
// lowers Y. Both parameters open before either one closes. viewFor puts (1, 0) on view 80 and
// sends out-of-range or NaN input to 0 or 80.
TEST_F(ControlesTest, JoystickDragAndCursorViews)
{
    AJoystickStyle style(nullptr, nullptr, nullptr, 200, 200, 20, 20, 10, 10, 160, 160, 0);
    inst.valeurs[30] = 0.5f;
    inst.valeurs[31] = 0.5f;
    AJoystick pad(&style, &inst, 30, 31, true);
    pad.mousePressed(50, 50, VSTGUI::kLButton);
    pad.mouseDragged(150, 150);
    pad.mouseReleased(150, 150);
    EXPECT_FLOAT_EQ(inst.getParameter(30), 1.0f);
    EXPECT_FLOAT_EQ(inst.getParameter(31), 0.0f);
    EXPECT_EQ(AJoystick::viewFor(pad.getValueX(), pad.getValueY()), 80);
    EXPECT_EQ(inst.journal, (Journal{"begin 30", "begin 31", "end 30", "end 31"}));
    const struct
    {
        float x, y;
        int vue;
    } cas[] = {{1.0f, 0.875f, 9}, {0.0f, 1.0f, 0}, {0.0f, 0.875f, 17}, {-5.0f, 9.0f, 0}, {7.0f, -3.0f, 80},
               {NAN, NAN, 0}};
    for (const auto& c : cas)
        EXPECT_EQ(AJoystick::viewFor(c.x, c.y), c.vue) << c.x << " " << c.y;
}

// With learn on, a shift press opens the window and starts learning on Y (31), and the press still
// goes on into an ordinary drag that brackets both parameters.
TEST_F(ControlesTest, JoystickLearnClickGoesOnIntoADrag)
{
    AJoystickStyle style(nullptr, nullptr, nullptr, 200, 200, 20, 20, 10, 10, 160, 160, 0);
    inst.apprend = true;
    AJoystick pad(&style, &inst, 30, 31, true);
    pad.mousePressed(50, 50, VSTGUI::kShift);
    pad.mouseReleased(50, 50);
    EXPECT_EQ(inst.journal, (Journal{"window 31", "learn 31", "begin 30", "begin 31", "end 30", "end 31"}));
}
