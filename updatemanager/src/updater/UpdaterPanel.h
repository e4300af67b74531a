#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

namespace Tobrisk::Updater {

// The updater window's content: a one-line message over a progress bar, or,
// once an install has failed, the buttons that offer an interactive install
// or quitting.
class UpdaterPanel : public juce::Component, public juce::Button::Listener {
public:
    static constexpr const char* kMessageName = "message";
    static constexpr const char* kLaunchText = "Launch Installer";
    static constexpr const char* kQuitText = "Quit";
    static constexpr int kBarMargin = 10;
    static constexpr int kBarMaxHeight = 30;
    static constexpr int kButtonWidth = 110;
    static constexpr int kButtonHeight = 24;

    UpdaterPanel(const juce::String& name, std::function<void()> launch, std::function<void()> quit);
    ~UpdaterPanel() override;

    void SetMessage(const std::string& text);
    // 0..1; negative for an indeterminate bar.
    void SetProgress(double value) { mProgress = value; }
    // The buttons instead of the bar.
    void ShowManualInstall(bool show);

    void resized() override;
    void buttonClicked(juce::Button* button) override;

private:
    double mProgress = 0.0;        // what the bar shows, read by the bar's own timer
    juce::Label mMessage;
    juce::ProgressBar mProgressBar;
    juce::TextButton mLaunchButton;
    juce::TextButton mQuitButton;
    std::function<void()> mLaunch;
    std::function<void()> mQuit;
};

} // namespace Tobrisk::Updater
