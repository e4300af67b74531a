// The learn menu's real dialogs: JUCE alert windows run modally, answered
// from the message loop they run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <juce_gui_basics/juce_gui_basics.h>

#include "JuceLearnDialogProvider.h"

namespace
{
// Once the dialog is the modal window, `answer` reads and closes it.
void AnswerWhenShown(std::function<void(juce::AlertWindow&)> answer)
{
    // Posts a check to the message loop that the modal dialog runs. If no alert window is modal
    // yet, the check reposts itself until one is, then passes that window to `answer`.
    juce::MessageManager::callAsync([answer] {
        if (auto* w = dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()))
            answer(*w);
        else
            AnswerWhenShown(answer);
    });
}

// Joins the labels of the window's text buttons with '/', in child order, for example Yes/No.
std::string Buttons(juce::AlertWindow& w)
{
    std::string s;
    for (juce::Component* child : w.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            s += (s.empty() ? "" : "/") + button->getButtonText().toStdString();
    return s;
}
} // namespace

TEST(JuceLearnDialogs, RunModallyAndReturnTheAnswers)
{
    // JUCE windows need an X display, so without DISPLAY the test is skipped rather than failed.
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    juce::ScopedJuceInitialiser_GUI gui;
    JuceLearnDialogProvider dialogs;
    std::string seen;

    for (const bool yes : {true, false})
    {
        AnswerWhenShown([&seen, yes](juce::AlertWindow& w) {
            seen = w.getName().toStdString() + " " + Buttons(w);
            // Exiting with 1 answers yes and 0 answers no; askOkCancel returns which one was
            // given.
            w.exitModalState(yes ? 1 : 0);
        });
        EXPECT_EQ(dialogs.askOkCancel("Remove A?", "Are you sure you want to remove A?", "Yes", "No"), yes);
        EXPECT_EQ(seen, "Remove A? Yes/No");
    }

    AnswerWhenShown([&seen](juce::AlertWindow& w) {
        seen = w.getName().toStdString() + " " + Buttons(w);
        w.exitModalState(0);
    });
    dialogs.showMessage("Error", "could not add configuration, already exists");
    // Only the title is checked: rfind at position 0 tests that seen starts with "Error ".
    EXPECT_EQ(seen.rfind("Error ", 0), 0u);

    for (const int result : {JuceLearnDialogProvider::kConfirmed, JuceLearnDialogProvider::kCancelled})
    {
        AnswerWhenShown([&seen, result](juce::AlertWindow& w) {
            seen = w.getName().toStdString() + " " + Buttons(w) + " "
                   + w.getTextEditorContents("configName").toStdString();
            // The field is set to Lead before the dialog closes with either result, while seen has
            // already captured its initial New Config.
            w.getTextEditor("configName")->setText("Lead");
            w.exitModalState(result);
        });
        juce::String name;
        EXPECT_EQ(dialogs.askText("New configuration name", "Please enter", "configName", "New Config",
                                  "Configuration name:", "Save", "Cancel", name),
                  result == JuceLearnDialogProvider::kConfirmed);
        EXPECT_EQ(seen, "New configuration name Save/Cancel New Config");
        EXPECT_EQ(name, "Lead") << "the field is read however the dialog closes";
    }
}
