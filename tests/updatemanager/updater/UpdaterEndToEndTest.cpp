// The real updater program, run under the test's X display against a
// resources server and the install helper on loopback, everything it writes
// kept in temporary folders.

#include "CLog.h"
#include "ChildRun.h"
#include "SkuRule.h"
#include "UpdaterCommandLine.h"
#include "UpdaterWorld.h"
#include "X11Windows.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tobrisk::Testing;
using Tobrisk::Updater::UpdaterCommandLine;
namespace SkuRule = Tobrisk::UpdateManager::SkuRule;
namespace fs = std::filesystem;

namespace {

// Each updater run is killed after 20 s, and the result then has timedOut set.
constexpr std::chrono::milliseconds kWatchdog{20000};
// These are the colours counted in window captures: the message area's background and the progress
// bar's fill.
constexpr std::uint32_t kLightGrey = 0xD3D3D3;
constexpr std::uint32_t kLightBlue = 0xADD8E6;
// The updater's window is looked up by this title together with the child's pid.
constexpr const char* kWindowTitle = "Auto Update";
constexpr const char* kChildSanitizerOptions = "alloc_dealloc_mismatch=1:detect_leaks=1";

// Skips the test instead of failing it when no X display can be reached. Only tests that look for
// the window or start the install helper use it.
#define REQUIRE_DISPLAY()                                   \
    if (!HasDisplay())                                      \
    GTEST_SKIP() << "needs an X display (tools/test.sh runs the tests under Xvfb)"

// Starts the updater with the world's sandbox environment plus the extra variables, under the
// watchdog. map::insert keeps existing keys, so an extra entry does not replace a world variable
// of the same name; only ASAN_OPTIONS is forced.
ChildResult RunUpdater(const UpdaterWorld& world, const std::vector<std::string>& arguments, const std::function<void(pid_t)>& whileRunning = {},
                       std::map<std::string, std::string> extra = {})
{
    std::map<std::string, std::string> environment = world.Environment();
    environment.insert(extra.begin(), extra.end());
    // In sanitized builds the program fails (exit status 23) on a block
    // released by the wrong operator or never released, whatever options the
    // test process itself was started with.
    environment["ASAN_OPTIONS"] = kChildSanitizerOptions;
    return RunChild(KORVANE2_UPDATER, arguments, environment, kWatchdog, whileRunning);
}

// The probe's record: its pid, then its arguments.
std::vector<std::string> ReadRecord(const std::string& path)
{
    // Splits the text at each NUL, and any text after the last NUL is dropped. For example,
    // "42\0/p\0-a\0" gives "42", "/p" and "-a", and an empty text gives no fields.
    const std::string text = ReadFile(path);
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        fields.push_back(text.substr(start, end - start));
    return fields;
}

} // namespace

// cutAnswers = 1 breaks the first file answer halfway, so the updater has to resume. stallResumeMs
// then holds the resumed answer long enough for the window to be captured mid-download.
TEST(UpdaterProgram, FullUpdateShowsProgressInstallsAndBecomesTheRelaunchCommand)
{
    REQUIRE_DISPLAY();
    ServerScript script;
    script.cutAnswers = 1;
    script.stallResumeMs = 1500;
    UpdaterWorld world(script);
    ASSERT_TRUE(world.StartHelper());
    // The program to start sits in a folder whose name has a space.
    const std::string folder = world.Path("My Product.app/Contents/MacOS");
    fs::create_directories(folder);
    const std::string probe = folder + "/probe";
    // A copy of the probe is used so that the relaunch path itself runs through the folder with
    // the space.
    fs::copy_file(KORVANE2_RELAUNCH_PROBE, probe);
    const std::string record = world.Path("record");
    // Spaces, quotes, an empty argument and bytes that are not UTF-8 all pass
    // unchanged.
    const std::vector<std::string> relaunch = {probe, "-a", "b", "two words", "say \"hi\"", "", "caf\xe9"};
    // The relaunch vector follows the separator, and the record must later show it unchanged.
    std::vector<std::string> arguments = {"--product-sku", UpdaterWorld::kSku, "--server", world.Server(), "--"};
    arguments.insert(arguments.end(), relaunch.begin(), relaunch.end());

    X11Windows x11;
    bool sawWindow = false;
    bool sawProgress = false;
    bool sawText = false;
    const ChildResult run = RunUpdater(
        world, arguments,
        [&](pid_t pid) {
            // Once progress is seen, no more captures are taken. The three flags only ever go from
            // false to true.
            if (sawProgress)
                return;
            // A window id of 0 means no mapped window with that title belongs to pid yet. Like a
            // failed capture, it just waits for the next call.
            const WindowId window = x11.FindMapped(kWindowTitle, pid);
            X11Windows::Snapshot snapshot;
            if (window == 0 || !x11.Capture(window, snapshot))
                return;
            // Only the 300×100 layout is examined, because the regions below are measured in it.
            if (snapshot.width != 300 || snapshot.height != 100)
                return;
            sawWindow = true;
            // The message on the grey background above, the bar filling in
            // light blue below (the resumed answer stalls halfway).
            sawText = sawText || snapshot.Count(kLightGrey, 0, 0, 300, 50) < 300 * 50 - 50;
            // The bar's rectangle is 280×30 = 8400 pixels; progress counts once more than 2800 of
            // them, a third, are light blue.
            sawProgress = snapshot.Count(kLightBlue, 10, 45, 290, 75) > 280 * 30 / 3;
        },
        {{"KORVANE2_PROBE_RECORD", record}});

    // A timed-out run was killed, so the checks after this would say nothing.
    ASSERT_FALSE(run.timedOut);
    EXPECT_TRUE(sawWindow);
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(sawProgress);
    EXPECT_EQ(world.FileRequests(), 2); // the reset answer, then its resume
    EXPECT_TRUE(world.Installed());
    EXPECT_TRUE(world.ImageFoldersGone());
    EXPECT_TRUE(world.DownloadsEmpty()) << "the installer and its confirm file are removed";
    // The same process, now the probe, with every argument as it was given.
    const std::vector<std::string> fields = ReadRecord(record);
    ASSERT_FALSE(fields.empty()) << "the relaunch command did not run";
    // The probe's pid equals the updater's pid only if the updater replaced its own process image
    // instead of starting a child.
    EXPECT_EQ(fields[0], std::to_string(run.pid));
    EXPECT_EQ(std::vector<std::string>(fields.begin() + 1, fields.end()), relaunch);
    // Status 0 is the probe's own exit, because the probe is now the process.
    EXPECT_EQ(run.status, 0);
    // The logger ended, its last lines written, before the process image was replaced.
    EXPECT_NE(run.output.find(Tobrisk::CLog::kDestroyLine), std::string::npos) << run.output;
}

TEST(UpdaterProgram, CommandLinesWithoutAProductPrintTheUsage)
{
    // No display check is needed, since each of these command lines ends before any window.
    UpdaterWorld world({});
    const std::string usage = std::string(UpdaterCommandLine::kUsageLine) + "\n" + UpdaterCommandLine::kExampleLine + "\n";
    // None of these gives a non-empty sku before the separator: nothing, the option with no value,
    // an empty value, and the option appearing only after "--".
    const std::vector<std::vector<std::string>> lines = {{}, {"--product-sku"}, {"--server", "x", "--product-sku", ""}, {"--", "--product-sku", "K2"}};
    for (const auto& arguments : lines) {
        const ChildResult run = RunUpdater(world, arguments);
        EXPECT_EQ(run.status, 1) << arguments.size();
        EXPECT_NE(run.output.find(usage), std::string::npos) << run.output;
    }
    // The server is never asked for a file.
    EXPECT_EQ(world.FileRequests(), 0);
}

TEST(UpdaterProgram, InvalidProductsAreNamedOnStandardError)
{
    UpdaterWorld world({});
    // Each name fails SkuRule, and the line expected on standard error is built with
    // SkuRule::Refusal.
    for (const std::string sku : {"../x", "a b", "."}) {
        const ChildResult run = RunUpdater(world, {"--product-sku", sku, "--server", world.Server()});
        EXPECT_EQ(run.status, 1) << sku;
        EXPECT_NE(run.errors.find(SkuRule::Refusal(sku) + "\n"), std::string::npos) << sku << ": " << run.errors;
    }
    EXPECT_EQ(world.FileRequests(), 0);
}

TEST(UpdaterProgram, UpdatesThatCannotStartEndWithStatusOneAndNoWindow)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        bool serverUp;
        std::string extra;
    };
    const Case cases[] = {
        {"server down", false, ""},
        {"the latest version needs a newer system", true, R"(, "platform_min_version": "99.0")"},
    };
    for (const Case& c : cases) {
        ServerScript script;
        script.extra = c.extra;
        UpdaterWorld world(script);
        // For "server down" the address uses a port reported unused, so nothing answers there.
        const std::string server = c.serverUp ? world.Server() : "127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
        X11Windows x11;
        bool sawWindow = false;
        const ChildResult run = RunUpdater(world, {"--product-sku", UpdaterWorld::kSku, "--server", server},
                                           [&](pid_t pid) { sawWindow = sawWindow || x11.FindMapped(kWindowTitle, pid) != 0; });
        EXPECT_EQ(run.status, 1) << c.name;
        // The logger's closing line is written even when the update ends before it begins.
        EXPECT_NE(run.output.find(Tobrisk::CLog::kDestroyLine), std::string::npos) << c.name;
        EXPECT_FALSE(sawWindow) << c.name;
        EXPECT_EQ(world.FileRequests(), 0) << c.name;
        EXPECT_TRUE(world.DownloadsEmpty()) << c.name;
    }
}

TEST(UpdaterProgram, FailedDownloadsEndWithoutInstallOrRelaunch)
{
    REQUIRE_DISPLAY();
    struct Case {
        const char* name;
        ServerScript script;
        int fileRequests;
    };
    ServerScript mismatch;
    // wrongChecksum puts a fixed checksum in the description in place of the image's MD5, so the
    // one complete download is rejected.
    mismatch.wrongChecksum = true;
    ServerScript broken;
    // Each of the first six file answers is cut halfway, so every resume breaks too.
    broken.cutAnswers = 6;
    const Case cases[] = {
        {"checksum mismatch", mismatch, 1},
        {"six broken downloads: five resumes, then the end", broken, 6},
    };
    for (const Case& c : cases) {
        UpdaterWorld world(c.script);
        ASSERT_TRUE(world.StartHelper());
        const std::string record = world.Path("record");
        // The probe is the relaunch command, and its record file must never appear.
        const ChildResult run = RunUpdater(world, {"--product-sku", UpdaterWorld::kSku, "--server", world.Server(), "--", KORVANE2_RELAUNCH_PROBE},
                                           {}, {{"KORVANE2_PROBE_RECORD", record}});
        EXPECT_FALSE(run.timedOut) << c.name;
        // A failed download still ends with status 0, unlike the cases that cannot start.
        EXPECT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(world.FileRequests(), c.fileRequests) << c.name;
        EXPECT_FALSE(world.Installed()) << c.name;
        EXPECT_FALSE(fs::exists(record)) << c.name;
    }
}

TEST(UpdaterProgram, NothingAfterTheSeparatorInstallsAndStartsNothing)
{
    REQUIRE_DISPLAY();
    UpdaterWorld world({});
    ASSERT_TRUE(world.StartHelper());
    // The relaunch vector is empty, so the update installs and the program exits 0 without
    // starting anything.
    const ChildResult run = RunUpdater(world, {"--product-sku", UpdaterWorld::kSku, "--server", world.Server(), "--"});
    EXPECT_FALSE(run.timedOut);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(world.Installed());
    EXPECT_TRUE(world.DownloadsEmpty());
}
