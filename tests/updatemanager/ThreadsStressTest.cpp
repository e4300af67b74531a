/*
 * Stress tests that run the update manager's threaded parts against a local HTTP server whose
 * answers pause partway through. One drives downloaders, installers and the shared install thread
 * from a single loop, as the message thread would. One races an HTTP client's deadline against
 * pauses placed around the header, body and end of an answer. One polls a description fetched on
 * another thread and sometimes destroys the manager while the fetch runs. Seeds are fixed, and
 * each assertion is chosen to hold under any timing.
 */
#include "DownloaderBackgrounder.h"
#include "HttpClient.h"
#include "InstallThread.h"
#include "Installer.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "TestHttpServer.h"
#include "UpdateManager.h"
#include "WaitFor.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TempFolder;
using Tobrisk::Testing::TestAnswer;
using Tobrisk::Testing::TestHttpServer;
using Tobrisk::Testing::TestRequest;
namespace fs = std::filesystem;

namespace {
constexpr int kDownloaders = 3;
constexpr int kInstallers = 4;
constexpr int kSteps = 400;
// With 400 steps, the pauses alone make the loop last about 0.8 s.
constexpr std::chrono::milliseconds kStepPause{2};
constexpr int kRequests = 200;
constexpr int kFetches = 40;
} // namespace

// The message thread starts, stops and polls downloads and installs while
// the download workers, the install thread and the log worker run, with
// every log line built so that the logger's rings are busy too.
TEST(ThreadsStress, MessageThreadDrivesDownloadsAndInstallsWhileWorkersRun)
{
    // Bytes come from an index formula rather than being all the same, so a range placed at the
    // wrong offset changes the checksum.
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 37 + i / 101);
    Poco::MD5Engine md5;
    md5.update(content);
    const std::string checksum = Poco::DigestEngine::digestToHex(md5.digest());
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
        // Each answer pauses 3 ms after 30000 bytes, which gives StopDownload a window in the
        // middle of a transfer.
        answer.stallAfter = 30000;
        answer.stallTime = std::chrono::milliseconds(3);
        return answer;
    });
    TempFolder folder;
    for (const char* name : {"downloads", "runtime", "target", "build"})
        fs::create_directory(folder / name);
    Testing::LogCapture capture({kLogDownload, kLogWeb, kLogInstall, kLogUpdateManager});

    auto environment = std::make_shared<InstallerEnvironment>();
    environment->mountBase = folder / "runtime/updatemanager";
    environment->installTarget = folder / "target";
    // The command true does nothing and exits with 0, so an interactive install that opens its
    // folder has no visible effect.
    environment->openCommand = {"true"};
    environment->helperLauncher = std::make_shared<Testing::TestHelperLauncher>(folder / "helper.sock");
    Testing::WriteTar(folder / "build/K2.pkg", {{"usr/share/k2.txt", "k2", Testing::TarEntry::kFile}}, false);
    std::vector<std::unique_ptr<Installer>> installers;
    for (int i = 0; i < kInstallers; ++i) {
        const std::string image = folder / ("downloads/K2-" + std::to_string(i) + ".tar.gz");
        // Each installer gets its own gzipped image holding the same package.
        Testing::WriteTar(image, {{"K2.pkg", Testing::ReadFile(folder / "build/K2.pkg"), Testing::TarEntry::kFile}}, true);
        auto installer = std::make_unique<Installer>();
        installer->SetEnvironment(environment);
        installer->Init("http://h/" + fs::path(image).filename().string(), image, kStatusUnknown, "0.0", "2.1.0");
        // Even-numbered installers are silent and odd-numbered ones are interactive, so both kinds
        // finish.
        installer->SetSilent(i % 2 == 0);
        installer->ConfirmDownload("");
        installers.push_back(std::move(installer));
    }

    std::vector<std::unique_ptr<DownloaderBackgrounder>> downloaders;
    for (int i = 0; i < kDownloaders; ++i)
        downloaders.push_back(std::make_unique<DownloaderBackgrounder>("soft/K2-" + std::to_string(i), std::chrono::milliseconds(1000)));
    // Resumes from the partial file's current size, or from 0 when there is no file yet. A restart
    // after a stop therefore continues rather than starting over.
    const auto request = [&](int i) {
        DownloaderBackgrounder::Data data;
        data.url = server.Url() + "/K2.tar.gz";
        data.file = folder / ("downloads/dl-" + std::to_string(i));
        data.checksum = checksum;
        data.size = static_cast<std::int64_t>(content.size());
        std::error_code error;
        const auto size = fs::file_size(data.file, error);
        data.startingPosition = error ? 0 : static_cast<std::int64_t>(size);
        return data;
    };

    // One install thread is shared through the singleton; finished installers come back through
    // its output queue.
    InstallThread* thread = CSingleton<InstallThread>::getInstance();
    std::mt19937 random(1234);
    int completedInstalls = 0;
    double progressSeen = 0.0;
    for (int step = 0; step < kSteps; ++step) {
        const int d = static_cast<int>(random() % kDownloaders);
        // Case 0 starts a download and case 1 stops one; cases 2 and 3 both poll, so half of the
        // steps poll.
        switch (random() % 4) {
        case 0:
            downloaders[static_cast<std::size_t>(d)]->StartDownload(request(d));
            break;
        case 1:
            downloaders[static_cast<std::size_t>(d)]->StopDownload(random() % 2 == 0);
            break;
        default:
            progressSeen += downloaders[static_cast<std::size_t>(d)]->GetProgress();
            // Whenever a download reports itself verified, its checksum must equal the content's
            // MD5.
            if (downloaders[static_cast<std::size_t>(d)]->GetStatus() == DownloaderBackgrounder::kStateVerified) {
                EXPECT_EQ(downloaders[static_cast<std::size_t>(d)]->GetChecksum(), checksum);
            }
            break;
        }
        Installer& installer = *installers[random() % kInstallers];
        // Only installers that are not already queued are started, at roughly one chance in eight.
        if (!installer.IsQueued() && random() % 8 == 0)
            installer.StartInstall();
        // The sum only forces these reads to run while the workers run; the final check on it is
        // loose.
        progressSeen += installer.GetProgress() + installer.GetStatus();
        // Returns null when no install has finished since the last poll.
        if (Installer* back = thread->PopOutputCommand()) {
            // An interactive install only opens the folder for the user.
            EXPECT_EQ(back->GetStatus(), back->WasOpenedForUser() ? kStatusError : kStatusInstallComplete);
            ++completedInstalls;
        }
        std::this_thread::sleep_for(kStepPause);
    }
    // Drains the output queue and waits until no installer is still queued, for up to 10 s.
    EXPECT_TRUE(Testing::WaitFor(
        [&] {
            while (thread->PopOutputCommand() != nullptr)
                ++completedInstalls;
            for (const auto& installer : installers)
                if (installer->IsQueued())
                    return false;
            return true;
        },
        std::chrono::milliseconds(10000)));
    EXPECT_GT(completedInstalls, 0);
    // Every file ends whole once its download is let run to the end.
    for (int i = 0; i < kDownloaders; ++i) {
        // Each restart resumes from the partial file, and is then left to run to the end.
        downloaders[static_cast<std::size_t>(i)]->StartDownload(request(i));
        EXPECT_TRUE(Testing::WaitFor([&] { return downloaders[static_cast<std::size_t>(i)]->HasStopped(); }, std::chrono::milliseconds(10000)));
        EXPECT_EQ(downloaders[static_cast<std::size_t>(i)]->GetStatus(), DownloaderBackgrounder::kStateVerified) << i;
    }
    downloaders.clear();
    EXPECT_GE(progressSeen, 0.0);
}

// Deadlines of 1 to 12 ms against answers that pause up to 10 ms in their
// middle: the watchdog's cut meets the header, the body and the end of a
// request. Some requests surely complete, and some, whose answer pauses for
// 2 s, are surely given up within 1 s, whatever the machine's load. A
// request either completes whole or is given up; none waits on.
TEST(ThreadsStress, WatchdogCutsRacingTheEndsOfRequests)
{
    const std::string file(20000, 'k');
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer;
        answer.body = file;
        answer.stallAfter = file.size() / 2;
        // Reads the pause length after the '='; "/f?stall=5" pauses 5 ms in the middle of the
        // body.
        answer.stallTime = std::chrono::milliseconds(std::stoi(request.target.substr(request.target.find('=') + 1)));
        return answer;
    });
    HttpClient client(std::chrono::milliseconds(1000));
    int complete = 0;
    int givenUp = 0;
    for (int i = 0; i < kRequests; ++i) {
        // Every twelfth request gets no pause and a 5000 ms deadline. The one after it pauses 2000
        // ms against a 2 ms deadline. The rest pause i%11 ms against 1+i%12 ms; for example, i=14
        // pauses 3 ms against a 3 ms deadline.
        const bool surelyComplete = i % 12 == 0;
        const bool surelyGivenUp = i % 12 == 1;
        const int stallMs = surelyComplete ? 0 : surelyGivenUp ? 2000 : i % 11;
        client.Within(std::chrono::milliseconds(surelyComplete ? 5000 : 1 + i % 12));
        const auto start = std::chrono::steady_clock::now();
        client.Setup(server.Url() + "/f?stall=" + std::to_string(stallMs));
        std::ostringstream out;
        // A setup cut off by the deadline leaves out empty.
        if (client.HasSetupSucceeded())
            while (client.HasBytesToRead())
                client.Read(out);
        // Even a request that is given up must return within 1 s; this is the "none waits on"
        // rule.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(surelyComplete ? 5000 : 1000)) << i;
        // Only two outcomes exist: complete with the exact body, or timed out.
        if (client.GetResult() == HttpClient::kResultComplete) {
            EXPECT_EQ(out.str(), file) << i;
            ++complete;
        } else {
            EXPECT_TRUE(client.HasTimedOut()) << i;
            ++givenUp;
        }
        // A request with no pause and a long deadline must complete, and one with a 2 s pause must
        // be given up.
        EXPECT_FALSE(surelyComplete && client.GetResult() != HttpClient::kResultComplete) << i;
        EXPECT_FALSE(surelyGivenUp && client.GetResult() == HttpClient::kResultComplete) << i;
    }
    EXPECT_GT(complete, 0);
    EXPECT_GT(givenUp, 0);
}

// The owner's thread polls for a description fetched on another thread, ticks
// the manager meanwhile, and now and then drops the manager while the fetch
// runs.
TEST(ThreadsStress, DescriptionsFetchedOffTheOwnersThread)
{
    const std::string description = R"({"total": 1, "resources": [{"product_sku": "K2", "name": "Korvane2", "version": "2.1.0",
        "resources_site_link": "http://h/", "permalink": "http://h/files/K2.tar.gz", "size": 100, "checksum": ")" +
                                     std::string(32, '0') + R"("}]})";
    // The counter makes pauses cycle through 0 to 29 ms, across all fetches.
    std::atomic<int> answers{0};
    TestHttpServer server([&](const TestRequest&) {
        TestAnswer answer = TestAnswer::Json(description);
        answer.stallAfter = 10;
        answer.stallTime = std::chrono::milliseconds(answers.fetch_add(1) % 30);
        return answer;
    });
    TempFolder home;
    const char* saved = std::getenv("HOME");
    const std::string restore = saved != nullptr ? saved : "";
    // The manager works under a temporary HOME, which is restored after the loop.
    setenv("HOME", home.Path().c_str(), 1);
    Testing::LogCapture capture({kLogWeb, kLogUpdateManager});
    const Tobrisk::UpdateManager::UpdateManager::Key key{"K2", "soft"};
    int described = 0;
    for (int i = 0; i < kFetches; ++i) {
        // Every fourth fetch has time enough whatever the machine's speed.
        NetworkLimits limits;
        // Every fourth fetch has a 5000 ms deadline; the others have 15 ms, so some of them time
        // out.
        limits.descriptionDeadline = std::chrono::milliseconds(i % 4 == 0 ? 5000 : 15);
        Tobrisk::UpdateManager::UpdateManager manager("", server.HostPort(), "linux", std::chrono::milliseconds(1000), limits);
        manager.StartAddProduct(key, "0.0");
        // With i%4==3, the manager is destroyed right after the fetch starts. Fetches with the
        // long deadline (i%4==0) are never dropped.
        if (i % 4 == 3)
            continue;
        EXPECT_TRUE(Testing::WaitFor(
            [&] {
                manager.ProcessState();
                // Polled on this thread until the add finishes, with ProcessState ticking the
                // manager between polls.
                return manager.FinishAddProduct();
            },
            std::chrono::milliseconds(6000)));
        // The product is listed even when its fetch timed out; only its description may be
        // missing.
        ASSERT_EQ(manager.GetProducts().size(), 1u) << i;
        if (manager.GetProduct(key).description.mVersion == "2.1.0")
            ++described;
    }
    setenv("HOME", restore.c_str(), 1);
    EXPECT_GT(described, 0);
}
