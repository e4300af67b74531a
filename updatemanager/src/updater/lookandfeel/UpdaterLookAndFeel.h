#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tobrisk::Updater {

// The updater's look: JUCE's third look with a plain, flat progress bar.
class UpdaterLookAndFeel : public juce::LookAndFeel_V3 {
public:
    // Text height as a share of the bar's height.
    static constexpr float kTextHeightRatio = 0.6f;

    UpdaterLookAndFeel();

    // The background, then the done part from the left edge; an indeterminate
    // (negative) progress draws no fill and no animation.
    void drawProgressBar(juce::Graphics& graphics, juce::ProgressBar& bar, int width, int height, double progress,
                         const juce::String& text) override;
};

} // namespace Tobrisk::Updater
