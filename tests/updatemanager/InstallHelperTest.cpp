/*
 * Drives the real install helper process over its socket: each test writes a tar package, starts
 * the helper through TestHelperLauncher or inside a private mount namespace, sends an
 * InstallRequest with the package passed as an open descriptor, and checks the reply text and the
 * files left behind. Refused installs must reply with an "error: " prefix and leave the target as
 * it was, which Snapshot maps taken before and after compare. Other tests check the modes given to
 * installed files, how large or sparse packages are copied into a small /tmp, how a client that
 * never speaks is handled, and which stale work folders the helper removes at start.
 */
#include "IHelperLauncher.h"
#include "IPCClient.h"
#include "InstallHelper.h"
#include "InstallRequest.h"
#include "MessageDictionary.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <random>

// The helper's limits, seen through the real helper process where what it
// sets up at start (umask, clean-up, serving) matters.
namespace Tobrisk::IPC {
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// What a real updater does: passes the package by descriptor, waits for the
// reply.
std::string InstallThroughHelper(Testing::TestHelperLauncher& launcher, const std::string& target, const std::string& package,
                                 unsigned timeoutMs = 10000)
{
    // timeoutMs bounds the wait for the helper's reply.
    IPCClient client(InstallRequest::kUpdaterClientName, InstallRequest::kHelperServerName, launcher.SocketPath(), timeoutMs);
    const int fd = ::open(package.c_str(), O_RDONLY | O_CLOEXEC);
    std::string reply = "no reply";
    // A false return means the request with the descriptor went out, so only then is the reply
    // awaited; otherwise the test sees "no reply".
    if (!client.AsyncSendWithReply(InstallRequest::Build(target, package), fd))
        client.ReceiveReply(reply);
    ::close(fd);
    return reply;
}

// Maps each path under root, relative to it, to "/" for a folder, "-> target" for a link or the
// file's content, so two snapshots of one tree compare entry by entry.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (auto walk = fs::recursive_directory_iterator(root); walk != fs::recursive_directory_iterator(); ++walk) {
        const std::string path = fs::path(walk->path()).lexically_relative(root).string();
        // The link test comes first so a link to a folder is recorded as a link; the iterator's
        // default options do not descend through it.
        entries[path] = walk->is_symlink() ? "-> " + fs::read_symlink(walk->path()).string() : walk->is_directory() ? "/" : Testing::ReadFile(walk->path());
    }
    return entries;
}

// 20 folders of 202 bytes each: written relative to the unpacked tree the
// paths fit, but the whole path from / is longer than any the system looks
// up. "y" climbs back to the top, so "x -> y/../outside" leaves the tree,
// though each target read alone stays inside.
std::vector<TarEntry> LinksPastTheLengthOfAPath()
{
    constexpr int kDepth = 20;
    std::string deep, climb;
    for (int i = 0; i < kDepth; ++i) {
        // Each name is 198 'd's plus the four digits of 1000 + i, 202 bytes; 20 names and 19
        // slashes make 4059 bytes before "/y".
        deep += (deep.empty() ? "" : "/") + std::string(198, 'd') + std::to_string(1000 + i);
        // One ".." per level, 20 in all, so y points back at the top of the unpacked tree.
        climb += climb.empty() ? ".." : "/..";
    }
    return {{deep + "/y", climb, TarEntry::kSymlink}, {deep + "/x", "y/../outside", TarEntry::kSymlink}};
}

// The real helper in a private mount namespace whose /tmp is a small file
// system of its own. The test reaches that /tmp, the helper's socket there
// included, through /proc/<pid>/root.
class HelperInSmallTmp {
public:
    static constexpr const char* kTarget = "/tmp/target";
    static constexpr const char* kSocket = "/tmp/helper.sock";

    HelperInSmallTmp()
    {
        // The child only makes system calls, then becomes the helper.
        const char* argv[] = {KORVANE2_INSTALL_HELPER, "--socket", kSocket, "--target", kTarget, "--idle-exit-ms", "20000", nullptr};
        // If fork fails mPid stays -1 and the destructor does nothing.
        mPid = ::fork();
        if (mPid == 0) {
            // Making / recursively private keeps the 16 MiB tmpfs from reaching the test's own
            // namespace; any failing step, such as unshare where it is not permitted, ends the
            // child with 1, and Answers then stays false.
            const bool ready = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                               ::mount("tmpfs", "/tmp", "tmpfs", 0, "size=16m") == 0 && ::mkdir(kTarget, 0755) == 0;
            if (ready)
                ::execv(argv[0], const_cast<char* const*>(argv));
            ::_exit(1);
        }
    }
    // SIGKILL then waitpid, so the helper never outlives the test and leaves no zombie.
    ~HelperInSmallTmp()
    {
        if (mPid > 0) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    // Not copyable: a copy would kill and wait for the same process twice.
    HelperInSmallTmp(const HelperInSmallTmp&) = delete;
    HelperInSmallTmp& operator=(const HelperInSmallTmp&) = delete;

    // Polls through WaitFor until the helper's socket answers; false makes the copy test skip.
    bool Answers() const
    {
        return Testing::WaitFor([this] { return UpdateManager::IHelperLauncher::SocketAnswers(Socket()); });
    }
    // A path of the helper's /tmp as the test reaches it.
    std::string Tmp(const std::string& inside = "") const { return "/proc/" + std::to_string(mPid) + "/root/tmp" + inside; }
    // kSocket plus strlen("/tmp") skips the "/tmp" prefix, so "/tmp/helper.sock" becomes
    // "/proc/<pid>/root/tmp/helper.sock".
    std::string Socket() const { return Tmp(kSocket + std::strlen("/tmp")); }

private:
    pid_t mPid = -1;
};

} // namespace

TEST(InstallHelper, InstallsSoundNamesAndRefusesWhatLeaves)
{
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;    // written as a packager would
        std::vector<std::string> pax;     // or as raw pax records over one file, "plain.txt"
        std::string installed;            // the file that must be there, empty when refused
    };
    // The first two rows install: a UTF-8 name is kept as written, and a non-UTF-8 owner name
    // still lets plain.txt in; a non-UTF-8 path and the long-path links are refused.
    const Case cases[] = {
        {"a name in UTF-8", {{"Présets/café.txt", "café", TarEntry::kFile}}, {}, "Présets/café.txt"},
        {"an owner's name that is not UTF-8", {}, {"uname=k\xff\xfe"}, "plain.txt"},
        {"a path that is not UTF-8", {}, {"path=caf\xe9.txt"}, ""},
        {"links that leave past the length of a path", LinksPastTheLengthOfAPath(), {}, ""},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        fs::create_directory(folder / "target");
        Testing::WriteFile(folder / "target/keep.txt", "kept");
        Testing::WriteFile(folder / "outside", "outside");
        if (c.pax.empty())
            Testing::WriteTar(folder / "K2.pkg", c.entries, false);
        else
            Testing::WriteRawPaxTar(folder / "K2.pkg", c.pax, "plain.txt", "plain");
        // Taken before the helper starts, keep.txt included, to prove a refused package changes
        // nothing.
        const auto before = Snapshot(folder / "target");
        Testing::TestHelperLauncher launcher(folder / "helper.sock");
        ASSERT_TRUE(launcher.EnsureRunning(folder / "target"));
        const std::string reply = InstallThroughHelper(launcher, folder / "target", folder / "K2.pkg");
        if (c.installed.empty()) {
            // rfind with position 0 is a prefix test: the reply must begin with "error: ".
            EXPECT_EQ(reply.rfind("error: ", 0), 0u) << c.name << ": " << reply;
            EXPECT_EQ(Snapshot(folder / "target"), before) << c.name;
        } else {
            EXPECT_EQ(reply, "ok") << c.name;
            EXPECT_TRUE(fs::is_regular_file(folder / ("target/" + c.installed))) << c.name;
        }
        // The file beside the target, where the links lead, is unchanged in every row.
        EXPECT_EQ(Testing::ReadFile(folder / "outside"), "outside") << c.name;
    }
}

TEST(InstallHelper, InstalledModesIgnoreTheCallersUmaskAndOthersWriteBits)
{
    TempFolder folder;
    fs::create_directory(folder / "target");
    Testing::WriteTar(folder / "K2.pkg",
                      {{"usr/share/k2/open.txt", "a", TarEntry::kFile, 0666},
                       {"opt/k2", "", TarEntry::kFolder, 0777},
                       {"opt/k2/tool", "t", TarEntry::kFile, 0777},
                       {"opt/k2/private.txt", "p", TarEntry::kFile, 0600}},
                      false);
    Testing::TestHelperLauncher launcher(folder / "helper.sock");
    // The helper inherits the umask of whoever starts it.
    const mode_t previous = ::umask(0);
    const bool running = launcher.EnsureRunning(folder / "target");
    ::umask(previous);
    ASSERT_TRUE(running);
    ASSERT_EQ(InstallThroughHelper(launcher, folder / "target", folder / "K2.pkg"), "ok");
    // 0666 becomes 0644 and 0777 becomes 0755, so group and others lose their write bits while
    // 0600 stays; parents such as usr/share that only appear in paths get 0755.
    const std::map<std::string, mode_t> expected = {
        {"usr", 0755},         {"usr/share", 0755}, {"usr/share/k2", 0755},         {"usr/share/k2/open.txt", 0644},
        {"opt/k2", 0755},      {"opt/k2/tool", 0755}, {"opt/k2/private.txt", 0600},
    };
    for (const auto& [path, mode] : expected) {
        struct stat status {};
        ASSERT_EQ(::lstat((folder / "target/" + path).c_str(), &status), 0) << path;
        EXPECT_EQ(status.st_mode & 07777, mode) << path << std::oct << " is " << (status.st_mode & 07777);
    }
}

TEST(InstallHelper, APackageCopyKeepsHolesStaysBoundedAndTellsAFullDisk)
{
    struct Case {
        const char* name;
        off_t hole;               // appended to the package
        std::size_t dataBytes;    // of incompressible data in its one file
        std::string reply;        // what the reply starts with
    };
    constexpr off_t kGiB = off_t{1} << 30;
    // On a 16 MiB /tmp: 300 KiB of data after a 1 GiB hole installs only if the copy keeps the
    // hole; 24 << 20, 24 MiB, must end in "No space left on device"; a 5 GiB hole must be refused
    // as too large.
    const Case cases[] = {
        {"a 1 GiB hole", kGiB, 300 * 1024, "ok"},
        {"more data than the disk holds", 0, 24 << 20, "error: cannot copy the package: No space left on device"},
        {"a hole past the largest package", 5 * kGiB, 1024, "error: package larger than"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        std::string data(c.dataBytes, '\0');
        // A fixed seed gives the same incompressible bytes on every run.
        std::mt19937 random(59);
        for (char& byte : data)
            byte = static_cast<char>(random());
        Testing::WriteTar(folder / "K2.pkg", {{"usr/share/k2/data.bin", data, TarEntry::kFile}}, false);
        if (c.hole > 0) {
            // Data after the hole too: the copy must find it.
            const off_t end = static_cast<off_t>(fs::file_size(folder / "K2.pkg")) + c.hole;
            const int out = ::open((folder / "K2.pkg").c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_EQ(::pwrite(out, "tail", 4, end), 4);
            ::close(out);
        }
        HelperInSmallTmp helper;
        if (!helper.Answers())
            GTEST_SKIP() << "no private mount namespace here";
        // A longer reply timeout than InstallThroughHelper's default, for copies that may take
        // longer.
        IPCClient client(InstallRequest::kUpdaterClientName, InstallRequest::kHelperServerName, helper.Socket(), 30000);
        const int package = ::open((folder / "K2.pkg").c_str(), O_RDONLY | O_CLOEXEC);
        std::string reply = "no reply";
        if (!client.AsyncSendWithReply(InstallRequest::Build(HelperInSmallTmp::kTarget, folder / "K2.pkg"), package))
            client.ReceiveReply(reply);
        ::close(package);
        EXPECT_EQ(reply.rfind(c.reply, 0), 0u) << c.name << ": " << reply;
        // data.bin must equal the written data exactly when the reply is "ok", and not otherwise.
        EXPECT_EQ(Testing::ReadFile(helper.Tmp("/target/usr/share/k2/data.bin")) == data, c.reply == "ok") << c.name;
        // Nothing but the target and the socket stays in /tmp.
        EXPECT_EQ(std::distance(fs::directory_iterator(helper.Tmp()), fs::directory_iterator()), 2) << c.name;
        struct statvfs disk {};
        ::statvfs(helper.Tmp().c_str(), &disk);
        // Used KiB is (blocks − free blocks) × fragment size / 1024; it is only printed for
        // information.
        const auto usedKiB = (disk.f_blocks - disk.f_bfree) * disk.f_frsize / 1024;
        std::cout << "[ copy ] " << c.name << ": " << reply << ", " << usedKiB << " KiB of the disk used\n";
    }
}

TEST(InstallHelper, ASilentClientHoldsNoOtherAndIsDroppedAtItsDeadline)
{
    TempFolder folder;
    fs::create_directory(folder / "target");
    Testing::WriteTar(folder / "K2.pkg", {{"usr/share/k2/readme.txt", "hello", TarEntry::kFile}}, false);
    Testing::TestHelperLauncher launcher(folder / "helper.sock");
    ASSERT_TRUE(launcher.EnsureRunning(folder / "target"));
    // Connects, says nothing.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address is zeroed and at most size − 1 bytes are copied, so the path keeps its
    // terminating zero.
    std::strncpy(address.sun_path, launcher.SocketPath().c_str(), sizeof address.sun_path - 1);
    const int silent = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    ASSERT_EQ(::connect(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(InstallThroughHelper(launcher, folder / "target", folder / "K2.pkg", 2000), "ok");
    const auto served = std::chrono::steady_clock::now() - start;
    // The real client is served before the silent one's deadline, so a connection that sends
    // nothing does not hold up the next one.
    EXPECT_LT(served, InstallHelper::kReadDeadline);
    EXPECT_EQ(Testing::ReadFile(folder / "target/usr/share/k2/readme.txt"), "hello");
    // The silent one is hung up on once its deadline has passed.
    pollfd hangup{silent, POLLIN, 0};
    // Waits up to twice the deadline; a readable socket whose recv returns 0 has been closed by
    // the helper.
    EXPECT_EQ(::poll(&hangup, 1, static_cast<int>(2 * InstallHelper::kReadDeadline.count())), 1);
    char byte;
    EXPECT_EQ(::recv(silent, &byte, 1, MSG_DONTWAIT), 0);
    // The hangup must not come before the deadline has passed.
    EXPECT_GE(std::chrono::steady_clock::now() - start, InstallHelper::kReadDeadline);
    ::close(silent);
    std::cout << "[ served ] the real client in " << std::chrono::duration_cast<std::chrono::milliseconds>(served).count() << " ms\n";
}

TEST(InstallHelper, RemovesOnlyItsOwnStaleWorkFoldersAtStart)
{
    TempFolder folder;
    fs::create_directories(folder / "target");
    fs::create_directories(folder / "linked");
    Testing::WriteFile(folder / "linked/package", "not the helper's");
    const std::string parent = std::string(InstallHelper::kWorkFolderParent) + "/" + InstallHelper::kWorkFolderPrefix;
    // Four names with six-character suffixes after the helper's prefix: left alone, locked,
    // another user's, and a link.
    const std::string stale = parent + "st4le1", busy = parent + "bu5y01", foreign = parent + "f0re1n", link = parent + "l1nked";
    // A suffix of another length is kept, so only names shaped like the helper's own are touched.
    const std::string other = parent + "longer-name";
    for (const std::string& path : {stale, busy, foreign, other}) {
        fs::create_directory(path);
        Testing::WriteFile(path + "/package", "left");
    }
    fs::create_directory_symlink(folder / "linked", link);
    // Another user's folder, where the test may give one away.
    const bool foreignMade = ::chown(foreign.c_str(), ::geteuid() + 1, static_cast<gid_t>(-1)) == 0;
    // A running helper's folder: it holds the lock.
    const int busyFd = ::open(busy.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_EQ(::flock(busyFd, LOCK_EX), 0);

    Testing::TestHelperLauncher launcher(folder / "helper.sock");
    ASSERT_TRUE(launcher.EnsureRunning(folder / "target"));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(busy + "/package"));
    EXPECT_EQ(fs::exists(foreign + "/package"), foreignMade);
    EXPECT_TRUE(fs::exists(other + "/package"));
    // The link itself stays and the file in the folder it points to is left intact.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(Testing::ReadFile(folder / "linked/package"), "not the helper's");
    ::close(busyFd);
    // These paths lie outside TempFolder, so the test removes them itself.
    for (const std::string& path : {stale, busy, foreign, other, link})
        fs::remove_all(path);
}

} // namespace Tobrisk::IPC
