#pragma once
#include "LearnDialogProvider.h"

// The learn menu's dialogs as JUCE alert windows, each run modally on the
// GUI thread.
class JuceLearnDialogProvider : public LearnDialogProvider
{
public:
    void showMessage(const juce::String& title, const juce::String& message) override;
    bool askOkCancel(const juce::String& title, const juce::String& message, const juce::String& okButton,
                     const juce::String& cancelButton) override;
    bool askText(const juce::String& title, const juce::String& message, const juce::String& fieldName,
                 const juce::String& initialText, const juce::String& label, const juce::String& okButton,
                 const juce::String& cancelButton, juce::String& text) override;

    // Button results of the name dialog.
    static constexpr int kConfirmed = 1;
    static constexpr int kCancelled = 0;
};
