/*
 * Tests Installer in two layers: the status derived from a download and its .confirm file, with
 * small helpers for mount points and image names, then whole installs run on the InstallThread
 * singleton against a real helper. InstallFixture gives each test its own downloads, runtime,
 * target and build folders and an InstallerEnvironment pointing at them; MakeImage writes an
 * image, MakeInstaller prepares an Installer, and tests call ConfirmDownload to record the size
 * and checksum the install later checks. InstallAndWait queues the installer and waits for the
 * thread to hand it back before reading its status. Failed installs must leave the runtime folder
 * empty and the target untouched.
 */
#include "Check.h"
#include "InstallThread.h"
#include "Installer.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <functional>
#include <filesystem>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Temporary downloads, runtime and target folders and a real helper on a
// temporary socket, for one installer.
class InstallFixture {
public:
    InstallFixture()
    {
        for (const char* name : {"downloads", "runtime", "target", "build"})
            fs::create_directory(mRoot / name);
        // Kept as a member as well as in the environment, so the fixture holds the launcher for
        // its whole life.
        mLauncher = std::make_shared<Testing::TestHelperLauncher>(mRoot / "helper.sock");
        auto environment = std::make_shared<InstallerEnvironment>();
        // Unpacking happens under runtime, so anything an install leaves there shows up in
        // RuntimeIsEmpty.
        environment->mountBase = mRoot / "runtime/updatemanager";
        environment->installTarget = mRoot / "target";
        environment->helperLauncher = mLauncher;
        environment->helperReplyTimeoutMs = 5000;
        // A 10 ms pause between helper retries keeps the failing cases short.
        environment->helperRetryPause = std::chrono::milliseconds(10);
        mEnvironment = environment;
    }

    std::shared_ptr<InstallerEnvironment> Environment() { return mEnvironment; }
    std::string Path(const std::string& name) const { return mRoot / name; }

    // A downloaded image holding the package at its top level, and a
    // second copy of the package inside a folder.
    std::string MakeImage(const std::string& name, bool packageAtTop = true)
    {
        // The package is built in the build folder, then copied whole into the image as one file
        // entry.
        Testing::WriteTar(mRoot / "build/Korvane2.pkg",
                          {{"usr/lib/vst/Korvane2.so", "plug-in bytes", TarEntry::kFile}, {"usr/share/korvane2/readme.txt", "read me", TarEntry::kFile}},
                          false);
        const std::string package = Testing::ReadFile(mRoot / "build/Korvane2.pkg");
        std::vector<TarEntry> image = {{"docs/notes.txt", "notes", TarEntry::kFile}};
        // The package goes either at the image's top level or under inside/, never both.
        image.push_back({packageAtTop ? "Korvane2.pkg" : "inside/Korvane2.pkg", package, TarEntry::kFile});
        const std::string file = mRoot / ("downloads/" + name);
        Testing::WriteTar(file, image, true);
        return file;
    }

    std::unique_ptr<Installer> MakeInstaller(const std::string& file, bool silent)
    {
        auto installer = std::make_unique<Installer>();
        installer->SetEnvironment(mEnvironment);
        // The URL is made from the file's name; the status starts unknown, with "0.0" installed
        // and "2.1.0" as the latest.
        installer->Init("http://h/" + fs::path(file).filename().string(), file, kStatusUnknown, "0.0", "2.1.0");
        installer->SetSilent(silent);
        return installer;
    }

    bool RuntimeIsEmpty() const { return fs::is_empty(mRoot / "runtime"); }

private:
    TempFolder mFolder;
    // mFolder is declared before mRoot, so the folder exists when its path is taken.
    fs::path mRoot = mFolder.Path();
    std::shared_ptr<Testing::TestHelperLauncher> mLauncher;
    std::shared_ptr<InstallerEnvironment> mEnvironment;
};

// Runs the installer through the install thread and waits for it back.
UpdateStatus InstallAndWait(Installer& installer)
{
    // StartInstall only queues the installer; the work runs on the install thread.
    EXPECT_TRUE(installer.StartInstall());
    InstallThread* thread = CSingleton<InstallThread>::getInstance();
    Installer* back = nullptr;
    // Polls for up to 10 s until the thread hands an installer back; the status is read only after
    // that.
    EXPECT_TRUE(Testing::WaitFor([&] { return (back = thread->PopOutputCommand()) != nullptr; }, std::chrono::milliseconds(10000)));
    EXPECT_EQ(back, &installer);
    return installer.GetStatus();
}

// A launcher that refuses every start and gives a reason the installer must pass on to the window.
class FailingLauncher : public IHelperLauncher {
public:
    static constexpr const char* kReason = "the administrator password was not given";
    bool EnsureRunning(const std::string&) override { return false; }
    std::string SocketPath() const override { return "/nonexistent/helper.sock"; }
    std::string FailureReason() const override { return kReason; }
};

} // namespace

TEST(Installer, ComputeStatusTable)
{
    struct Case {
        const char* name;
        UpdateStatus before;
        const char* installed;
        const char* latest;
        const char* file;     // content of the download, nullptr for none
        const char* confirm;  // content of the confirm file, nullptr for none
        UpdateStatus status;
        std::uint64_t position;
        bool confirmKept;
    };
    // The size "3" matches the three bytes of "abc".
    const char* sized = "{\"size\": \"3\", \"checksum\": \"x\"}";
    // Written by anything the user runs: deep enough to overflow a parser
    // that recurses without a bound.
    const std::string deep = std::string(50000, '[') + std::string(50000, ']');
    // Rows with a status in progress keep it; "latest" is no version and stays unknown; equal
    // versions give UpToDate; a download without a matching confirm file is paused at its own
    // size, e.g. "abcd" against size 3 pauses at 4, and an empty file with size 0 pauses at 0.
    const Case cases[] = {
        {"download running", kStatusDownloadInProgress, "0.0", "2.1.0", "abc", nullptr, kStatusDownloadInProgress, 0, false},
        {"install requested", kStatusInstallerStart, "0.0", "2.1.0", "abc", nullptr, kStatusInstallerStart, 0, false},
        {"install running", kStatusInstallInProgress, "0.0", "2.1.0", "abc", nullptr, kStatusInstallInProgress, 0, false},
        {"latest is no version", kStatusUnknown, "0.0", "latest", nullptr, nullptr, kStatusUnknown, 0, false},
        {"installed is the latest", kStatusUnknown, "2.1.0", "2.1.0", "abc", sized, kStatusUpToDate, 0, true},
        {"nothing downloaded", kStatusUnknown, "0.0", "2.1.0", nullptr, nullptr, kStatusUpdateNeeded, 0, false},
        {"confirm file without download stays", kStatusUnknown, "0.0", "2.1.0", nullptr, sized, kStatusUpdateNeeded, 0, true},
        {"partial download", kStatusUnknown, "not_installed", "2.1.0", "abc", nullptr, kStatusDownloadPaused, 3, false},
        {"confirmed download", kStatusUnknown, "0.0", "2.1.0", "abc", sized, kStatusInstallerAvailable, 0, true},
        {"size as a number", kStatusUnknown, "0.0", "2.1.0", "abc", "{\"size\": 3}", kStatusInstallerAvailable, 0, true},
        {"size differs", kStatusUnknown, "0.0", "2.1.0", "abcd", sized, kStatusDownloadPaused, 4, false},
        {"empty file, size 0", kStatusUnknown, "0.0", "2.1.0", "", "{\"size\": \"0\"}", kStatusDownloadPaused, 0, false},
        {"confirm file not JSON", kStatusUnknown, "0.0", "2.1.0", "abc", "not json", kStatusDownloadPaused, 3, false},
        {"confirm file nested 50000 deep", kStatusUnknown, "0.0", "2.1.0", "abc", deep.c_str(), kStatusDownloadPaused, 3, false},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string file = folder / "k2.tar.gz";
        if (c.file != nullptr)
            Testing::WriteFile(file, c.file);
        if (c.confirm != nullptr)
            Testing::WriteFile(file + ".confirm", c.confirm);
        Installer installer;
        installer.SetURLAndFile("http://h/k2.tar.gz", file);
        installer.SetStatus(c.before);
        installer.ComputeStatus(c.installed, c.latest);
        EXPECT_EQ(installer.GetStatus(), c.status) << c.name;
        // The starting position is where a download would resume: the file's size when paused, 0
        // otherwise.
        EXPECT_EQ(installer.GetStartingPosition(), c.position) << c.name;
        // Whether the confirm file stays is checked only where one was written; it is removed
        // whenever it does not prove the download.
        if (c.confirm != nullptr) {
            EXPECT_EQ(fs::exists(file + ".confirm"), c.confirmKept) << c.name;
        }
    }
}

TEST(Installer, ConfirmFileRecordsSizeAndChecksum)
{
    TempFolder folder;
    const std::string file = folder / "k2.tar.gz";
    Testing::WriteFile(file, "abc");
    Installer installer;
    installer.SetURLAndFile("http://h/k2.tar.gz", file);
    installer.ConfirmDownload("");
    // The size is stored as a string and, with an empty argument, the checksum is computed from
    // the file.
    EXPECT_EQ(Testing::ReadFile(file + ".confirm"), "{\n    \"size\": \"3\",\n    \"checksum\": \"900150983cd24fb0d6963f7d28e17f72\"\n}\n");
    // A given checksum is stored as passed, replacing the earlier one.
    installer.ConfirmDownload("given");
    EXPECT_NE(Testing::ReadFile(file + ".confirm").find("\"checksum\": \"given\""), std::string::npos);
}

TEST(Installer, MountPointsAreNumberedPastTheTakenOnes)
{
    TempFolder folder;
    // A free name is returned as is.
    EXPECT_EQ(Installer::FindAvailableVolume(folder / "updatemanager"), folder / "updatemanager");
    fs::create_directory(folder / "updatemanager");
    fs::create_directory(folder / "updatemanager-1");
    // With the base name and -1 taken, the next number, -2, is returned.
    EXPECT_EQ(Installer::FindAvailableVolume(folder / "updatemanager"), folder / "updatemanager-2");
}

TEST(Installer, ImagesAreCompressedTarArchivesByExactName)
{
    EXPECT_TRUE(Installer::IsImage("/d/K2-2.1.tar.gz"));
    EXPECT_TRUE(Installer::IsImage("/d/K2-2.1.tar.xz"));
    // The suffix test is case-sensitive, so capitals are not an image.
    EXPECT_FALSE(Installer::IsImage("/d/K2-2.1.TAR.GZ"));
    EXPECT_FALSE(Installer::IsImage("/d/K2-2.1.pkg"));
}

TEST(Installer, SilentInstallPutsThePackageUnderTheTarget)
{
    InstallFixture fixture;
    const std::string file = fixture.MakeImage("Korvane2-2.1.0.tar.gz");
    auto installer = fixture.MakeInstaller(file, true);
    installer->ConfirmDownload("");
    EXPECT_EQ(InstallAndWait(*installer), kStatusInstallComplete);
    EXPECT_EQ(Testing::ReadFile(fixture.Path("target/usr/lib/vst/Korvane2.so")), "plug-in bytes");
    EXPECT_EQ(Testing::ReadFile(fixture.Path("target/usr/share/korvane2/readme.txt")), "read me");
    // Only the package's contents are installed; the image's docs folder is not.
    EXPECT_FALSE(fs::exists(fixture.Path("target/docs")));
    EXPECT_TRUE(fixture.RuntimeIsEmpty());
}

TEST(Installer, InstallOutcomes)
{
    struct Case {
        const char* name;
        bool silent;
        std::vector<std::string> openCommand;
        bool packageAtTop;
        bool swapAfterConfirm;
        bool helperMissing;
        UpdateStatus status;
        bool openedForUser;
    };
    // Opening the folder for the user installs nothing: it is never a success.
    const Case cases[] = {
        {"interactive, command succeeds", false, {"true"}, true, false, false, kStatusError, true},
        {"interactive, command fails", false, {"false"}, true, false, false, kStatusError, false},
        {"no package at the top level", true, {"true"}, false, false, false, kStatusError, false},
        {"file swapped after verification", true, {"true"}, true, true, false, kStatusError, false},
        {"helper cannot be started", true, {"true"}, true, false, true, kStatusError, false},
    };
    for (const Case& c : cases) {
        InstallFixture fixture;
        // The open command is what an interactive install runs to show the folder to the user.
        fixture.Environment()->openCommand = c.openCommand;
        if (c.helperMissing)
            fixture.Environment()->helperLauncher = std::make_shared<FailingLauncher>();
        const std::string file = fixture.MakeImage("Korvane2-2.1.0.tar.gz", c.packageAtTop);
        auto installer = fixture.MakeInstaller(file, c.silent);
        installer->ConfirmDownload("");
        if (c.swapAfterConfirm) {
            std::string content = Testing::ReadFile(file);
            // Flips the lowest bit of the middle byte after ConfirmDownload has recorded the
            // checksum.
            content[content.size() / 2] ^= 1;
            Testing::WriteFile(file, content);
        }
        EXPECT_EQ(InstallAndWait(*installer), c.status) << c.name;
        EXPECT_EQ(installer->WasOpenedForUser(), c.openedForUser) << c.name;
        // No row installs anything into the target.
        EXPECT_FALSE(fs::exists(fixture.Path("target/usr"))) << c.name;
        // The folder shown to the user stays, with the download; otherwise
        // nothing of the install is left.
        EXPECT_EQ(fixture.RuntimeIsEmpty(), !c.openedForUser) << c.name;
        EXPECT_TRUE(fs::exists(file)) << c.name;
        if (c.openedForUser) {
            // The unpacked package stays under the mount base for the user to open.
            EXPECT_TRUE(fs::exists(fixture.Path("runtime/updatemanager/Korvane2.pkg"))) << c.name;
        }
        // Only the launcher knows why the helper is not there; the window shows it.
        EXPECT_EQ(installer->GetFailureReason(), c.helperMissing ? FailingLauncher::kReason : "") << c.name;
    }
}

TEST(Installer, DownloadThatCannotBeCopiedLeavesNothingBehind)
{
    // After confirmation the download is replaced by a folder or a FIFO; the install must end with
    // an error within InstallAndWait's 10 s rather than wait on the FIFO for a writer.
    const std::function<void(const std::string&)> replacements[] = {
        [](const std::string& path) { fs::create_directory(path); },
        [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
    };
    for (const auto& replace : replacements) {
        InstallFixture fixture;
        const std::string file = fixture.MakeImage("Korvane2-2.1.0.tar.gz");
        auto installer = fixture.MakeInstaller(file, true);
        installer->ConfirmDownload("");
        fs::remove(file);
        replace(file);
        EXPECT_EQ(InstallAndWait(*installer), kStatusError);
        EXPECT_TRUE(fixture.RuntimeIsEmpty());
    }
}

TEST(Installer, HostileImageIsRefusedWholeAndWritesNothingOutside)
{
    InstallFixture fixture;
    const std::string file = fixture.Path("downloads/Korvane2-2.1.0.tar.gz");
    // Unpacked by the updater itself, as the user: each link alone stays
    // inside, together they lead beside the runtime folder.
    Testing::WriteTar(file,
                      {{"Korvane2.pkg", "x", TarEntry::kFile},
                       {"a", ".", TarEntry::kSymlink},
                       {"a/b", "..", TarEntry::kSymlink},
                       {"a/b/c", "..", TarEntry::kSymlink},
                       {"a/b/c/pwned", "x", TarEntry::kFile}},
                      true);
    auto installer = fixture.MakeInstaller(file, true);
    installer->ConfirmDownload("");
    EXPECT_EQ(InstallAndWait(*installer), kStatusError);
    EXPECT_TRUE(fixture.RuntimeIsEmpty());
    EXPECT_FALSE(fs::exists(fixture.Path("pwned")));
    EXPECT_FALSE(fs::exists(fixture.Path("runtime/../pwned")));
    EXPECT_TRUE(fs::is_empty(fixture.Path("target")));
}

TEST(Installer, MissingFileGoesBackToUpdateNeeded)
{
    InstallFixture fixture;
    auto installer = fixture.MakeInstaller(fixture.Path("downloads/none.tar.gz"), true);
    // A download that does not exist sends the installer back to needing an update instead of an
    // error.
    EXPECT_EQ(InstallAndWait(*installer), kStatusUpdateNeeded);
}

TEST(Installer, QueuedOnceAndNeverDroppedSilently)
{
    // The first installer holds the install thread until released.
    struct HoldingLauncher : IHelperLauncher {
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false;
        bool released = false;
        bool EnsureRunning(const std::string&) override
        {
            std::unique_lock<std::mutex> lock(mutex);
            held = true;
            changed.notify_all();
            changed.wait(lock, [this] { return released; });
            return false;
        }
        std::string SocketPath() const override { return "/nonexistent"; }
    };
    InstallFixture fixture;
    auto holding = std::make_shared<HoldingLauncher>();
    fixture.Environment()->helperLauncher = holding;
    const std::string file = fixture.MakeImage("Korvane2-2.1.0.tar.gz");
    auto first = fixture.MakeInstaller(file, true);
    first->ConfirmDownload("");
    ASSERT_TRUE(first->StartInstall());
    {
        std::unique_lock<std::mutex> lock(holding->mutex);
        // Waits until the thread is inside EnsureRunning, so the first installer is running and no
        // longer in the queue.
        ASSERT_TRUE(holding->changed.wait_for(lock, std::chrono::seconds(10), [&] { return holding->held; }));
    }
    // Starting a running installer again is refused and leaves its status as it was.
    EXPECT_FALSE(first->StartInstall());
    EXPECT_EQ(first->GetStatus(), kStatusInstallInProgress);

    std::vector<std::unique_ptr<Installer>> others;
    // kQueueCapacity + 1 installers with missing files, one more than the queue holds.
    for (int i = 0; i <= InstallThread::kQueueCapacity; ++i)
        others.push_back(fixture.MakeInstaller(fixture.Path("downloads/missing-" + std::to_string(i)), true));
    for (int i = 0; i < InstallThread::kQueueCapacity; ++i)
        EXPECT_TRUE(others[static_cast<std::size_t>(i)]->StartInstall()) << i;
    // The overflow is refused and its status falls back to kStatusInstallerAvailable rather than
    // staying queued.
    EXPECT_FALSE(others.back()->StartInstall());
    EXPECT_EQ(others.back()->GetStatus(), kStatusInstallerAvailable);
    {
        std::lock_guard<std::mutex> lock(holding->mutex);
        // The flag is set under the mutex so the waiting launcher cannot miss it; the notify
        // follows.
        holding->released = true;
    }
    holding->changed.notify_all();

    InstallThread* thread = CSingleton<InstallThread>::getInstance();
    std::vector<Installer*> back;
    EXPECT_TRUE(Testing::WaitFor(
        [&] {
            while (Installer* installer = thread->PopOutputCommand())
                back.push_back(installer);
            // The first installer plus the kQueueCapacity queued ones must all come back.
            return back.size() == static_cast<std::size_t>(InstallThread::kQueueCapacity) + 1;
        },
        std::chrono::milliseconds(10000)));
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.front(), first.get());
    EXPECT_EQ(first->GetStatus(), kStatusError);
    // Queued installers whose files are missing end at kStatusUpdateNeeded, as a lone missing file
    // does.
    EXPECT_EQ(others.front()->GetStatus(), kStatusUpdateNeeded);
}
