// Over random sequences of presses, drags, releases, wheel steps and learn
// clicks on knobs, double knobs, sliders and the pad, every end of a
// gesture follows a begin of the same parameter, and every begin is ended.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "ADoubleKnob.h"
#include "AJoystick.h"
#include "AJoystickStyle.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "CButtonState.h"
#include "GuiUtilities.h"
#include "InstrumentTemoin.h"

namespace
{
// Open gestures per parameter; false on an end with none open.
bool Rejoue(const std::vector<std::string>& journal, std::map<int, int>& ouverts)
{
    // Learn and window entries are skipped. std::map's operator[] starts an unseen index at 0, so
    // an end with no begin before it drops the count to -1 and stops the replay.
    for (const std::string& e : journal)
    {
        const bool debut = e.rfind("begin ", 0) == 0;
        const bool fin = e.rfind("end ", 0) == 0;
        if (!debut && !fin)
            continue;
        const int index = std::stoi(e.substr(e.find(' ') + 1));
        if (debut)
            ++ouverts[index];
        else if (--ouverts[index] < 0)
            return false;
    }
    return true;
}
} // namespace

TEST(GestesAleatoires, EveryEndFollowsABeginOfTheSameIndexAndEveryBeginEnds)
{
    constexpr long kBoutons[] = {VSTGUI::kLButton, VSTGUI::kShift, VSTGUI::kRButton, VSTGUI::kAlt,
                                 VSTGUI::kShift | VSTGUI::kAlt};
    // A fixed seed makes each of the 200 sequences the same on every run, so a failing sequence
    // number can be replayed.
    std::mt19937 hasard(1234);
    for (int sequence = 0; sequence < 200; ++sequence)
    {
        InstrumentTemoin inst;
        // Knob mode 0, 1 or 2, chosen once per sequence.
        inst.mode = static_cast<int>(hasard() % 3);
        AKnobStyle styleKnob(nullptr, 40, 40, 31, false, nullptr);
        // The style options vary with the sequence number, so double clicks, step clicks, spring
        // back and the three-step slider each appear in some sequences.
        styleKnob.doubleClickTime = (sequence % 2) != 0 ? 300 : 0;
        styleKnob.stepOnClick = (sequence % 3) == 0;
        styleKnob.springBack = (sequence % 5) == 0;
        ASliderStyle styleSlider(nullptr, nullptr, 10, 60, 10, 8, 0, 0, 50, (sequence % 4) == 0 ? 3 : 0, nullptr);
        styleSlider.stepOnClick = true;
        AJoystickStyle stylePad(nullptr, nullptr, nullptr, 100, 100, 10, 10, 10, 10, 80, 80, 0);
        std::vector<std::unique_ptr<AComponent>> widgets;
        widgets.push_back(std::make_unique<AKnob>(&styleKnob, &inst, 1, 2, true));
        widgets.push_back(std::make_unique<ADoubleKnob>(&styleKnob, &inst, 3, 4, true));
        widgets.push_back(std::make_unique<ASlider>(&styleSlider, &inst, 5, true));
        widgets.push_back(std::make_unique<AJoystick>(&stylePad, &inst, 6, 7, true));
        // t advances by 0 to 399 ms per step, so some click pairs fall inside the 300 ms
        // double-click window and some fall outside it.
        std::int64_t t = 100000;
        for (int pas = 0; pas < 60; ++pas)
        {
            t += static_cast<std::int64_t>(hasard() % 400);
            setTimeMillisForTests(t);
            AComponent& w = *widgets[hasard() % widgets.size()];
            // Points run from -10 to 109, so some land outside the widgets.
            const int x = static_cast<int>(hasard() % 120) - 10;
            const int y = static_cast<int>(hasard() % 120) - 10;
            switch (hasard() % 7)
            {
            case 0:
            case 1:
                w.mousePressed(x, y, static_cast<int>(kBoutons[hasard() % 5]));
                break;
            case 2:
            case 3:
                w.mouseDragged(x, y);
                break;
            case 4:
                w.mouseReleased(x, y);
                break;
            case 5:
                w.onWheel(x, y, (hasard() % 2) != 0 ? 1.0f : -1.0f);
                break;
            // Toggles learn mode and writes a random parameter 1..7 with a value from 0 to 0.99.
            // The instrument echoes that write to every listening widget, including one in
            // mid-drag.
            default:
                inst.apprend = !inst.apprend;
                // Echoes from elsewhere: automation of every parameter.
                inst.setParameter(static_cast<int>(1 + hasard() % 7), static_cast<float>(hasard() % 100) / 100.0f);
                break;
            }
            // An idle after every step lets springs and timers run while gestures are still open.
            w.idle();
        }
        // A release on each widget closes any gesture still open before the journal is checked.
        for (auto& w : widgets)
            w->mouseReleased(0, 0);
        std::map<int, int> ouverts;
        ASSERT_TRUE(Rejoue(inst.journal, ouverts)) << "sequence " << sequence;
        // Any count left above zero is a begin that was never ended.
        for (const auto& o : ouverts)
            EXPECT_EQ(o.second, 0) << "sequence " << sequence << " index " << o.first;
    }
    setTimeMillisForTests(-1);
}
