// The updater window in the test's own process, against the test resources
// server and install helper; what it shows is read from its component tree.

#include "InstallerEnvironment.h"
#include "PkexecHelperLauncher.h"
#include "UpdaterWindow.h"
#include "UpdaterWorld.h"

#include <gtest/gtest.h>

using namespace Tobrisk::Testing;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Updater::UpdaterPanel;
using Tobrisk::Updater::UpdaterWindow;

namespace {

// Each dispatch slice lasts 10 ms, so a condition is checked about every 10 ms.
constexpr int kPumpSliceMs = 10;
// This is the upper bound for any one PumpUntil wait.
constexpr auto kLimit = std::chrono::seconds(10);

// Runs the message loop until the condition holds or the limit passes.
template <class Condition>
bool PumpUntil(Condition condition)
{
    // After the deadline the condition is tried once more, so an event delivered in the final
    // slice still counts. The result is false only if that last check fails too.
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(kPumpSliceMs);
    }
    return true;
}

// The tests take a stop message sent to the loop as the window quitting.
bool QuitAsked()
{
    return juce::MessageManager::getInstance()->hasStopMessageBeenSent();
}

juce::Component* Child(juce::Component& parent, const juce::String& name)
{
    for (juce::Component* child : parent.getChildren()) {
        if (child->getName() == name)
            return child;
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == name)
            return child;
    }
    return nullptr;
}

std::string Message(UpdaterWindow& window)
{
    return dynamic_cast<juce::Label*>(Child(window.GetPanel(), UpdaterPanel::kMessageName))->getText().toStdString();
}

bool Shown(UpdaterWindow& window, const char* name)
{
    juce::Component* child = Child(window.GetPanel(), name);
    return child != nullptr && child->isVisible();
}

// Returns the visibility of the first ProgressBar child, or false when the panel has none.
bool BarShown(UpdaterWindow& window)
{
    for (juce::Component* child : window.GetPanel().getChildren())
        if (dynamic_cast<juce::ProgressBar*>(child) != nullptr)
            return child->isVisible();
    return false;
}

// What the window says at the moment it appears: a fast failure may have
// replaced it before the test's next look.
class MessageOnAppearing : private juce::ComponentListener {
public:
    // Listens on the window itself and stops in the destructor. The listener is declared after the
    // window, so it is destroyed first.
    explicit MessageOnAppearing(UpdaterWindow& window) : mWindow(window) { mWindow.addComponentListener(this); }
    ~MessageOnAppearing() override { mWindow.removeComponentListener(this); }
    const std::string& Text() const { return mText; }

private:
    void componentVisibilityChanged(juce::Component& component) override
    {
        // Only the first time the window becomes visible is recorded, and later shows keep that
        // text.
        if (component.isVisible() && mText.empty())
            mText = Message(mWindow);
    }

    UpdaterWindow& mWindow;
    std::string mText;
};

// Init, then the message loop until the description is in and the window
// either shows or gives up.
bool Start(UpdaterWindow& window)
{
    // The checks short-circuit: a failing Init skips the loop. If a quit comes before the window
    // appears, the final isVisible is false.
    return window.Init() && PumpUntil([&] { return window.isVisible() || QuitAsked(); }) && window.isVisible();
}

UpdateStatus StatusOf(UpdaterWindow& window)
{
    // Reads the installer status for kSku and "soft", the same key the resume test passes to
    // notify.
    return window.GetManager().GetProduct({UpdaterWorld::kSku, "soft"}).installer.GetStatus();
}

// A fresh JUCE message loop per test, so that one test's quit does not end the next's loop.
class UpdaterWindowTest : public ::testing::Test {
protected:
    // Skipping in SetUp also skips the body, and TearDown then resets a null pointer.
    void SetUp() override
    {
        if (!HasDisplay())
            GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)";
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { mJuce.reset(); }
    // A new message loop: a quit stays in the loop it was sent to.
    void FreshLoop()
    {
        // Resetting before creating matters. While the old initialiser is alive, a new one would
        // share its message manager, stop message included.
        mJuce.reset();
        mJuce = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> mJuce;
};

} // namespace

// Each script gets a fresh loop because the previous pass ended in a quit. The checksum mismatch
// fails after one request, and the six cut answers fail after six.
TEST_F(UpdaterWindowTest, FailedDownloadsShowUpdateFailedAndQuitWithoutRelaunch)
{
    ServerScript mismatch;
    mismatch.wrongChecksum = true;
    ServerScript broken;
    broken.cutAnswers = 6;
    for (const ServerScript& script : {mismatch, broken}) {
        FreshLoop();
        UpdaterWorld world(script);
        world.ApplyInProcess();
        UpdaterWindow window(UpdaterWorld::kSku, world.Server());
        const MessageOnAppearing appearing(window);
        ASSERT_TRUE(Start(window));
        // While it downloads, the window stays above other windows.
        EXPECT_TRUE(window.isAlwaysOnTop());
        EXPECT_EQ(appearing.Text(), UpdaterWindow::kDownloadingText);
        // After showing the failure, the window quits on its own.
        ASSERT_TRUE(PumpUntil(QuitAsked));
        EXPECT_EQ(Message(window), UpdaterWindow::kUpdateFailedText);
        // mShouldRelaunch is read directly and stays false when the download fails.
        EXPECT_FALSE(window.mShouldRelaunch);
        EXPECT_EQ(world.FileRequests(), script.cutAnswers > 0 ? 6 : 1);
        EXPECT_FALSE(world.Installed());
    }
}

TEST_F(UpdaterWindowTest, ResumeIsScheduledNotWaitedFor)
{
    // cutAnswers = 1 breaks the first download halfway, which leaves a paused download to resume.
    ServerScript script;
    script.cutAnswers = 1;
    UpdaterWorld world(script);
    world.ApplyInProcess();
    UpdaterWindow window(UpdaterWorld::kSku, world.Server());
    ASSERT_TRUE(Start(window));
    // Driven by hand from here: the window's own tick and events are off.
    window.Terminate();
    UpdateManager& manager = window.GetManager();
    ASSERT_TRUE(PumpUntil([&] {
        // ProcessState runs inside the condition, once per slice, until the download reports
        // paused.
        manager.ProcessState();
        return StatusOf(window) == kStatusDownloadPaused;
    }));
    window.notify({UpdaterWorld::kSku, "soft"});
    EXPECT_EQ(StatusOf(window), kStatusDownloadPaused) << "the resume must not run inside the notification";
    // So far the server has seen only the cut request.
    EXPECT_EQ(world.FileRequests(), 1);
    // Only the message loop runs here, with no ProcessState call, so whatever notify posted has to
    // move the status to in progress.
    ASSERT_TRUE(PumpUntil([&] { return StatusOf(window) == kStatusDownloadInProgress; }));
    ASSERT_TRUE(PumpUntil([&] {
        manager.ProcessState();
        return StatusOf(window) == kStatusInstallerAvailable;
    }));
    // Two requests: the cut one and its single resume.
    EXPECT_EQ(world.FileRequests(), 2);
}

TEST_F(UpdaterWindowTest, FailedInstallOffersTheInstallerAndQuit)
{
    ServerScript script;
    // noPackage leaves K2.pkg out of the image, so the download succeeds but the install fails.
    script.noPackage = true;
    UpdaterWorld world(script);
    world.ApplyInProcess();
    ASSERT_TRUE(world.StartHelper());
    UpdaterWindow window(UpdaterWorld::kSku, world.Server());
    ASSERT_TRUE(Start(window));
    // The quit button appearing marks the install-failed panel.
    ASSERT_TRUE(PumpUntil([&] { return Shown(window, UpdaterPanel::kQuitText); }));
    EXPECT_EQ(Message(window), UpdaterWindow::kInstallFailedText);
    EXPECT_TRUE(Shown(window, UpdaterPanel::kLaunchText));
    EXPECT_FALSE(BarShown(window));
    EXPECT_FALSE(QuitAsked());

    // The interactive install (its opening command stands in here) takes
    // the window off the top. Opening the folder installs nothing: the
    // window says so and stays, with the buttons, the image and the download.
    dynamic_cast<juce::Button*>(Child(window.GetPanel(), UpdaterPanel::kLaunchText))->triggerClick();
    // ApplyInProcess set the open command to "true", so the launch finishes at once without
    // opening anything.
    ASSERT_TRUE(PumpUntil([&] { return !window.isAlwaysOnTop(); }));
    ASSERT_TRUE(PumpUntil([&] { return Message(window) == UpdaterWindow::kInstallerOpenedText; }));
    EXPECT_TRUE(Shown(window, UpdaterPanel::kLaunchText) && Shown(window, UpdaterPanel::kQuitText));
    EXPECT_NE(StatusOf(window), kStatusInstallComplete);
    EXPECT_FALSE(QuitAsked());
    EXPECT_FALSE(world.DownloadsEmpty());
    EXPECT_FALSE(world.ImageFoldersGone());

    dynamic_cast<juce::Button*>(Child(window.GetPanel(), UpdaterPanel::kQuitText))->triggerClick();
    // Only the quit button ends the loop; nothing before it asked to stop.
    ASSERT_TRUE(PumpUntil(QuitAsked));
    EXPECT_FALSE(window.mShouldRelaunch);
}

TEST_F(UpdaterWindowTest, CancelledPasswordEndsTheInstallWaitWithItsReason)
{
    UpdaterWorld world({});
    world.ApplyInProcess();
    // pkexec's stand-in: the user closes the password dialog.
    auto environment = std::make_shared<InstallerEnvironment>(*InstallerEnvironment::Current());
    // The launcher runs sh -c "exit 126" in place of pkexec. The socket path is never created.
    environment->helperLauncher = std::make_shared<PkexecHelperLauncher>(std::vector<std::string>{"sh", "-c", "exit 126", "sh"},
                                                                         world.Path("never.sock"), PkexecHelperLauncher::kStartWait);
    InstallerEnvironment::SetCurrent(environment);
    UpdaterWindow window(UpdaterWorld::kSku, world.Server());
    ASSERT_TRUE(Start(window));
    // Well within the time a password may take to type.
    ASSERT_TRUE(PumpUntil([&] { return Shown(window, UpdaterPanel::kQuitText); }));
    // The window reads that exit status as a password that was not given.
    EXPECT_EQ(Message(window), std::string(UpdaterWindow::kInstallFailedText) + "\nthe administrator password was not given");
    EXPECT_FALSE(world.Installed());
    EXPECT_FALSE(window.mShouldRelaunch);
}

TEST_F(UpdaterWindowTest, CompletedInstallSetsTheRelaunchFlagAndQuits)
{
    // With no script options the download, helper and install all succeed, and the window quits by
    // itself.
    UpdaterWorld world({});
    world.ApplyInProcess();
    ASSERT_TRUE(world.StartHelper());
    UpdaterWindow window(UpdaterWorld::kSku, world.Server());
    ASSERT_TRUE(Start(window));
    ASSERT_TRUE(PumpUntil(QuitAsked));
    EXPECT_TRUE(window.mShouldRelaunch);
    EXPECT_TRUE(world.Installed());
    EXPECT_TRUE(world.DownloadsEmpty());
}

TEST_F(UpdaterWindowTest, SlowDescriptionNeitherHoldsInitNorTheUpdaterPastItsDeadline)
{
    ServerScript script;
    // The description drips out at 100 ms intervals and is cut after 40 bytes. The 300 ms deadline
    // has to end the wait long before that.
    script.dripDescriptionMs = 100;
    UpdaterWorld world(script);
    world.ApplyInProcess();
    NetworkLimits limits;
    limits.descriptionDeadline = std::chrono::milliseconds(300);
    UpdaterWindow window(UpdaterWorld::kSku, world.Server(), limits);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(window.Init());
    // Init has to return within 100 ms, so the description is not fetched inside it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << "Init waited on the network";
    ASSERT_TRUE(PumpUntil(QuitAsked));
    // The 300 ms deadline plus the loop slices has to end well within 1.5 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    // With no description the window never shows and no file is requested.
    EXPECT_TRUE(window.HasFailedToStart());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(world.FileRequests(), 0);
}

TEST_F(UpdaterWindowTest, DownloadLongerThanAnnouncedFailsWithItsReasonAndLeavesNoFile)
{
    ServerScript script;
    // 8 << 20 adds 8 MiB of 'x' bytes after the image, beyond the size the description announces.
    script.floodBytes = 8 << 20;
    UpdaterWorld world(script);
    world.ApplyInProcess();
    UpdaterWindow window(UpdaterWorld::kSku, world.Server());
    ASSERT_TRUE(Start(window));
    ASSERT_TRUE(PumpUntil(QuitAsked));
    const std::string message = Message(window);
    // rfind(..., 0) == 0 checks that the message starts with the failure text followed by the
    // start of its reason.
    EXPECT_EQ(message.rfind(std::string(UpdaterWindow::kUpdateFailedText) + "\nthe server offers more than the ", 0), 0u) << message;
    EXPECT_TRUE(world.DownloadsEmpty());
    EXPECT_FALSE(window.mShouldRelaunch);
    EXPECT_FALSE(world.Installed());
}
