/*
 * Tracks one product's installer file and performs its install. ComputeStatus derives the status
 * from the two versions, the downloaded file and its confirm file, which ConfirmDownload writes
 * with the file's size and checksum. StartInstall hands the installer to the install thread, whose
 * Run calls Install. Install copies the file into a fresh private folder and checks the copy
 * against the confirmed checksum. An image is unpacked, and the package is then either sent to the
 * privileged helper (silent) or shown in the desktop's file manager. The final status is stored
 * last, as the signal to the message thread.
 */
#include "Installer.h"

#include "CLog.h"
#include "Check.h"
#include "IPCClient.h"
#include "InstallRequest.h"
#include "InstallThread.h"
#include "ProductDescription.h"
#include "Process.h"
#include "QuotedPath.h"
#include "ArchiveUnpacker.h"
#include "JsonBody.h"
#include "PackageCopy.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <thread>

namespace Tobrisk::UpdateManager {

namespace fs = std::filesystem;

namespace {
constexpr const char* kSizeKey = "size";
constexpr const char* kChecksumKey = "checksum";
constexpr const char* kCopyFolderSuffix = "-copy-XXXXXX";
constexpr mode_t kPrivateFolderMode = 0700;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Reads a whole number written as a JSON string or number; 0 otherwise.
std::int64_t ReadInteger(const std::string& text)
{
    // The 18-digit limit keeps std::stoll from overflowing: 999999999999999999 is below 2^63.
    // Signs, spaces and decimal points give 0, which ComputeStatus never takes as a confirmed
    // size.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    return std::stoll(text);
}
} // namespace

// Every other constructor delegates here, so each installer starts with the current environment
// until SetEnvironment replaces it.
Installer::Installer() : mEnvironment(InstallerEnvironment::Current()) {}

Installer::Installer(const std::string& url, const fs::path& file, UpdateStatus status, const std::string& installedVersion,
                     const std::string& latestVersion)
    : Installer()
{
    Init(url, file, status, installedVersion, latestVersion);
}

Installer::Installer(const std::string& url, const fs::path& file, UpdateStatus status) : Installer(url, file, status, "", "") {}

void Installer::Init(const std::string& url, const fs::path& file, UpdateStatus status, const std::string& installedVersion,
                     const std::string& latestVersion)
{
    mDownloadURL = url;
    mFile = file;
    mStatus.store(status);
    mStartingPosition = 0;
    ComputeStatus(installedVersion, latestVersion);
    mInitialized = true;
}

void Installer::SetURLAndFile(const std::string& url, const fs::path& file)
{
    mDownloadURL = url;
    mFile = file;
}

bool Installer::IsImage(const fs::path& file)
{
    // The whole file name is matched against the suffix, so "app.tar.gz" is an image but "app.gz"
    // is not.
    for (const char* extension : kImageExtensions)
        if (EndsWith(file.filename().string(), extension))
            return true;
    return false;
}

void Installer::ComputeStatus(const std::string& installedVersion, const std::string& latestVersion)
{
    // The position stays zero unless the download turns out to be paused below.
    mStartingPosition = 0;
    // A download or an install under way keeps its status: the install
    // thread owns the installer until it hands it back.
    const UpdateStatus current = mStatus.load();
    if (current == kStatusDownloadInProgress || current == kStatusInstallerStart || current == kStatusInstallInProgress)
        return;
    const std::uint64_t latest = ProductDescription::StringVersionToInt(latestVersion);
    // A latest version that converts to 0 gives kStatusUnknown instead of being compared.
    if (latest == 0) {
        mStatus.store(kStatusUnknown);
        return;
    }
    // An installed version equal to or newer than the latest is up to date, whatever lies in the
    // download folder.
    if (ProductDescription::StringVersionToInt(installedVersion) >= latest) {
        mStatus.store(kStatusUpToDate);
        return;
    }
    bool fileExists = false;
    bool confirmExists = false;
    try {
        fileExists = fs::exists(mFile);
        confirmExists = fs::exists(GetConfirmFile());
    } catch (const fs::filesystem_error& error) {
        Log(kLogUpdateManager, kLogWarning, "Failed to check file existence. (", error.what(), ")");
        // If the second exists call throws, fileExists is already true, so the file goes on to the
        // paused-download path. If the first one throws, the status becomes kStatusUpdateNeeded.
        confirmExists = false;
    }
    if (!fileExists) {
        mStatus.store(kStatusUpdateNeeded);
        return;
    }
    const std::int64_t size = Check::ComputeSize(mFile.string());
    // The file is installable only when the recorded size matches its current size, and a zero
    // size never counts. A 10000000-byte file confirmed at 10000000 is available; one confirmed at
    // 8000000 falls through as a partial download.
    if (confirmExists && size != 0 && ConfirmedSize() == size) {
        mStatus.store(kStatusInstallerAvailable);
        return;
    }
    // A confirm file that no longer matches is removed, so its old record cannot vouch for the
    // file later.
    if (confirmExists) {
        std::error_code error;
        if (!fs::remove(GetConfirmFile(), error) && error)
            Log(kLogUpdateManager, kLogError, "Failed to remove ", GetConfirmFile().string(), "(", error.message(), ")");
    }
    // The download resumes after the bytes already on disk: a 3000000-byte partial file resumes at
    // offset 3000000.
    mStartingPosition = static_cast<std::uint64_t>(size);
    mStatus.store(kStatusDownloadPaused);
}

boost::property_tree::ptree Installer::ReadConfirmFile() const
{
    // The file lies in the user's download folder, open to anything the
    // user runs: it is read like any outside text, with bounded size and depth.
    boost::property_tree::ptree document;
    std::string error;
    if (!JsonBody::ParseFile(GetConfirmFile().string(), document, error)) {
        Log(kLogUpdateManager, kLogError, "Error reading confirm file ", GetConfirmFile().string(), "(", error, ")");
        // On any read or parse error an empty tree comes back, so both confirmed values fall to
        // their defaults.
        return boost::property_tree::ptree();
    }
    return document;
}

std::int64_t Installer::ConfirmedSize() const
{
    // Each call reads and parses the file again. A missing key gives "", which ReadInteger turns
    // into 0.
    return ReadInteger(ReadConfirmFile().get<std::string>(kSizeKey, ""));
}

std::string Installer::ConfirmedChecksum() const
{
    // The result is empty when the key or the file is missing, and Install refuses an empty
    // checksum.
    return ReadConfirmFile().get<std::string>(kChecksumKey, "");
}

void Installer::ConfirmDownload(const std::string& checksum)
{
    // The size is always measured from the file as it stands now. The checksum is computed from
    // the file only when the caller passes none.
    const std::int64_t size = Check::ComputeSize(mFile.string());
    boost::property_tree::ptree document;
    // The size is written as text, which ReadInteger reads back through get<std::string>.
    document.put(kSizeKey, std::to_string(size));
    document.put(kChecksumKey, checksum.empty() ? Check::ComputeChecksum(mFile.string()) : checksum);
    // The final argument asks for indented output. write_json throws to the caller when the file
    // cannot be written.
    boost::property_tree::write_json(GetConfirmFile().string(), document, std::locale(), true);
}

bool Installer::StartInstall()
{
    // Queued once at a time: a second request while the install thread owns
    // the installer would run it twice.
    bool expected = false;
    if (!mQueued.compare_exchange_strong(expected, true))
        return false;
    // The status is set before scheduling, so the message thread already sees the install under
    // way, and ComputeStatus leaves that status untouched.
    mStatus.store(kStatusInstallInProgress);
    if (CSingleton<InstallThread>::getInstance()->ScheduleInstall(this))
        return true;
    // Both changes are undone when the queue is full, so a later StartInstall can try again.
    mQueued.store(false);
    mStatus.store(kStatusInstallerAvailable);
    return false;
}

void Installer::ExitInstall()
{
    // This goes to the shared install thread, so it finishes every queued install, not only this
    // one.
    CSingleton<InstallThread>::getInstance()->ExitAndJoin();
}

void Installer::Run()
{
    Log(kLogInstall, kLogInfo, "Run ", mFile.string());
    // Progress, the opened-for-user flag and the failure reason are cleared so nothing from a
    // previous run carries over.
    mProgress.store(-1.0);
    mOpenedForUser.store(false);
    SetFailureReason(std::string());
    // If Install throws, the status held before the run is stored again: kStatusInstallInProgress
    // when StartInstall queued it.
    UpdateStatus result = mStatus.load();
    try {
        result = Install();
    } catch (const fs::filesystem_error& error) {
        Log(kLogInstall, kLogError, "Failed to run installer: ", error.what());
    }
    // Written last: once the message thread sees the final status, the
    // install thread no longer touches the files.
    mStatus.store(result);
}

UpdateStatus Installer::Install()
{
    if (!fs::exists(mFile)) {
        Log(kLogInstall, kLogError, QuotedPath(mFile), " does not exist");
        // A file that is gone is reported as needing a fresh download.
        return kStatusUpdateNeeded;
    }
    // What is installed is a private copy, checked again against the digest
    // recorded when the download was verified: a file swapped into the
    // download folder since then is never installed.
    const std::string expected = ConfirmedChecksum();
    std::string pattern = mEnvironment->mountBase + kCopyFolderSuffix;
    // mkdtemp replaces the trailing XXXXXX with a unique name and creates the folder with mode
    // 0700. It writes into the pattern, hence the non-const string.
    const char* folder = ::mkdtemp(pattern.data());
    if (folder == nullptr) {
        Log(kLogInstall, kLogError, "Error during install of ", mFile.string(), ": no private folder");
        return kStatusError;
    }
    // The copy keeps the download's file name, so IsImage gives the same answer for it as for the
    // original.
    const fs::path copy = fs::path(folder) / mFile.filename();
    UpdateStatus result = kStatusError;
    // Each failure leaves result at kStatusError. An empty expected checksum, as when there is no
    // readable confirm file, also blocks the install.
    if (!PackageCopy::FromPath(mFile.string(), copy.string()))
        Log(kLogInstall, kLogError, "Error during install of ", mFile.string(), ": cannot copy it");
    else if (expected.empty() || !Check::SameHex(Check::ComputeChecksum(copy.string()), expected))
        Log(kLogInstall, kLogError, "Error during install of ", mFile.string(), ": the file is not the one verified");
    else
        result = InstallCopy(copy);
    // A copy opened for the user stays for them to install from.
    const bool copyShown = mOpenedForUser.load() && !IsImage(copy);
    std::error_code error;
    // An image is shown to the user as its unpacked folder, not the copy, so the copy's folder is
    // removed in that case too. The error_code overload keeps a failed removal from throwing.
    if (!copyShown)
        fs::remove_all(folder, error);
    return result;
}

UpdateStatus Installer::InstallCopy(const fs::path& copy)
{
    // This starts as the copy itself. For an image it becomes the package found inside, or empty
    // when there is none.
    std::string package = copy.string();
    fs::path mountPoint;
    bool mounted = false;
    if (IsImage(copy)) {
        // The unpack folder takes the first free name from the mount base: base, then base-1,
        // base-2 and so on.
        mountPoint = FindAvailableVolume(mEnvironment->mountBase);
        mounted = MountVolume(copy, mountPoint);
        if (!mounted) {
            // An image that does not unpack is never handed on whole.
            Log(kLogInstall, kLogError, "Error during install of ", mFile.string(), ": ", QuotedPath(mountPoint), " has not been mounted");
            return kStatusError;
        }
        package = FindFileWithExtension(mountPoint, kPackageExtension);
    }
    // A silent install needs a package that exists. An interactive one goes on without it, since
    // the user is shown the folder.
    UpdateStatus result = kStatusError;
    // The user is shown the whole folder, package or not; the helper gets
    // the package only.
    if (mSilent && (package.empty() || !fs::exists(package)))
        Log(kLogInstall, kLogError, "Error during install of ", mFile.string(), ": no package");
    else if (!OpenInstaller(package, mSilent, mounted ? mountPoint : copy.parent_path()))
        Log(kLogInstall, kLogError, "Error during install of ", mFile.string());
    else if (mSilent)
        result = kStatusInstallComplete;
    else
        mOpenedForUser.store(true);
    // The folder opened for the user stays until they are done with it.
    if (mounted && fs::exists(mountPoint) && !mOpenedForUser.load())
        UnmountVolume(mountPoint);
    return result;
}

void Installer::SetFailureReason(const std::string& reason)
{
    std::lock_guard<std::mutex> lock(mFailureMutex);
    mFailureReason = reason;
}

std::string Installer::GetFailureReason() const
{
    std::lock_guard<std::mutex> lock(mFailureMutex);
    return mFailureReason;
}

fs::path Installer::FindAvailableVolume(const fs::path& base)
{
    fs::path candidate = base;
    // symlink_status makes a dangling link count as taken too. With base and base-1 present,
    // base-2 comes back.
    for (int n = 1; fs::exists(fs::symlink_status(candidate)); ++n)
        candidate = base.string() + "-" + std::to_string(n);
    return candidate;
}

bool Installer::MountVolume(const fs::path& image, const fs::path& mountPoint)
{
    Log(kLogInstall, kLogInfo, "Mounting installer.");
    try {
        if (!fs::is_regular_file(image)) {
            Log(kLogInstall, kLogError, QuotedPath(image), " is not a valid file and cannot be mounted");
            return false;
        }
        // Any existing entry, a link included, is refused, so the unpack only goes into a folder
        // created just below.
        if (fs::exists(fs::symlink_status(mountPoint))) {
            Log(kLogInstall, kLogError, "The target directory ", QuotedPath(mountPoint), " already exists ");
            return false;
        }
        // Attaching the image is unpacking it into a fresh folder only this
        // user can read.
        if (::mkdir(mountPoint.c_str(), kPrivateFolderMode) != 0) {
            Log(kLogInstall, kLogError, "Failed to mount ", QuotedPath(mountPoint), " (returned ", errno, ")");
            return false;
        }
        std::string reason;
        if (!ArchiveUnpacker::Unpack(image.string(), mountPoint.string(), reason)) {
            Log(kLogInstall, kLogError, "Failed to mount ", QuotedPath(mountPoint), " (", reason, ")");
            // A half-unpacked folder is removed before failing. This throwing remove_all is caught
            // below.
            fs::remove_all(mountPoint);
            return false;
        }
        Log(kLogInstall, kLogDebug, QuotedPath(mountPoint), " has been succesfully mounted.");
        return true;
    } catch (const fs::filesystem_error& error) {
        Log(kLogInstall, kLogError, "Failed to mount volume for installer: ", error.what());
        return false;
    }
}

void Installer::UnmountVolume(const fs::path& mountPoint)
{
    try {
        if (!fs::exists(mountPoint)) {
            Log(kLogInstall, kLogError, "Cannot unmount ", QuotedPath(mountPoint), " because the directory does not exist");
            return;
        }
        // Unmounting means deleting the unpacked folder, and success is judged by whether it is
        // gone afterwards.
        fs::remove_all(mountPoint);
        if (fs::exists(mountPoint))
            Log(kLogInstall, kLogError, "Could not unmount ", QuotedPath(mountPoint), " (returned 1)");
        else
            Log(kLogInstall, kLogDebug, QuotedPath(mountPoint), " unmounted succesfully");
    } catch (const fs::filesystem_error& error) {
        Log(kLogInstall, kLogError, "Failed to unmount", QuotedPath(mountPoint), ": ", error.what());
    }
}

bool HasExtensionPredicate::operator()(const fs::directory_entry& entry) const
{
    std::error_code error;
    // With the error-code form, an entry whose type cannot be read counts as no match instead of
    // throwing.
    if (!entry.is_regular_file(error))
        return false;
    const std::string path = entry.path().string();
    // Only what follows the last dot is compared, so "setup.pkg" matches "pkg" but "setup.pkg.bak"
    // does not.
    const std::string::size_type dot = path.rfind('.');
    const bool has = dot != std::string::npos && path.substr(dot + 1) == mExtension;
    Log(kLogInstall, kLogDebug, path, has ? " has" : " does not have", " the extension ", mExtension);
    return has;
}

std::string Installer::FindFileWithExtension(const fs::path& folder, const std::string& extension)
{
    try {
        if (!fs::exists(folder))
            return std::string();
        const HasExtensionPredicate hasExtension(extension);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (hasExtension(entry))
                return entry.path().string();
    } catch (const fs::filesystem_error& error) {
        Log(kLogUpdateManager, kLogError, "Error when trying to find file with extension ", extension, " in directory ", QuotedPath(folder), " : ",
            error.what());
    }
    return std::string();
}

bool Installer::OpenInstaller(const std::string& package, bool silent, const fs::path& folder)
{
    Log(kLogInstall, kLogInfo, "Open", silent ? " silent" : "", " installer ", package);
    // A silent install goes to the privileged helper; the folder is not opened.
    if (silent)
        return ExecuteWithPriviledges(package);
    // The user installs from the image's folder, opened by the desktop. The
    // opening command returns as soon as the file manager starts: its status
    // says whether the folder was shown, never whether anything was installed.
    std::vector<std::string> command = mEnvironment->openCommand;
    // The folder goes last, after the configured open command and its arguments.
    command.push_back(folder.string());
    return Process::RunAndWait(command) == 0;
}

bool Installer::ExecuteWithPriviledges(const std::string& package)
{
    // This local shared_ptr keeps the launcher alive for the whole call.
    const std::shared_ptr<IHelperLauncher> launcher = mEnvironment->helperLauncher;
    if (!launcher || !launcher->EnsureRunning(mEnvironment->installTarget)) {
        // Without a launcher the reason is empty. Either way it is stored for GetFailureReason.
        const std::string reason = launcher ? launcher->FailureReason() : std::string();
        Log(kLogInstall, kLogError, "The install helper is not running", reason.empty() ? "" : ": ", reason);
        SetFailureReason(reason);
        return false;
    }
    // The helper runs with administrator rights: it gets the package as a
    // file opened here, with this user's rights, and never opens our path.
    const int packageFd = ::open(package.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (packageFd < 0) {
        Log(kLogInstall, kLogError, "Cannot open ", QuotedPath(package));
        return false;
    }
    const bool installed = SendToHelper(*launcher, package, packageFd);
    ::close(packageFd);
    return installed;
}

bool Installer::SendToHelper(const IHelperLauncher& launcher, const std::string& package, int packageFd)
{
    IPC::IPCClient client(IPC::InstallRequest::kUpdaterClientName, IPC::InstallRequest::kHelperServerName, launcher.SocketPath(),
                          mEnvironment->helperReplyTimeoutMs);
    const std::string request = IPC::InstallRequest::Build(mEnvironment->installTarget, package);
    // Only a request that never left is sent again: one whose reply is lost
    // may have installed already.
    IPC::IPCErrorCode sent(IPC::kUnknownError);
    // Sending is retried only while it fails, with helperRetryPause after each failed try. With
    // helperAttempts at 3 and every send failing, three sends are made and false comes back.
    for (int attempt = 0; attempt < mEnvironment->helperAttempts; ++attempt) {
        sent = client.AsyncSendWithReply(request, packageFd);
        // An error code that tests false means the request went out, which ends the loop.
        if (!sent)
            break;
        std::this_thread::sleep_for(mEnvironment->helperRetryPause);
    }
    if (sent)
        return false;
    std::string reply;
    const IPC::IPCErrorCode received = client.ReceiveReply(reply);
    if (!received && reply != IPC::InstallRequest::kReplyOk)
        Log(kLogInstall, kLogError, "The install helper answered: ", reply);
    // Success needs both a received reply and the exact OK text; any other reply was logged above.
    return !received && reply == IPC::InstallRequest::kReplyOk;
}

} // namespace Tobrisk::UpdateManager
