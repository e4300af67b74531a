/*
 * Draws the updater's progress bar flat: a background fill, a left-aligned fill for the done part
 * and centred text sized to the bar.
 */
#include "UpdaterLookAndFeel.h"

namespace Tobrisk::Updater {

UpdaterLookAndFeel::UpdaterLookAndFeel()
{
    // Sets the fill colour of the done part.
    setColour(juce::ProgressBar::foregroundColourId, juce::Colours::lightblue);
}

void UpdaterLookAndFeel::drawProgressBar(juce::Graphics& graphics, juce::ProgressBar& bar, int width, int height, double progress,
                                         const juce::String& text)
{
    const juce::Colour background = bar.findColour(juce::ProgressBar::backgroundColourId);
    const juce::Colour foreground = bar.findColour(juce::ProgressBar::foregroundColourId);
    graphics.fillAll(background);
    if (progress >= 0.0) {
        // Progress above 1 is capped at full width; a bar 200 px wide at 0.456 fills 91 px after
        // truncation.
        const double done = std::min(progress, 1.0);
        graphics.setColour(foreground);
        graphics.fillRect(0, 0, static_cast<int>(width * done), height);
    }
    if (text.isNotEmpty()) {
        graphics.setColour(juce::Colour::contrasting(background, foreground));
        // A bar 30 px high gets an 18 px font.
        graphics.setFont(static_cast<float>(height) * kTextHeightRatio);
        graphics.drawText(text, 0, 0, width, height, juce::Justification::centred, false);
    }
}

} // namespace Tobrisk::Updater
