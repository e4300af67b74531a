#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <X11/Xlib.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include "CMapLookAndFeel.h"
#include "JuceBootstrap.h"
#include "VeilleInfobulles.h"

// Needs a display (the GUI layer opens the X connection); CI runs the suite
// without one, so this checks the start-up wherever a display exists.
TEST(JuceBootstrap, InstallsTheDialogLookWakesTooltipsForDialogsAndRemovesWhatWasLeftOpen)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    // Outside a stand-alone application JUCE leaves X errors to the host;
    // without a window manager the server sends a few harmless ones.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    juceInit();
    ASSERT_NE(JuceBootstrap::LookAndFeel(), nullptr);
    EXPECT_NE(JuceBootstrap::TooltipWindow(), nullptr);
    EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(),
              static_cast<juce::LookAndFeel*>(JuceBootstrap::LookAndFeel()));
    EXPECT_EQ(juce::LookAndFeel::getDefaultLookAndFeel().findColour(juce::AlertWindow::backgroundColourId),
              CMapLookAndFeel::kBackColor);

    // Asleep while no dialog shows, awake (watching the mouse for a dialog's
    // tooltips) while one does, asleep again after it.
    const int veille = VeilleInfobulles::kPeriodeVeilleMs * 3;
    juce::MessageManager::getInstance()->runDispatchLoopUntil(veille);
    EXPECT_FALSE(JuceBootstrap::TooltipWindowAwake());
    auto dialog = std::make_unique<juce::DocumentWindow>("dialog", juce::Colours::black, 0);
    dialog->addToDesktop();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(veille);
    EXPECT_TRUE(JuceBootstrap::TooltipWindowAwake());
    dialog.reset();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(veille);
    EXPECT_FALSE(JuceBootstrap::TooltipWindowAwake());

    auto* leftOpen = new juce::DocumentWindow("left open", juce::Colours::black, 0);
    leftOpen->addToDesktop();
    juceTerminate();
    EXPECT_EQ(JuceBootstrap::LookAndFeel(), nullptr);
    EXPECT_EQ(JuceBootstrap::TooltipWindow(), nullptr);
}
