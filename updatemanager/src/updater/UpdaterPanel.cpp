/*
 * The updater window's content: a message line above a progress bar. In manual-install mode,
 * launch and quit buttons take the bar's place and call the callbacks given at construction.
 */
#include "UpdaterPanel.h"

#include <algorithm>

namespace Tobrisk::Updater {

UpdaterPanel::UpdaterPanel(const juce::String& name, std::function<void()> launch, std::function<void()> quit)
    : juce::Component(name), mMessage(kMessageName, juce::String()), mProgressBar(mProgress), mLaunchButton(kLaunchText),
      mQuitButton(kQuitText), mLaunch(std::move(launch)), mQuit(std::move(quit))
{
    mMessage.setJustificationType(juce::Justification::centred);
    addAndMakeVisible(mMessage);
    addAndMakeVisible(mProgressBar);
    mLaunchButton.addListener(this);
    mQuitButton.addListener(this);
    // The buttons start hidden; ShowManualInstall swaps them with the bar.
    addChildComponent(mLaunchButton);
    addChildComponent(mQuitButton);
}

UpdaterPanel::~UpdaterPanel()
{
    // Undoes the listener registrations made in the constructor.
    mLaunchButton.removeListener(this);
    mQuitButton.removeListener(this);
}

void UpdaterPanel::SetMessage(const std::string& text)
{
    mMessage.setText(juce::String(text), juce::sendNotificationAsync);
}

void UpdaterPanel::ShowManualInstall(bool show)
{
    mProgressBar.setVisible(!show);
    mLaunchButton.setVisible(show);
    mQuitButton.setVisible(show);
}

void UpdaterPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Example: with h of 200 the message fills the top 100 pixels, and the bottom edges of both
    // the bar and the buttons sit at 150. The bar is at most half the panel's height, and the
    // buttons are centred at a quarter and three quarters of the width.
    const int barHeight = std::min(h / 2, kBarMaxHeight);
    mMessage.setBounds(0, 0, w, h / 2);
    mProgressBar.setBounds(kBarMargin, 3 * h / 4 - barHeight, w - 2 * kBarMargin, barHeight);
    const int buttonY = 3 * h / 4 - kButtonHeight;
    mLaunchButton.setBounds(w / 4 - kButtonWidth / 2, buttonY, kButtonWidth, kButtonHeight);
    mQuitButton.setBounds(3 * w / 4 - kButtonWidth / 2, buttonY, kButtonWidth, kButtonHeight);
}

void UpdaterPanel::buttonClicked(juce::Button* button)
{
    if (button == &mLaunchButton && mLaunch)
        mLaunch();
    else if (button == &mQuitButton && mQuit)
        mQuit();
}

} // namespace Tobrisk::Updater
