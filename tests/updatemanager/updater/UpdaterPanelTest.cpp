/*
 * Tests UpdaterPanel and UpdaterLookAndFeel without any window. They check where the message
 * label, progress bar and two buttons are placed at two sizes, and how the manual-install mode
 * swaps the bar for the buttons and routes clicks to the callbacks. They also check which pixels
 * the look-and-feel paints in the bar's foreground colour. Each test holds a
 * ScopedJuceInitialiser_GUI for its whole run so that components can be created.
 */
#include "UpdaterPanel.h"
#include "lookandfeel/UpdaterLookAndFeel.h"

#include <gtest/gtest.h>

using Tobrisk::Updater::UpdaterLookAndFeel;
using Tobrisk::Updater::UpdaterPanel;

namespace {

// Finds a direct child by component name, or a button by its text, because the buttons are looked
// up by kLaunchText and kQuitText. The first match wins, and the result is null when nothing
// matches.
juce::Component* Child(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren()) {
        if (child->getName() == name)
            return child;
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == name)
            return child;
    }
    return nullptr;
}

// Returns the first direct child that is a ProgressBar, or null.
juce::Component* Bar(juce::Component& parent)
{
    for (juce::Component* child : parent.getChildren())
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr)
            return child;
    return nullptr;
}

} // namespace

// No window and no display: the panel lays itself out on its own.
TEST(UpdaterPanel, LayoutFollowsTheTableAtEverySize)
{
    juce::ScopedJuceInitialiser_GUI juce;
    struct Case {
        int width, height;
        juce::Rectangle<int> label, bar, launch, quit;
    };
    // At 300×100 the bar (y 45 to 75) overlaps the label's lower 5 px, and the buttons start at y
    // 51 inside the bar's area, because only one of the two is shown at a time.
    const Case cases[] = {
        {300, 100, {0, 0, 300, 50}, {10, 45, 280, 30}, {20, 51, 110, 24}, {170, 51, 110, 24}},
        // Below 60 px the bar is half the height.
        {300, 40, {0, 0, 300, 20}, {10, 10, 280, 20}, {20, 6, 110, 24}, {170, 6, 110, 24}},
    };
    for (const Case& c : cases) {
        // Both callbacks are empty. setBounds alone lays the children out, through the panel's
        // resized.
        UpdaterPanel panel("main", {}, {});
        panel.setBounds(0, 0, c.width, c.height);
        EXPECT_EQ(Child(panel, UpdaterPanel::kMessageName)->getBounds(), c.label) << c.height;
        EXPECT_EQ(Bar(panel)->getBounds(), c.bar) << c.height;
        EXPECT_EQ(Child(panel, UpdaterPanel::kLaunchText)->getBounds(), c.launch) << c.height;
        EXPECT_EQ(Child(panel, UpdaterPanel::kQuitText)->getBounds(), c.quit) << c.height;
    }
}

TEST(UpdaterPanel, ManualInstallSwapsTheBarForTheButtons)
{
    juce::ScopedJuceInitialiser_GUI juce;
    int launched = 0;
    int quits = 0;
    // The counters show how many times each callback fires.
    UpdaterPanel panel("main", [&] { ++launched; }, [&] { ++quits; });
    auto* launch = dynamic_cast<juce::Button*>(Child(panel, UpdaterPanel::kLaunchText));
    auto* quit = dynamic_cast<juce::Button*>(Child(panel, UpdaterPanel::kQuitText));
    ASSERT_TRUE(launch != nullptr && quit != nullptr);
    EXPECT_TRUE(Bar(panel)->isVisible());
    EXPECT_TRUE(Child(panel, UpdaterPanel::kMessageName)->isVisible());
    EXPECT_FALSE(launch->isVisible() || quit->isVisible());

    panel.ShowManualInstall(true);
    EXPECT_FALSE(Bar(panel)->isVisible());
    EXPECT_TRUE(launch->isVisible() && quit->isVisible());
    // buttonClicked is called directly, without a real click. Each call fires its callback once.
    panel.buttonClicked(launch);
    panel.buttonClicked(quit);
    panel.buttonClicked(quit);
    EXPECT_EQ(launched, 1);
    EXPECT_EQ(quits, 2);
    panel.ShowManualInstall(false);
    EXPECT_TRUE(Bar(panel)->isVisible());
    EXPECT_FALSE(launch->isVisible() || quit->isVisible());

    // Without callbacks a click does nothing.
    UpdaterPanel bare("main", {}, {});
    // Empty std::function callbacks must not be invoked, so the test passes simply by returning.
    bare.buttonClicked(dynamic_cast<juce::Button*>(Child(bare, UpdaterPanel::kQuitText)));
}

TEST(UpdaterLookAndFeel, BarFillsItsDonePartOnly)
{
    juce::ScopedJuceInitialiser_GUI juce;
    UpdaterLookAndFeel look;
    double progress = 0.0;
    juce::ProgressBar bar(progress);
    bar.setLookAndFeel(&look);
    const juce::Colour background = bar.findColour(juce::ProgressBar::backgroundColourId);
    const juce::Colour foreground = bar.findColour(juce::ProgressBar::foregroundColourId);
    EXPECT_EQ(foreground, juce::Colours::lightblue);
    struct Case {
        double progress;
        int filledWidth;
    };
    // Out-of-range progress is clamped. 2.0 fills all 100 px like 1.0, -1.0 fills nothing like
    // 0.0, and 0.25 fills 25 px.
    const Case cases[] = {{0.25, 25}, {1.0, 100}, {2.0, 100}, {-1.0, 0}, {0.0, 0}};
    for (const Case& c : cases) {
        juce::Image image(juce::Image::RGB, 100, 20, true);
        {
            juce::Graphics graphics(image);
            look.drawProgressBar(graphics, bar, 100, 20, c.progress, juce::String());
        }
        // The samples are the first pixel, the last filled column, the first unfilled column and
        // the last pixel. Columns outside 0..99, such as -1 when nothing is filled, are skipped.
        for (int x : {0, c.filledWidth - 1, c.filledWidth, 99}) {
            if (x < 0 || x > 99)
                continue;
            const juce::Colour expected = x < c.filledWidth ? foreground : background;
            EXPECT_EQ(image.getPixelAt(x, 10).getARGB(), expected.getARGB()) << c.progress << " at " << x;
        }
    }
    // The look-and-feel is detached before `look` is destroyed, because JUCE expects a
    // look-and-feel to outlive the components that use it.
    bar.setLookAndFeel(nullptr);
}
