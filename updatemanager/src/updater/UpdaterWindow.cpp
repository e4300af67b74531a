/*
 * Runs one product's update from the message thread: Init registers the product with the manager
 * and starts a 50 ms timer, whose ticks first poll until the description is in and then call Start
 * once to launch the download and show the window. After that, each tick pumps the manager and
 * rereads the status, while notify reacts to product-change events. Failures before an install
 * ends the update; after an install has been launched, the panel shows the manual-install buttons
 * instead. Every ending, successful or not, goes through closeButtonPressed, which quits the
 * application.
 */
#include "UpdaterWindow.h"

#include "ProductType.h"

#include <cstdio>
#include <stdexcept>

namespace Tobrisk::Updater {

using namespace Tobrisk::UpdateManager;

// An empty server string falls back to kProdServer, so a missing --server still reaches a server.
UpdaterWindow::UpdaterWindow(const std::string& sku, const std::string& server, const NetworkLimits& limits)
    : juce::DocumentWindow(kTitle, juce::Colours::lightgrey, juce::DocumentWindow::closeButton, true),
      mPanel(kPanelName, [this] { LaunchManualInstall(); }, [this] { closeButtonPressed(); }),
      mManager("", server.empty() ? std::string(kProdServer) : server,
               Tobrisk::UpdateManager::UpdateManager::kNativePlatform, HttpClient::kTimeout, limits),
      mKey(sku, ProductType::kSoft)
{
}

UpdaterWindow::~UpdaterWindow()
{
    // The timer and the listener are stopped before the panel is detached, so no tick or event
    // reaches a panel that is half torn down.
    Terminate();
    // The panel is a member shown with setContentNonOwned, so it is only detached here, not
    // deleted.
    clearContentComponent();
}

bool UpdaterWindow::Init()
{
    mPanel.setBounds(0, 0, kWidth, kHeight);
    // Resets every start flag, so a repeated Init polls for the description again from a clean
    // state.
    mResumeCount = 0;
    mStarted = false;
    mFailedToStart = false;
    mManager.StartAddProduct(mKey, kRegisteredVersion);
    startTimer(kTimerIntervalMs);
    return true;
}

bool UpdaterWindow::Start()
{
    mManager.AddListener(static_cast<IEventListener<ProductChangedEvent>*>(this));
    const ProductModel* product = FindProduct();
    if (product == nullptr)
        return false;
    const UpdateStatus status = product->installer.GetStatus();
    // A download that fails to launch ends the start just like an unusable status.
    if (status == kStatusUnknown || status == kStatusOsNotSupported || status == kStatusError || !mManager.LaunchDownload(mKey, true))
        return false;
    mPanel.SetMessage(kDownloadingText);
    setUsingNativeTitleBar(true);
    centreWithSize(kWidth, kHeight);
    setVisible(true);
    // The panel was sized in Init; passing true lets the window follow the panel's size.
    setContentNonOwned(&mPanel, true);
    toFront(true);
    setAlwaysOnTop(true);
    return true;
}

void UpdaterWindow::Terminate()
{
    stopTimer();
    mManager.RemoveListener(static_cast<IEventListener<ProductChangedEvent>*>(this));
}

const ProductModel* UpdaterWindow::FindProduct() const
{
    try {
        return &mManager.GetProduct(mKey);
    } catch (const std::out_of_range&) {
        return nullptr;
    }
}

void UpdaterWindow::ReportMissingProduct()
{
    // Writes to stdout with no trailing newline.
    std::fputs(("Error: Product " + mKey.first + " not found").c_str(), stdout);
    mPanel.SetMessage(kUpdateFailedText);
    mQuitRequested = true;
}

void UpdaterWindow::notify(const ProductChangedEvent&)
{
    const ProductModel* product = FindProduct();
    if (product == nullptr) {
        ReportMissingProduct();
        return;
    }
    const UpdateStatus status = product->installer.GetStatus();
    switch (status) {
    case kStatusUpdateNeeded:
    case kStatusDownloadInProgress:
        // Any progress resets the resume budget, so only consecutive breaks count toward
        // kMaxResumes.
        mResumeCount = 0;
        mPanel.SetMessage(kDownloadingText);
        mPanel.SetProgress(product->downloader->GetProgress());
        break;
    case kStatusDownloadPaused:
        OnPaused(*product);
        break;
    case kStatusDownloadError:
    case kStatusError:
        mPanel.SetProgress(0.0);
        // Before an install, an error ends the update; after one, the user gets the manual-install
        // buttons instead.
        if (mInstallLaunched) {
            ShowInstallFailed(*product);
        } else {
            mPanel.SetMessage(UpdateFailedText(*product));
            mQuitRequested = true;
        }
        break;
    case kStatusInstallerAvailable:
        // A later event with the same status does not launch the installer a second time.
        if (!mInstallLaunched) {
            mInstallLaunched = true;
            mManager.LaunchInstall(mKey, true);
            mPanel.SetMessage(kInstallingText);
            // A negative value makes the bar indeterminate until the installer reports a real
            // progress.
            mPanel.SetProgress(-1.0);
        }
        break;
    case kStatusInstallInProgress:
        mPanel.SetMessage(kInstallingText);
        if (const double progress = product->installer.GetProgress(); progress >= 0.0)
            mPanel.SetProgress(progress);
        break;
    case kStatusInstallComplete:
        mManager.CancelDownload(mKey);
        mShouldRelaunch = true;
        mQuitRequested = true;
        closeButtonPressed();
        break;
    default:
        std::fputs((kNotHandledText + std::to_string(status)).c_str(), stdout);
        break;
    }
}

void UpdaterWindow::OnPaused(const ProductModel& product)
{
    // Post-increment: with kMaxResumes 5, pauses one to five see 0..4 and are resumed, and the
    // sixth pause sees 5 and ends the update.
    const int resumes = mResumeCount++;
    if (resumes < kMaxResumes) {
        // The pause before resuming is a timer, not a wait: the message
        // thread goes on painting and pumping the manager meanwhile.
        juce::Timer::callAfterDelay(kResumeDelayMs, [window = juce::Component::SafePointer<UpdaterWindow>(this)] {
            // The SafePointer is null if the window was deleted during the delay, so the resume is
            // skipped.
            if (window != nullptr)
                window->ResumeDownload();
        });
        return;
    }
    mPanel.SetProgress(0.0);
    mPanel.SetMessage(UpdateFailedText(product));
    mQuitRequested = true;
}

std::string UpdaterWindow::UpdateFailedText(const ProductModel& product) const
{
    const std::string reason = product.downloader->GetFailureReason();
    // For example, the reason "timeout" gives "Update failed.\ntimeout".
    return reason.empty() ? std::string(kUpdateFailedText) : std::string(kUpdateFailedText) + "\n" + reason;
}

void UpdaterWindow::ResumeDownload()
{
    // Nothing is resumed once the update is ending.
    if (!mQuitRequested && FindProduct() != nullptr)
        mManager.LaunchDownload(mKey, false);
}

void UpdaterWindow::ShowInstallFailed(const ProductModel& product)
{
    // After "Launch Installer" nothing here knows whether the user installed:
    // the window stays, with the image and the download, until they quit.
    const std::string reason = product.installer.GetFailureReason();
    // An installer opened for the user gets its own message in place of the failure reason.
    if (product.installer.WasOpenedForUser())
        mPanel.SetMessage(kInstallerOpenedText);
    else
        mPanel.SetMessage(reason.empty() ? std::string(kInstallFailedText) : std::string(kInstallFailedText) + "\n" + reason);
    mPanel.ShowManualInstall(true);
}

void UpdaterWindow::timerCallback()
{
    if (!mStarted) {
        // False means the description is not in yet; the next tick asks again.
        if (!mManager.FinishAddProduct())
            return;
        mStarted = true;
        // Start runs only once, because mStarted is set before it is called.
        if (!Start()) {
            mFailedToStart = true;
            closeButtonPressed();
        }
        return;
    }
    mManager.ProcessState();
    mManager.ProcessCompletedInstallers();
    if (const ProductModel* product = FindProduct(); product == nullptr) {
        ReportMissingProduct();
    } else {
        // Polling repeats the progress and error handling from notify, so the bar moves even
        // between events.
        switch (product->installer.GetStatus()) {
        case kStatusDownloadInProgress:
            mPanel.SetProgress(product->downloader->GetProgress());
            break;
        case kStatusDownloadError:
        case kStatusError:
            if (mInstallLaunched)
                ShowInstallFailed(*product);
            else
                mQuitRequested = true;
            break;
        case kStatusInstallInProgress:
            if (const double progress = product->installer.GetProgress(); progress >= 0.0)
                mPanel.SetProgress(progress);
            break;
        default:
            break;
        }
    }
    // The quit flag is checked here on every tick, so a quit requested by notify or OnPaused
    // happens on the next tick.
    if (mQuitRequested)
        closeButtonPressed();
}

void UpdaterWindow::LaunchManualInstall()
{
    mManager.Update(mKey);
    if (mManager.LaunchInstall(mKey, false))
        setAlwaysOnTop(false);
}

void UpdaterWindow::closeButtonPressed()
{
    // Quitting is the only action taken here; the relaunch decision is left in mShouldRelaunch.
    juce::JUCEApplication::quit();
}

} // namespace Tobrisk::Updater
