/*
 * Implements the learn dialogs with JUCE alert windows; each call returns only after its window
 * closes, and only the name dialog builds its window by hand.
 */
#include "JuceLearnDialogProvider.h"

#include <juce_gui_basics/juce_gui_basics.h>

void JuceLearnDialogProvider::showMessage(const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, title, message);
}

bool JuceLearnDialogProvider::askOkCancel(const juce::String& title, const juce::String& message,
                                          const juce::String& okButton, const juce::String& cancelButton)
{
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::InfoIcon, title, message, okButton,
                                              cancelButton);
}

bool JuceLearnDialogProvider::askText(const juce::String& title, const juce::String& message,
                                      const juce::String& fieldName, const juce::String& initialText,
                                      const juce::String& label, const juce::String& okButton,
                                      const juce::String& cancelButton, juce::String& text)
{
    juce::AlertWindow window(title, message, juce::MessageBoxIconType::QuestionIcon);
    // The last argument keeps the field a plain text box rather than a password box.
    window.addTextEditor(fieldName, initialText, label, false);
    // Return presses Save and Escape presses Cancel, so the keyboard yields the same result codes
    // as the buttons.
    window.addButton(okButton, kConfirmed, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton(cancelButton, kCancelled, juce::KeyPress(juce::KeyPress::escapeKey));
    window.setWantsKeyboardFocus(true);
    window.setAlwaysOnTop(true);
    const int result = window.runModalLoop();
    // The field is read after the loop whatever the result, which is why a cancelled dialog still
    // fills `text`.
    text = window.getTextEditorContents(fieldName);
    return result == kConfirmed;
}
