/*
 * A hidden log window whose close button hides it instead of closing it.
 */
#include "SecondaryWindow.h"

namespace Tobrisk::Updater {

SecondaryWindow::SecondaryWindow() : juce::DocumentWindow(kTitle, juce::Colours::white, juce::DocumentWindow::allButtons, true)
{
}

void SecondaryWindow::closeButtonPressed()
{
    setVisible(false);
}

} // namespace Tobrisk::Updater
