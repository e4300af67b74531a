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

    UpdaterWindow(const std::string& sku, const std::string& server, const UpdateManager::NetworkLimits& limits = {});
    ~UpdaterWindow() override;

    // Starts asking the server for the product's description and returns
    // true at once: the message loop never waits on the network. When the
    // description is in, the timer starts a fresh download and shows the
    // window; when the update cannot start (unknown product, no usable
    // version, system too old, an error, a download that does not start)
    // the window is never shown, HasFailedToStart() becomes true and the
    // application is asked to quit.
    virtual bool Init();
    bool HasFailedToStart() const { return mFailedToStart; }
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
    // The rest of the start once the description is in; false when the
    // update cannot start.
    bool Start();
    const UpdateManager::ProductModel* FindProduct() const;
    std::string UpdateFailedText(const UpdateManager::ProductModel& product) const;
    void ReportMissingProduct();
    void OnPaused(const UpdateManager::ProductModel& product);
    void ResumeDownload();
    void ShowInstallFailed(const UpdateManager::ProductModel& product);

    UpdaterPanel mPanel;
    SecondaryWindow mLogWindow;
    UpdateManager::UpdateManager mManager;
    bool mQuitRequested = false;
    Key mKey;
    bool mInstallLaunched = false;
    int mResumeCount = 0;
    bool mStarted = false;
    bool mFailedToStart = false;
};

} // namespace Tobrisk::Updater
