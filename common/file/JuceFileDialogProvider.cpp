/*
 * Picks which dialog provider answers and implements the JUCE one. Current returns the installed
 * provider when one was stored, else a JUCE provider made on the first call. Each dialog turns its
 * UTF-8 arguments into JUCE strings and runs a modal chooser or alert box. A chooser copies the
 * full path into the caller's string only when the user confirms.
 */
#include "JuceFileDialogProvider.h"

#include <atomic>

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// Read and written atomically; null selects the built-in JUCE dialogs.
std::atomic<FileDialogProvider*> sInstalled{nullptr};

juce::String Utf8(const std::string& text)
{
    return juce::String::fromUTF8(text.c_str());
}
} // namespace

FileDialogProvider& FileDialogProvider::Current()
{
    // Built on the first call even when a provider is installed, and kept for the rest of the
    // process.
    static JuceFileDialogProvider juceDialogs;
    FileDialogProvider* installed = sInstalled.load();
    return installed != nullptr ? *installed : juceDialogs;
}

void FileDialogProvider::SetCurrent(FileDialogProvider* provider)
{
    sInstalled.store(provider);
}

bool JuceFileDialogProvider::ChooseFileToOpen(const std::string& title, const std::string& patterns,
                                              std::string& chosenPath)
{
    // Starts in the user's home folder; the last argument asks for the platform's native chooser.
    juce::FileChooser chooser(Utf8(title), juce::File::getSpecialLocation(juce::File::userHomeDirectory),
                              Utf8(patterns), true);
    if (!chooser.browseForFileToOpen())
        return false;
    chosenPath = chooser.getResult().getFullPathName().toStdString();
    return true;
}

bool JuceFileDialogProvider::ChooseFileToSave(const std::string& title, const std::string& pattern,
                                              const std::string& proposedName, std::string& chosenPath)
{
    juce::File start = juce::File::getSpecialLocation(juce::File::userHomeDirectory);
    // The proposed name is first stripped of characters a file name cannot hold, so the dialog
    // opens on a valid file in the home folder.
    if (!proposedName.empty())
        start = start.getChildFile(juce::File::createLegalFileName(Utf8(proposedName)));
    juce::FileChooser chooser(Utf8(title), start, Utf8(pattern), true);
    // The replace question is ours, asked after the extension is settled.
    if (!chooser.browseForFileToSave(false))
        return false;
    chosenPath = chooser.getResult().getFullPathName().toStdString();
    return true;
}

bool JuceFileDialogProvider::Confirm(const std::string& title, const std::string& message,
                                     const std::string& confirmButton, const std::string& cancelButton)
{
    // True only for the confirming button; closing the box counts as cancel.
    return juce::AlertWindow::showOkCancelBox(juce::MessageBoxIconType::QuestionIcon, Utf8(title),
                                              Utf8(message), Utf8(confirmButton), Utf8(cancelButton));
}

void JuceFileDialogProvider::Warn(const std::string& title, const std::string& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::WarningIcon, Utf8(title), Utf8(message));
}

void JuceFileDialogProvider::Inform(const std::string& title, const std::string& message)
{
    juce::AlertWindow::showMessageBox(juce::MessageBoxIconType::InfoIcon, Utf8(title), Utf8(message));
}
