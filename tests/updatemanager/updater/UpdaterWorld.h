#pragma once

#include "TempFolder.h"
#include "TestHelperLauncher.h"
#include "TestHttpServer.h"

#include <atomic>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace Tobrisk::Testing {

// Whether the process was given an X display to open windows on.
inline bool HasDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

// How the test resources server serves the one product "K2".
struct ServerScript {
    bool wrongChecksum = false;   // the description names another MD5
    std::string extra;            // more members of the product entry
    int cutAnswers = 0;           // this many file answers are reset halfway
    int stallResumeMs = 0;        // the first resumed answer stalls this long
    bool noPackage = false;       // the image holds no package to install
    int dripDescriptionMs = 0;    // the description's body comes one byte per this many ms
    std::size_t floodBytes = 0;   // file answers send this many bytes more than the image
};

// One updater run's world: home, XDG, runtime and target folders under one
// temporary folder, a resources server offering an installer image on
// loopback, and the real install helper, unprivileged, on a socket there.
class UpdaterWorld {
public:
    static constexpr const char* kSku = "K2";
    static constexpr const char* kPayload = "usr/lib/vst/Korvane2.so";
    static constexpr const char* kPayloadContent = "plug-in";
    static constexpr const char* kImageName = "Korvane2-2.1.0.tar.gz";
    // What the installer's private folders in the runtime folder begin with.
    static constexpr const char* kMountName = "updatemanager";

    explicit UpdaterWorld(const ServerScript& script);
    ~UpdaterWorld();

    // The variables the updater runs with: everything it writes stays here.
    std::map<std::string, std::string> Environment() const;
    // The same, for an updater window inside the test process.
    void ApplyInProcess();
    bool StartHelper();

    std::string Path(const std::string& name) const { return mFolder / name; }
    std::string Server() const { return mServer->HostPort(); }
    int FileRequests() const { return mFileRequests.load(); }
    bool Installed() const;
    bool DownloadsEmpty() const;
    bool ImageFoldersGone() const;

private:
    std::string Description() const;
    TestAnswer Answer(const TestRequest& request);

    TempFolder mFolder;
    ServerScript mScript;
    std::string mImage;
    std::atomic<int> mFileRequests{0};
    std::unique_ptr<TestHelperLauncher> mHelper;
    std::unique_ptr<TestHttpServer> mServer;
    std::map<std::string, std::string> mSaved;
};

} // namespace Tobrisk::Testing
