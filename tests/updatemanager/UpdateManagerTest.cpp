/*
 * Tests the update manager from end to end against a local HTTP server that serves a product
 * description and a gzipped installer image. UpdateWorld points HOME at a temporary folder, builds
 * the image and makes an InstallerEnvironment current for its lifetime, then restores both when
 * destroyed. Recorder counts the manager's events, and TickUntil stands in for the window's timer
 * by calling ProcessState and ProcessCompletedInstallers until a condition holds. The tests follow
 * a download that is cut, resumed and installed. They also map server answers to statuses and
 * check unknown keys, a deleted installer and a refused SKU.
 */
#include "Check.h"
#include "FixedOs.h"
#include "InstallerEnvironment.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "TestHttpServer.h"
#include "UpdateManager.h"
#include "WaitFor.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::FixedOs;
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;
using Tobrisk::Testing::TestAnswer;
using Tobrisk::Testing::TestHttpServer;
using Tobrisk::Testing::TestRequest;
namespace fs = std::filesystem;
using Manager = Tobrisk::UpdateManager::UpdateManager;

namespace {

constexpr std::chrono::milliseconds kHttpTimeout{3000};
const Manager::Key kKey{"K2", "soft"};

// HOME, downloads, runtime and target folders of one test, the helper on a
// temporary socket, and a resources server offering one installer image.
class UpdateWorld {
public:
    UpdateWorld()
    {
        const char* home = std::getenv("HOME");
        mSavedHome = home != nullptr ? home : "";
        // HOME is switched before any manager exists, so downloads land under the temporary
        // folder.
        setenv("HOME", mFolder.Path().c_str(), 1);
        for (const char* name : {"runtime", "target", "build"})
            fs::create_directory(mFolder / name);
        Testing::WriteTar(mFolder / "build/K2.pkg", {{"usr/lib/vst/Korvane2.so", "plug-in", TarEntry::kFile}}, false);
        // Filler that does not compress, so that the image is large enough to
        // be cut in the middle of its transfer.
        std::string filler(200000, '\0');
        // A linear congruential generator; each byte takes the top 8 bits of the state, whose low
        // bits repeat with short periods.
        std::uint32_t seed = 12345;
        for (char& c : filler) {
            seed = seed * 1664525u + 1013904223u;
            c = static_cast<char>(seed >> 24);
        }
        Testing::WriteTar(mFolder / "build/image.tar.gz",
                          {{"K2.pkg", Testing::ReadFile(mFolder / "build/K2.pkg"), TarEntry::kFile}, {"docs/filler.bin", filler, TarEntry::kFile}}, true);
        // The image's bytes are kept in memory to serve ranges and to compute the MD5.
        mImage = Testing::ReadFile(mFolder / "build/image.tar.gz");
        auto environment = std::make_shared<InstallerEnvironment>();
        environment->mountBase = mFolder / "runtime/updatemanager";
        environment->installTarget = mFolder / "target";
        environment->helperLauncher = std::make_shared<Testing::TestHelperLauncher>(mFolder / "helper.sock");
        environment->helperReplyTimeoutMs = 5000;
        // Makes this environment the current one; the destructor clears it, so the next test
        // starts without it.
        InstallerEnvironment::SetCurrent(environment);
    }
    ~UpdateWorld()
    {
        // Cleared before HOME is restored, the reverse of the constructor's order.
        InstallerEnvironment::SetCurrent(nullptr);
        setenv("HOME", mSavedHome.c_str(), 1);
    }

    // extra is appended inside the product object after the checksum, so it must start with a
    // comma, as in ", \"platform_min_version\": \"99.0\"".
    std::string Description(const std::string& server, const std::string& checksum, const std::string& extra = "") const
    {
        return R"({"total": 1, "resources": [{"product_sku": "K2", "name": "Korvane2", "version": "2.1.0", "resources_site_link": "http://h/",
            "permalink": ")" + server + R"(/files/Korvane2-2.1.0.tar.gz", "size": )" + std::to_string(mImage.size()) +
               R"(, "checksum": ")" + checksum + "\"" + extra + "}]}";
    }
    std::string Md5() const
    {
        Poco::MD5Engine engine;
        engine.update(mImage);
        return Poco::DigestEngine::digestToHex(engine.digest());
    }
    const std::string& Image() const { return mImage; }
    std::string Path(const std::string& name) const { return mFolder / name; }

private:
    TempFolder mFolder;
    std::string mSavedHome;
    std::string mImage;
};

// Records every event of the manager.
struct Recorder : IEventListener<ProductChangedEvent>, IEventListener<DownloadProgressEvent>, IEventListener<InstallFinishedEvent> {
    int changed = 0;
    int progress = 0;
    bool completedDownload = false;
    int finished = 0;
    // Starts true and keeps the flag of the last finished event.
    bool success = true;
    void notify(const ProductChangedEvent&) override { ++changed; }
    void notify(const DownloadProgressEvent& event) override
    {
        ++progress;
        // Sticky: once any event reports a completed download at 100, it stays true.
        completedDownload = completedDownload || (event.completed && event.progress == 100.0);
    }
    void notify(const InstallFinishedEvent& event) override
    {
        ++finished;
        success = event.success;
    }
};

UpdateStatus StatusOf(const Manager& manager)
{
    // GetProduct throws std::out_of_range for a key that was never added.
    return manager.GetProduct(kKey).installer.GetStatus();
}

// Ticks the manager like the window's timer until the condition holds.
bool TickUntil(Manager& manager, const std::function<bool()>& condition)
{
    return Testing::WaitFor(
        [&] {
            manager.ProcessState();
            manager.ProcessCompletedInstallers();
            return condition();
        },
        std::chrono::milliseconds(10000));
}

} // namespace

TEST(UpdateManager, WholeUpdateWithOneResumedDownload)
{
    UpdateWorld world;
    std::atomic<int> fileAnswers{0};
    std::unique_ptr<TestHttpServer> server;
    // The lambda captures the pointer, which is assigned before any request can arrive and call
    // server->Url().
    server = std::make_unique<TestHttpServer>([&](const TestRequest& request) {
        if (request.target == "/api/resources/soft/K2/linux/latest")
            return TestAnswer::Json(world.Description(server->Url(), world.Md5()));
        TestAnswer answer = TestAnswer::RangeOf(request, world.Image());
        // fetch_add returns the earlier count, so only the first file answer is cut at half the
        // image; later answers are whole.
        if (fileAnswers.fetch_add(1) == 0)
            answer.cutAfter = world.Image().size() / 2;
        return answer;
    });
    Manager manager("", server->HostPort(), Manager::kNativePlatform, kHttpTimeout);
    Recorder recorder;
    manager.AddListener(static_cast<IEventListener<ProductChangedEvent>*>(&recorder));
    manager.AddListener(static_cast<IEventListener<DownloadProgressEvent>*>(&recorder));
    manager.AddListener(static_cast<IEventListener<InstallFinishedEvent>*>(&recorder));

    manager.AddProduct(kKey, "0.0");
    ASSERT_EQ(StatusOf(manager), kStatusUpdateNeeded);
    // The installer goes to Downloads under HOME, named after the last part of the permalink.
    EXPECT_EQ(manager.GetProduct(kKey).installer.GetFile(), world.Path("Downloads/Korvane2-2.1.0.tar.gz"));
    ASSERT_TRUE(manager.LaunchDownload(kKey, false));
    EXPECT_EQ(StatusOf(manager), kStatusDownloadInProgress);
    ASSERT_TRUE(TickUntil(manager, [&] { return StatusOf(manager) != kStatusDownloadInProgress; }));
    // The cut transfer leaves the download paused rather than failed.
    EXPECT_EQ(StatusOf(manager), kStatusDownloadPaused);
    ASSERT_TRUE(manager.LaunchDownload(kKey, false));
    ASSERT_TRUE(TickUntil(manager, [&] { return StatusOf(manager) != kStatusDownloadInProgress; }));
    ASSERT_EQ(StatusOf(manager), kStatusInstallerAvailable);
    EXPECT_TRUE(recorder.completedDownload);
    // The last request carries a Range header, so the second download resumed rather than started
    // over.
    EXPECT_EQ(server->Requests().back().Header("range").substr(0, 6), "bytes=");

    ASSERT_TRUE(manager.LaunchInstall(kKey, true));
    EXPECT_EQ(StatusOf(manager), kStatusInstallerStart);
    ASSERT_TRUE(TickUntil(manager, [&] { return recorder.finished == 1; }));
    EXPECT_FALSE(recorder.success); // the rescan never finds the product installed
    EXPECT_EQ(Testing::ReadFile(world.Path("target/usr/lib/vst/Korvane2.so")), "plug-in");
    // After the install, nothing is left under the runtime folder.
    EXPECT_TRUE(fs::is_empty(world.Path("runtime")));
    EXPECT_GT(recorder.changed, 3);
}

TEST(UpdateManager, StatusesFromTheServersAnswer)
{
    struct Case {
        const char* name;
        bool serverUp;
        std::string extra;    // more members of the product entry
        bool osTooOld;
        UpdateStatus status;
    };
    const Case cases[] = {
        {"server down", false, "", false, kStatusUnknown},
        {"update needed", true, "", false, kStatusUpdateNeeded},
        {"needs a newer system", true, R"(, "platform_min_version": "99.0")", true, kStatusOsNotSupported},
    };
    for (const Case& c : cases) {
        UpdateWorld world;
        std::unique_ptr<TestHttpServer> server;
        server = std::make_unique<TestHttpServer>([&](const TestRequest&) { return TestAnswer::Json(world.Description(server->Url(), world.Md5(), c.extra)); });
        // An unused port makes the connection fail, as a server that is down would.
        const std::string address = c.serverUp ? server->HostPort() : "127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
        Manager manager("", address, Manager::kNativePlatform, kHttpTimeout);
        // The fixed version 6.1.0 is below the required 99.0, which gives kStatusOsNotSupported.
        const FixedOs os(OsVersion{6, 1, 0});
        manager.SetOsVersionProvider(os);
        Testing::LogCapture capture({kLogUpdateManager});
        manager.AddProduct(kKey, "0.0");
        EXPECT_EQ(StatusOf(manager), c.status) << c.name;
        if (!c.serverUp) {
            EXPECT_TRUE(capture.Contains(" Could not connect to resources server.")) << c.name;
        }
    }
}

TEST(UpdateManager, UnknownKeysAndUnavailableInstalls)
{
    UpdateWorld world;
    // No server listens on this port. Every call for an unknown key returns false, except
    // GetProduct, which throws.
    Manager manager("", "127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()), Manager::kNativePlatform, kHttpTimeout);
    EXPECT_THROW(manager.GetProduct({"none", "soft"}), std::out_of_range);
    EXPECT_FALSE(manager.LaunchDownload({"none", "soft"}, false));
    EXPECT_FALSE(manager.StopDownload({"none", "soft"}, true));
    EXPECT_FALSE(manager.CancelDownload({"none", "soft"}));
    EXPECT_FALSE(manager.LaunchInstall({"none", "soft"}, true));
    manager.AddProduct(kKey, "0.0");
    // With nothing downloaded, the install is refused and the status stays unknown.
    EXPECT_FALSE(manager.LaunchInstall(kKey, true));
    EXPECT_EQ(StatusOf(manager), kStatusUnknown);
}

TEST(UpdateManager, DeletedInstallerTurnsAvailableIntoUpdateNeeded)
{
    UpdateWorld world;
    std::unique_ptr<TestHttpServer> server;
    server = std::make_unique<TestHttpServer>([&](const TestRequest& request) {
        // rfind with position 0 is a starts-with test for "/api/".
        if (request.target.rfind("/api/", 0) == 0)
            return TestAnswer::Json(world.Description(server->Url(), world.Md5()));
        return TestAnswer::RangeOf(request, world.Image());
    });
    Manager manager("", server->HostPort(), Manager::kNativePlatform, kHttpTimeout);
    Recorder recorder;
    manager.AddListener(static_cast<IEventListener<ProductChangedEvent>*>(&recorder));
    manager.AddProduct(kKey, "0.0");
    ASSERT_TRUE(manager.LaunchDownload(kKey, false));
    ASSERT_TRUE(TickUntil(manager, [&] { return StatusOf(manager) == kStatusInstallerAvailable; }));
    const int before = recorder.changed;
    // Deleting the downloaded file behind the manager's back is noticed on the next ProcessState,
    // which sends exactly one change event.
    fs::remove(manager.GetProduct(kKey).installer.GetFile());
    manager.ProcessState();
    EXPECT_EQ(StatusOf(manager), kStatusUpdateNeeded);
    EXPECT_EQ(recorder.changed, before + 1);
}

TEST(UpdateManager, RefusedSkuIsNeverAskedFor)
{
    UpdateWorld world;
    TestHttpServer server([](const TestRequest&) { return TestAnswer::Json("{}"); });
    Manager manager("", server.HostPort(), Manager::kNativePlatform, kHttpTimeout);
    // A SKU holding "../" is refused before any request: the server sees nothing, and the status
    // stays unknown.
    manager.AddProduct({"../K2", "soft"}, "0.0");
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_EQ(manager.GetProduct({"../K2", "soft"}).installer.GetStatus(), kStatusUnknown);
}
