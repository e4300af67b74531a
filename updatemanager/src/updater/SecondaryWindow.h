#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Tobrisk::Updater {

// A window for log lines, created with the updater window and never shown:
// nothing puts anything into it. Its close button only hides it.
class SecondaryWindow : public juce::DocumentWindow {
public:
    static constexpr const char* kTitle = "Log window";

    SecondaryWindow();
    void closeButtonPressed() override;
};

} // namespace Tobrisk::Updater
