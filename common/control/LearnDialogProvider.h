#pragma once
#include <juce_core/juce_core.h>

// The message box, the two-button question and the name dialog of the
// learn menu, behind a small seam so that tests can answer them. The
// process uses JUCE's modal alert windows unless a provider is installed.
class LearnDialogProvider
{
public:
    virtual ~LearnDialogProvider() = default;

    // An information box with one button.
    virtual void showMessage(const juce::String& title, const juce::String& message) = 0;
    // An information box with two buttons; true for the first.
    virtual bool askOkCancel(const juce::String& title, const juce::String& message, const juce::String& okButton,
                             const juce::String& cancelButton) = 0;
    // A question with one text field; true when confirmed. `text` holds the
    // field's contents when the dialog closes, however it closes.
    virtual bool askText(const juce::String& title, const juce::String& message, const juce::String& fieldName,
                         const juce::String& initialText, const juce::String& label, const juce::String& okButton,
                         const juce::String& cancelButton, juce::String& text) = 0;

    // The provider in use; JUCE's dialogs unless one was installed.
    static LearnDialogProvider& Current();
    // Installs a provider (not owned); null restores JUCE's dialogs.
    static void SetCurrent(LearnDialogProvider* provider);
};
