#pragma once

#include "SecondaryWindow.h"
#include "UpdateManager.h"
#include "UpdaterPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <utility>

namespace Tobrisk::Updater {

// The "Auto Update" window: owns the update manager, registers one product,
// and follows it through download, verification and install, pumping the
// manager from a 50 ms timer and reacting to its product-change events.
// Everything runs on the JUCE message thread.
class UpdaterWindow : public juce::DocumentWindow,
                      public IEventListener<UpdateManager::ProductChangedEvent>,
                      public juce::Timer {
public:
    using SecondaryWindow = Updater::SecondaryWindow;
    using Key = UpdateManager::UpdateManager::Key;

    static constexpr const char* kTitle = "Auto Update";
    static constexpr const char* kPanelName = "main";
    static constexpr int kWidth = 300;
    static constexpr int kHeight = 100;
    static constexpr int kTimerIntervalMs = 50;
    // A broken download is resumed this many times; the next break ends the update.
    static constexpr int kMaxResumes = 5;
    // The pause before a broken download is resumed.
    static constexpr int kResumeDelayMs = 200;
    // The version the product is registered with: anything released is newer.
    static constexpr const char* kRegisteredVersion = "0.0";

    static constexpr const char* kDownloadingText = "Downloading latest version...";
    static constexpr const char* kInstallingText = "Install in progress...";
    static constexpr const char* kUpdateFailedText = "Update failed.";
    static constexpr const char* kInstallFailedText = "Install failed.";
    static constexpr const char* kInstallerOpenedText = "The installer was opened; finish the install there, then quit.";
    static constexpr const char* kNotHandledText = "Update status not handled: ";

    UpdaterWindow(const std::string& sku, const std::string& server);
    ~UpdaterWindow() override;

    // Registers the product and starts a fresh download, then shows the
    // window. False when the update cannot start (unknown product, no
    // usable version, system too old, an error, a download that does not
    // start); the window is then not shown and the caller ends the process.
    virtual bool Init();
    virtual void Terminate();

    void closeButtonPressed() override;
    void notify(const UpdateManager::ProductChangedEvent& event) override;
    void timerCallback() override;
    void LaunchManualInstall();

    UpdaterPanel& GetPanel() { return mPanel; }
    UpdateManager::UpdateManager& GetManager() { return mManager; }

    // Read by the application at shutdown: start the relaunch command.
    bool mShouldRelaunch = false;

private:
    const UpdateManager::ProductModel* FindProduct() const;
    void ReportMissingProduct();
    void OnPaused();
    void ResumeDownload();
    void ShowInstallFailed(const UpdateManager::ProductModel& product);

    UpdaterPanel mPanel;
    SecondaryWindow mLogWindow;
    UpdateManager::UpdateManager mManager;
    bool mQuitRequested = false;
    Key mKey;
    bool mInstallLaunched = false;
    int mResumeCount = 0;
};

} // namespace Tobrisk::Updater
