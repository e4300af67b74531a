#pragma once

#include "InstallerEnvironment.h"
#include "UpdateStatus.h"

#include <boost/property_tree/ptree.hpp>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

namespace Tobrisk::UpdateManager {

// One product's installer file: derives the product's status from versions
// and from what lies in the download folder, remembers where a paused
// download resumes, and installs a downloaded image on the install thread.
class Installer {
public:
    static constexpr const char* kConfirmExtension = ".confirm";
    // Disk images are compressed tar archives.
    static constexpr const char* kImageExtensions[] = {".tar.gz", ".tar.xz"};
    static constexpr const char* kPackageExtension = "pkg";

    Installer();
    Installer(const std::string& url, const std::filesystem::path& file, UpdateStatus status, const std::string& installedVersion,
              const std::string& latestVersion);
    Installer(const std::string& url, const std::filesystem::path& file, UpdateStatus status);
    virtual ~Installer() = default;
    Installer(const Installer&) = delete;
    Installer& operator=(const Installer&) = delete;

    void Init(const std::string& url, const std::filesystem::path& file, UpdateStatus status, const std::string& installedVersion,
              const std::string& latestVersion);
    void ComputeStatus(const std::string& installedVersion, const std::string& latestVersion);
    // Records the download as complete and verified: its size and checksum.
    void ConfirmDownload(const std::string& checksum);
    // Queues this installer on the install thread and sets status 8. False,
    // with the status back at 6, when it is already queued or the queue is full.
    bool StartInstall();
    // The install itself; on the install thread only.
    void Run();
    void ExitInstall();

    bool IsInitialized() const { return mInitialized; }
    const std::string& GetDownloadURL() const { return mDownloadURL; }
    const std::filesystem::path& GetFile() const { return mFile; }
    std::filesystem::path GetConfirmFile() const { return mFile.string() + kConfirmExtension; }
    std::uint64_t GetStartingPosition() const { return mStartingPosition; }
    UpdateStatus GetStatus() const { return mStatus.load(); }
    double GetProgress() const { return mProgress.load(); }
    // Set by an interactive install that opened the image's folder for the
    // user: nothing is known to be installed, and the folder, the image and
    // the download stay for the user to finish with.
    bool WasOpenedForUser() const { return mOpenedForUser.load(); }
    // Why the last install failed, when that is known beyond the status (the
    // user refused the administrator password, say); empty otherwise.
    std::string GetFailureReason() const;
    void SetSilent(bool silent) { mSilent = silent; }
    void SetStatus(UpdateStatus status) { mStatus.store(status); }
    void SetURLAndFile(const std::string& url, const std::filesystem::path& file);
    void SetEnvironment(std::shared_ptr<const InstallerEnvironment> environment) { mEnvironment = std::move(environment); }

    // Set while the install thread owns the installer: from its push to the
    // message thread's pop.
    bool IsQueued() const { return mQueued.load(); }
    void MarkReturned() { mQueued.store(false); }

    bool MountVolume(const std::filesystem::path& image, const std::filesystem::path& mountPoint);
    void UnmountVolume(const std::filesystem::path& mountPoint);
    bool OpenInstaller(const std::string& package, bool silent, const std::filesystem::path& folder);
    bool ExecuteWithPriviledges(const std::string& package);
    static std::filesystem::path FindAvailableVolume(const std::filesystem::path& base);
    static std::string FindFileWithExtension(const std::filesystem::path& folder, const std::string& extension);
    static bool IsImage(const std::filesystem::path& file);

private:
    UpdateStatus Install();
    UpdateStatus InstallCopy(const std::filesystem::path& copy);
    void SetFailureReason(const std::string& reason);
    bool SendToHelper(const IHelperLauncher& launcher, const std::string& package, int packageFd);
    boost::property_tree::ptree ReadConfirmFile() const;
    std::string ConfirmedChecksum() const;
    std::int64_t ConfirmedSize() const;

    bool mInitialized = false;
    std::string mDownloadURL;
    std::filesystem::path mFile;
    std::uint64_t mStartingPosition = 0;
    std::atomic<UpdateStatus> mStatus{kStatusError};
    bool mSilent = false;
    std::atomic<double> mProgress{-1.0};
    std::atomic<bool> mQueued{false};
    std::atomic<bool> mOpenedForUser{false};
    // Written by the install thread, read by the message thread.
    mutable std::mutex mFailureMutex;
    std::string mFailureReason;
    std::shared_ptr<const InstallerEnvironment> mEnvironment;
};

// Tells whether a directory entry is a regular file with the given extension.
class HasExtensionPredicate {
public:
    explicit HasExtensionPredicate(std::string extension) : mExtension(std::move(extension)) {}
    bool operator()(const std::filesystem::directory_entry& entry) const;

private:
    std::string mExtension;
};

} // namespace Tobrisk::UpdateManager
