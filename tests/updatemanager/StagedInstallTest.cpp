/*
 * Checks that installing a tar package into a target folder is all-or-nothing, and that recovery
 * restores the old state after a crash. Snapshot turns a tree into a sorted map from relative path
 * to content, so one equality check compares a whole target before and after. TargetFixture builds
 * an older install that holds an unrelated file, a folder and a link pointing outside the target.
 * The tests cover a full install, packages that fail after their first move, a helper killed at
 * random times or in the middle of its moves, and a staging folder built by hand. That folder's
 * journal holds every state a move can be cut off in, and Recover must undo all of them and then
 * find nothing left to do.
 */
#include "IPCClient.h"
#include "InstallJournal.h"
#include "InstallRequest.h"
#include "StagedInstall.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>
#include <thread>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TarEntry;
namespace IPC = Tobrisk::IPC;
using Tobrisk::Testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Every entry under a folder: path and content (the target of a link, "/"
// for a folder), links never followed.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    // Keys are relative to the root, and std::map keeps them sorted, so two snapshots of one
    // target compare equal exactly when every entry matches.
    std::map<std::string, std::string> entries;
    // The default directory options do not follow links to folders, so the tree behind
    // target/linked is never walked into.
    for (auto walk = fs::recursive_directory_iterator(root); walk != fs::recursive_directory_iterator(); ++walk) {
        const std::string path = fs::path(walk->path()).lexically_relative(root).string();
        // The link test comes first because is_directory follows links, and a link to a folder
        // would otherwise be recorded as "/".
        if (walk->is_symlink())
            entries[path] = "-> " + fs::read_symlink(walk->path()).string();
        else if (walk->is_directory())
            entries[path] = "/";
        else
            entries[path] = Testing::ReadFile(walk->path());
    }
    return entries;
}

// A target holding an older install, and a folder outside it.
class TargetFixture {
public:
    TargetFixture()
    {
        // The plug-in's folders already exist, so installing it replaces an entry rather than
        // adding one.
        fs::create_directories(mFolder / "target/usr/lib/vst");
        fs::create_directories(mFolder / "elsewhere");
        Testing::WriteFile(mFolder / "target/usr/lib/vst/Korvane2.so", "old plug-in");
        // No package names this file, so every install, finished or failed, must leave it as it
        // is.
        Testing::WriteFile(mFolder / "target/usr/lib/vst/Other.so", "someone else's");
        // A link leaving the target; the failure cases check that nothing is ever written through
        // it into "elsewhere".
        fs::create_symlink(mFolder / "elsewhere", mFolder / "target/linked");
        // An existing folder, which one failure case tries to overwrite with a file.
        fs::create_directories(mFolder / "target/usr/share/korvane2/presets");
    }
    std::string Target() const { return mFolder / "target"; }
    std::string Path(const std::string& name) const { return mFolder / name; }

private:
    TempFolder mFolder;
};

} // namespace

// Untouched entries must stay byte for byte; only the package's own paths may change, and no
// leftover staging folder may appear.
TEST(StagedInstall, ReplacesFilesEntersFoldersAndLeavesNoStaging)
{
    TargetFixture fixture;
    Testing::WriteTar(fixture.Path("p.tar"),
                      {{"usr/lib/vst/Korvane2.so", "new plug-in", TarEntry::kFile},
                       {"usr/share/korvane2/readme.txt", "read me", TarEntry::kFile},
                       {"usr/share/korvane2/current", "readme.txt", TarEntry::kSymlink},
                       {"opt/k2/bin/tool", "tool", TarEntry::kFile}},
                      false);
    // The expectation starts from the current tree, so Other.so, linked and presets must survive
    // unchanged.
    std::map<std::string, std::string> expected = Snapshot(fixture.Target());
    expected["usr/lib/vst/Korvane2.so"] = "new plug-in";
    expected["usr/share/korvane2/readme.txt"] = "read me";
    // Snapshot records the link's text, so the relative target "readme.txt" must be kept as
    // written.
    expected["usr/share/korvane2/current"] = "-> readme.txt";
    // Each folder the package creates implicitly shows up as its own "/" entry.
    expected["opt"] = expected["opt/k2"] = expected["opt/k2/bin"] = "/";
    expected["opt/k2/bin/tool"] = "tool";
    std::string reason;
    EXPECT_EQ(StagedInstall::Install(fixture.Path("p.tar"), fixture.Target(), reason), StagedInstall::Outcome::kInstalled) << reason;
    EXPECT_EQ(Snapshot(fixture.Target()), expected);
}

TEST(StagedInstall, AFailureLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;
    };
    // Each package starts by replacing the plug-in, then fails.
    const TarEntry plugin{"usr/lib/vst/Korvane2.so", "new plug-in", TarEntry::kFile};
    // Each package replaces the plug-in before it fails, so an unchanged target proves that
    // earlier moves were undone, not merely that the install stopped. In the last case "a" points
    // at the target itself, so "a/b" lands inside the target and points at its parent, and "a/b/x"
    // would be written outside the target.
    const Case cases[] = {
        {"a name the file system refuses", {plugin, {"usr/lib/vst/" + std::string(300, 'n'), "x", TarEntry::kFile}}},
        {"a file where the target has a folder", {plugin, {"usr/lib/a.so", "a", TarEntry::kFile}, {"usr/share/korvane2/presets", "x", TarEntry::kFile}}},
        {"a folder where the target has a link", {plugin, {"linked/x", "x", TarEntry::kFile}}},
        {"chained links", {plugin, {"a", ".", TarEntry::kSymlink}, {"a/b", "..", TarEntry::kSymlink}, {"a/b/x", "x", TarEntry::kFile}}},
    };
    for (const Case& c : cases) {
        // A fresh fixture for each case, so one case's partial work cannot hide another's.
        TargetFixture fixture;
        Testing::WriteTar(fixture.Path("p.tar"), c.entries, false);
        const std::map<std::string, std::string> before = Snapshot(fixture.Target());
        std::string reason;
        EXPECT_EQ(StagedInstall::Install(fixture.Path("p.tar"), fixture.Target(), reason), StagedInstall::Outcome::kTargetUnchanged) << c.name;
        // A failed install must always explain itself.
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(Snapshot(fixture.Target()), before) << c.name;
        // An empty "elsewhere" shows that nothing was written through the link into the outside
        // folder.
        EXPECT_TRUE(fs::is_empty(fixture.Path("elsewhere"))) << c.name;
    }
}

TEST(StagedInstall, AHelperKilledAtAnyPointLeavesTheOldInstallOrTheNew)
{
    constexpr int kRounds = 40;
    constexpr int kFiles = 30;
    TempFolder folder;
    std::vector<TarEntry> package;
    // Each round replaces kFiles files and adds kFiles more in a new folder, so a half-done
    // install shows up as a mix of the two snapshots.
    for (int i = 0; i < kFiles; ++i) {
        package.push_back({"usr/lib/k2/f" + std::to_string(i), "new " + std::to_string(i), TarEntry::kFile});
        package.push_back({"usr/share/k2-new/g" + std::to_string(i), "added", TarEntry::kFile});
    }
    Testing::WriteTar(folder / "K2.pkg", package, false);
    // Wipes and rebuilds the old state, so every round starts from the same tree.
    const auto oldInstall = [&](const std::string& target) {
        fs::remove_all(target);
        fs::create_directories(target + "/usr/lib/k2");
        for (int i = 0; i < kFiles; ++i)
            Testing::WriteFile(target + "/usr/lib/k2/f" + std::to_string(i), "old " + std::to_string(i));
    };
    // One install run to its end: the new state, and how long it takes.
    const std::string target = folder / "target";
    oldInstall(target);
    const std::map<std::string, std::string> before = Snapshot(target);
    std::string reason;
    // A direct install is timed to scale the random kill delays below.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(StagedInstall::Install(folder / "K2.pkg", target, reason), StagedInstall::Outcome::kInstalled) << reason;
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::map<std::string, std::string> after = Snapshot(target);

    // A fixed seed gives the same random sequence on every run; the delays still scale with the
    // measured time.
    std::mt19937 random(47);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < kRounds; ++round) {
        oldInstall(target);
        Testing::TestHelperLauncher launcher(folder / "helper.sock");
        ASSERT_TRUE(launcher.EnsureRunning(target));
        IPC::IPCClient client(IPC::InstallRequest::kUpdaterClientName, IPC::InstallRequest::kHelperServerName, launcher.SocketPath(), 0);
        const int package = ::open((folder / "K2.pkg").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_FALSE(client.AsyncSendWithReply(IPC::InstallRequest::Build(target, folder / "K2.pkg"), package));
        ::close(package);
        // Anywhere from the request's arrival to well past the install's end.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % (2 * took.count() + 1)));
        launcher.Kill();
        // Recover must succeed whether the kill left a staging folder behind or not.
        ASSERT_TRUE(StagedInstall::Recover(target)) << round;
        const std::map<std::string, std::string> now = Snapshot(target);
        // The target must match one of the two snapshots exactly; any mixed state fails.
        EXPECT_TRUE(now == before || now == after) << round;
        sawOld += now == before;
        sawNew += now == after;
    }
    // The old/new split is only printed, because it depends on timing.
    std::cout << "[ rounds ] " << kRounds << " kills (install takes " << took.count() << " us): " << sawOld << " old, " << sawNew << " new\n";
}

TEST(StagedInstall, AHelperStartedAfterACrashRollsItBackBeforeAnyRequest)
{
    // Many files make the move phase long enough for a kill to land inside it.
    constexpr int kFiles = 300;
    constexpr int kAttempts = 20;
    TempFolder folder;
    std::vector<TarEntry> package;
    for (int i = 0; i < kFiles; ++i)
        package.push_back({"usr/lib/k2/f" + std::to_string(i), "new", TarEntry::kFile});
    Testing::WriteTar(folder / "K2.pkg", package, false);
    const std::string target = folder / "target";
    // Moves have begun: a staging folder holds a journal with a record.
    const auto cutOff = [&] {
        for (const auto& entry : fs::directory_iterator(target)) {
            std::error_code error;
            const auto size = fs::file_size(entry.path() / InstallJournal::kFileName, error);
            if (!error && size > 0)
                return true;
        }
        return false;
    };
    Testing::TestHelperLauncher launcher(folder / "helper.sock");
    int attempts = 0;
    bool cut = false;
    // The kill can land before the moves begin or after the staging folder is gone, so the test
    // retries up to kAttempts times.
    while (!cut && attempts++ < kAttempts) {
        fs::remove_all(target);
        fs::create_directories(target + "/usr/lib/k2");
        for (int i = 0; i < kFiles; ++i)
            Testing::WriteFile(target + "/usr/lib/k2/f" + std::to_string(i), "old");
        const std::map<std::string, std::string> before = Snapshot(target);
        ASSERT_TRUE(launcher.EnsureRunning(target));
        IPC::IPCClient client(IPC::InstallRequest::kUpdaterClientName, IPC::InstallRequest::kHelperServerName, launcher.SocketPath(), 0);
        const int fd = ::open((folder / "K2.pkg").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_FALSE(client.AsyncSendWithReply(IPC::InstallRequest::Build(target, folder / "K2.pkg"), fd));
        ::close(fd);
        // The wait's result is ignored; the check after the kill decides whether this attempt
        // counts.
        Testing::WaitFor(cutOff);
        launcher.Kill();
        // Checked again after the kill, because the install may have finished between the wait and
        // the kill.
        cut = cutOff();
        if (!cut)
            continue;
        // A bare start, no request: once it answers, the target is whole.
        ASSERT_TRUE(launcher.EnsureRunning(target));
        EXPECT_EQ(Snapshot(target), before);
    }
    EXPECT_TRUE(cut) << "no kill landed among the moves";
    std::cout << "[ kills ] " << attempts << " to cut one install off among its moves\n";
}

TEST(StagedInstall, RecoveryUndoesEveryStateAMoveCanBeCutOffIn)
{
    TempFolder folder;
    const std::string target = folder / "target";
    fs::create_directories(target + "/d");
    for (const char* name : {"f1", "f2", "f3", "f4"})
        Testing::WriteFile(target + "/d/" + name, std::string("old ") + name);
    const std::map<std::string, std::string> before = Snapshot(target);
    // A staging folder as a killed install leaves it.
    const std::string staging = target + "/" + StagedInstall::kStagingPrefix + "cut";
    for (const char* inner : {"new", InstallJournal::kOldFolder, InstallJournal::kBinFolder})
        fs::create_directories(staging + "/" + inner);
    const int stagingFd = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int journal = InstallJournal::Open(stagingFd);
    // Replaced and placed.
    ASSERT_TRUE(InstallJournal::Append(journal, {"0", "d/f1"}));
    // For f1, recovery must delete the new file and move old/0 back.
    fs::rename(target + "/d/f1", staging + "/old/0");
    Testing::WriteFile(target + "/d/f1", "new f1");
    // Put aside, the new one not yet placed.
    ASSERT_TRUE(InstallJournal::Append(journal, {"1", "d/f2"}));
    // For f2, d/f2 is missing and old/1 holds the original, which must go back.
    fs::rename(target + "/d/f2", staging + "/old/1");
    // On record, nothing moved yet.
    ASSERT_TRUE(InstallJournal::Append(journal, {"2", "d/f3"}));
    // A new entry placed where there was none.
    ASSERT_TRUE(InstallJournal::Append(journal, {"", "d/added"}));
    // A record with an empty index has no old entry to restore, so recovery must delete d/added.
    // For f3, recovery must leave the untouched original in place.
    Testing::WriteFile(target + "/d/added", "new");
    // A record cut short announces no move.
    ASSERT_EQ(::write(journal, "3\0d/f", 5), 5);
    ::close(journal);
    ::close(stagingFd);

    // The before snapshot has no staging folder, so equality also shows that Recover removed it.
    EXPECT_TRUE(StagedInstall::Recover(target));
    EXPECT_EQ(Snapshot(target), before);
    // Running it again finds nothing left to do.
    EXPECT_TRUE(StagedInstall::Recover(target));
    // A second Recover must succeed and leave the tree unchanged.
    EXPECT_EQ(Snapshot(target), before);
}
