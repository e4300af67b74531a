#pragma once
#include <string>

// The import and export dialogs of the file interface and the library's
// warning box, behind a small seam so
// that tests can answer them. The process uses JUCE's file choosers unless a
// provider is installed with SetCurrent.
class FileDialogProvider
{
public:
    virtual ~FileDialogProvider() = default;

    // Asks for one existing file; false when cancelled. `patterns` is a
    // ';'-separated list of wildcards such as "*.xyz2;*.xyz".
    virtual bool ChooseFileToOpen(const std::string& title, const std::string& patterns,
                                  std::string& chosenPath) = 0;
    // Asks for a file to save; false when cancelled. `proposedName` is the
    // file name offered first (may be empty).
    virtual bool ChooseFileToSave(const std::string& title, const std::string& pattern,
                                  const std::string& proposedName, std::string& chosenPath) = 0;
    // A question with a confirming and a cancelling button; true to confirm.
    virtual bool Confirm(const std::string& title, const std::string& message,
                         const std::string& confirmButton, const std::string& cancelButton) = 0;

    // A warning with one button.
    virtual void Warn(const std::string& title, const std::string& message) = 0;
    // A notice with one button and the information icon; a provider
    // without one of its own shows it as a warning.
    virtual void Inform(const std::string& title, const std::string& message) { Warn(title, message); }

    // The provider in use; JUCE's dialogs unless one was installed.
    static FileDialogProvider& Current();
    // Installs a provider (not owned); null restores JUCE's dialogs.
    static void SetCurrent(FileDialogProvider* provider);
};
