/*
 * Stands in for the file dialogs while it lives. Construction makes it the current
 * FileDialogProvider and destruction clears that. Each dialog answers from fields a test sets
 * beforehand and records what it was asked in fields the test reads afterwards.
 */
#pragma once
#include <string>
#include <vector>

#include "FileDialogProvider.h"

// Answers the dialogs as a test arranges.
class ScriptedDialogs : public FileDialogProvider
{
public:
    ScriptedDialogs() { FileDialogProvider::SetCurrent(this); }
    // Sets the current provider to null, not back to one set before this object.
    ~ScriptedDialogs() override { FileDialogProvider::SetCurrent(nullptr); }

    bool ChooseFileToOpen(const std::string& title, const std::string& patterns, std::string& chosen) override
    {
        lastTitle = title;
        lastPattern = patterns;
        chosen = answer;
        // An empty answer plays a cancel: chosen becomes empty and the call returns false.
        return !answer.empty();
    }
    bool ChooseFileToSave(const std::string& title, const std::string& pattern, const std::string& proposed,
                          std::string& chosen) override
    {
        lastTitle = title;
        lastPattern = pattern;
        lastProposed = proposed;
        chosen = answer;
        return !answer.empty();
    }
    bool Confirm(const std::string& title, const std::string&, const std::string&, const std::string&) override
    {
        // Only a confirmation's title is kept; its message and button labels are dropped.
        questions.push_back(title);
        return confirm;
    }

    void Warn(const std::string& title, const std::string& message) override
    {
        warnings.push_back(title + ": " + message);
    }

    std::string answer;
    bool confirm = true;
    std::vector<std::string> warnings;
    std::string lastTitle, lastPattern, lastProposed;
    std::vector<std::string> questions;
};
