#pragma once

#include "IHelperLauncher.h"

#include <sys/types.h>

#include <mutex>
#include <string>
#include <vector>

namespace Tobrisk::Testing {

// Starts the real install helper without privileges, on a socket in a test
// folder, serving installs to the test's target folder; stops it at the end.
class TestHelperLauncher : public UpdateManager::IHelperLauncher {
public:
    explicit TestHelperLauncher(std::string socketPath) : mSocketPath(std::move(socketPath)) {}
    ~TestHelperLauncher() override;

    bool EnsureRunning(const std::string& target) override;
    std::string SocketPath() const override { return mSocketPath; }
    int Starts() const { return mStarts; }
    // Ends the helper at once, as a crash would, and collects it.
    void Kill();

private:
    std::string mSocketPath;
    std::mutex mMutex;
    pid_t mPid = -1;
    int mStarts = 0;
};

// Tar archives built in code for the tests: each entry a file, folder, or link.
struct TarEntry {
    enum Kind { kFile, kFolder, kSymlink, kHardlink, kDevice };
    std::string path;
    std::string content;  // file content, or link target
    Kind kind = kFile;
    unsigned mode = 0;    // permission bits; 0 for the kind's usual ones
};
// Names are written in UTF-8, as a packager in a UTF-8 locale writes them.
void WriteTar(const std::string& path, const std::vector<TarEntry>& entries, bool gzip);
// A tar of one file whose pax header holds these "key=value" records as
// they are, valid UTF-8 or not: what a broken or hostile packager writes.
void WriteRawPaxTar(const std::string& path, const std::vector<std::string>& records, const std::string& name, const std::string& content);

} // namespace Tobrisk::Testing
