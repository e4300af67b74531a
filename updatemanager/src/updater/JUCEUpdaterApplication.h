#pragma once

#include "UpdaterWindow.h"
#include "lookandfeel/UpdaterLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <vector>

namespace Tobrisk::Updater {

// The updater as a JUCE application: reads the command line, installs the
// look and creates the window, which runs the update. What to start after a
// successful update is left in the statics for main.
class JUCEUpdaterApplication : public juce::JUCEApplication {
public:
    static constexpr const char* kApplicationName = "Updater";
    static constexpr const char* kApplicationVersion = "1.1.0.598";
    static constexpr int kStartFailureStatus = 1;

    // Set at shutdown from the window: start the relaunch command.
    static bool sShouldRelaunch;
    // The program path and arguments that followed "--", unchanged.
    static std::vector<std::string> sRelaunchCommandLine;
    // The arguments after the program name, byte for byte as main received
    // them (JUCE's own copies pass through its UTF-8 strings, which would
    // change a path that is not valid UTF-8).
    static std::vector<std::string> sArguments;

    ~JUCEUpdaterApplication() override;

    const juce::String getApplicationName() override { return kApplicationName; }
    const juce::String getApplicationVersion() override { return kApplicationVersion; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted(const juce::String&) override {}

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;

private:
    // Start-up failure: the window (and with it the update manager's
    // workers) and the logger end before the process does.
    [[noreturn]] void EndAtStartup();

    std::unique_ptr<UpdaterWindow> mWindow;
    std::unique_ptr<UpdaterLookAndFeel> mLookAndFeel;
};

} // namespace Tobrisk::Updater

namespace Tobrisk {
// The factory the JUCE loop creates the application with.
juce::JUCEApplicationBase* juce_CreateApplication();
} // namespace Tobrisk
