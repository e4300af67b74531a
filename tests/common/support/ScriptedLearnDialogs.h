/*
 * Stands in for the learn menu's dialogs while it lives, becoming the current LearnDialogProvider
 * on construction and clearing it on destruction. Each call appends one formatted line to
 * messages, questions or nameDialogs in call order, and answers from yes, name and save.
 */
#pragma once
#include <string>
#include <vector>

#include "LearnDialogProvider.h"

// Answers the learn menu's dialogs as a test arranges, and writes down what
// they asked ("title | message").
class ScriptedLearnDialogs : public LearnDialogProvider
{
public:
    ScriptedLearnDialogs() { LearnDialogProvider::SetCurrent(this); }
    ~ScriptedLearnDialogs() override { LearnDialogProvider::SetCurrent(nullptr); }

    void showMessage(const juce::String& title, const juce::String& message) override
    {
        messages.push_back((title + " | " + message).toStdString());
    }
    bool askOkCancel(const juce::String& title, const juce::String& message, const juce::String& ok,
                     const juce::String& cancel) override
    {
        questions.push_back((title + " | " + message + " | " + ok + "/" + cancel).toStdString());
        // Every question gets the same answer; a test wanting different answers must change yes
        // between calls.
        return yes;
    }
    bool askText(const juce::String& title, const juce::String& message, const juce::String& field,
                 const juce::String& initial, const juce::String& label, const juce::String& ok,
                 const juce::String& cancel, juce::String& text) override
    {
        nameDialogs.push_back((title + " | " + message + " | " + field + "=" + initial + " | " + label + " | " + ok +
                               "/" + cancel)
                                  .toStdString());
        // The name goes back as the typed text even on Cancel: name "Pad" with save false gives
        // text "Pad" and a false return.
        text = juce::String::fromUTF8(name.c_str());
        return save;
    }

    std::string name;  // typed into the name dialog
    bool save = true;  // Save, or Cancel
    bool yes = true;   // Yes, or No
    std::vector<std::string> messages, questions, nameDialogs;
};
