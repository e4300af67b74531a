#pragma once
#include "FileDialogProvider.h"

// The dialogs as JUCE's native file choosers and a modal question box. They
// run modally on the calling thread, the editor's GUI thread.
class JuceFileDialogProvider : public FileDialogProvider
{
public:
    bool ChooseFileToOpen(const std::string& title, const std::string& patterns,
                          std::string& chosenPath) override;
    bool ChooseFileToSave(const std::string& title, const std::string& pattern,
                          const std::string& proposedName, std::string& chosenPath) override;
    bool Confirm(const std::string& title, const std::string& message, const std::string& confirmButton,
                 const std::string& cancelButton) override;
    void Warn(const std::string& title, const std::string& message) override;
    void Inform(const std::string& title, const std::string& message) override;
};
