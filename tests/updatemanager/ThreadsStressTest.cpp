#include "DownloaderBackgrounder.h"
#include "InstallThread.h"
#include "Installer.h"
#include "LogCapture.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "TestHttpServer.h"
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
constexpr std::chrono::milliseconds kStepPause{2};
} // namespace

// The message thread starts, stops and polls downloads and installs while
// the download workers, the install thread and the log worker run, with
// every log line built so that the logger's rings are busy too.
TEST(ThreadsStress, MessageThreadDrivesDownloadsAndInstallsWhileWorkersRun)
{
    std::string content(200000, '\0');
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 37 + i / 101);
    Poco::MD5Engine md5;
    md5.update(content);
    const std::string checksum = Poco::DigestEngine::digestToHex(md5.digest());
    TestHttpServer server([&](const TestRequest& request) {
        TestAnswer answer = TestAnswer::RangeOf(request, content);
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
    environment->openCommand = {"true"};
    environment->helperLauncher = std::make_shared<Testing::TestHelperLauncher>(folder / "helper.sock");
    Testing::WriteTar(folder / "build/K2.pkg", {{"usr/share/k2.txt", "k2", Testing::TarEntry::kFile}}, false);
    std::vector<std::unique_ptr<Installer>> installers;
    for (int i = 0; i < kInstallers; ++i) {
        const std::string image = folder / ("downloads/K2-" + std::to_string(i) + ".tar.gz");
        Testing::WriteTar(image, {{"K2.pkg", Testing::ReadFile(folder / "build/K2.pkg"), Testing::TarEntry::kFile}}, true);
        auto installer = std::make_unique<Installer>();
        installer->SetEnvironment(environment);
        installer->Init("http://h/" + fs::path(image).filename().string(), image, kStatusUnknown, "0.0", "2.1.0");
        installer->SetSilent(i % 2 == 0);
        installer->ConfirmDownload("");
        installers.push_back(std::move(installer));
    }

    std::vector<std::unique_ptr<DownloaderBackgrounder>> downloaders;
    for (int i = 0; i < kDownloaders; ++i)
        downloaders.push_back(std::make_unique<DownloaderBackgrounder>("soft/K2-" + std::to_string(i), std::chrono::milliseconds(1000)));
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

    InstallThread* thread = CSingleton<InstallThread>::getInstance();
    std::mt19937 random(1234);
    int completedInstalls = 0;
    double progressSeen = 0.0;
    for (int step = 0; step < kSteps; ++step) {
        const int d = static_cast<int>(random() % kDownloaders);
        switch (random() % 4) {
        case 0:
            downloaders[static_cast<std::size_t>(d)]->StartDownload(request(d));
            break;
        case 1:
            downloaders[static_cast<std::size_t>(d)]->StopDownload(random() % 2 == 0);
            break;
        default:
            progressSeen += downloaders[static_cast<std::size_t>(d)]->GetProgress();
            if (downloaders[static_cast<std::size_t>(d)]->GetStatus() == DownloaderBackgrounder::kStateVerified) {
                EXPECT_EQ(downloaders[static_cast<std::size_t>(d)]->GetChecksum(), checksum);
            }
            break;
        }
        Installer& installer = *installers[random() % kInstallers];
        if (!installer.IsQueued() && random() % 8 == 0)
            installer.StartInstall();
        progressSeen += installer.GetProgress() + installer.GetStatus();
        if (Installer* back = thread->PopOutputCommand()) {
            // An interactive install only opens the folder for the user.
            EXPECT_EQ(back->GetStatus(), back->WasOpenedForUser() ? kStatusError : kStatusInstallComplete);
            ++completedInstalls;
        }
        std::this_thread::sleep_for(kStepPause);
    }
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
        downloaders[static_cast<std::size_t>(i)]->StartDownload(request(i));
        EXPECT_TRUE(Testing::WaitFor([&] { return downloaders[static_cast<std::size_t>(i)]->HasStopped(); }, std::chrono::milliseconds(10000)));
        EXPECT_EQ(downloaders[static_cast<std::size_t>(i)]->GetStatus(), DownloaderBackgrounder::kStateVerified) << i;
    }
    downloaders.clear();
    EXPECT_GE(progressSeen, 0.0);
}
