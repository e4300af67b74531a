/*
 * Performs all-or-nothing installs. Install first runs Recover, then makes a staging folder beside
 * the target with new, old and bin subfolders and unpacks the archive into new. MoveIntoPlace then
 * has a Mover rename each entry into the target. Before each rename, Mover appends a journal
 * record naming the entry and, for a replaced one, its name in old, so InstallJournal::Undo can
 * restore it. Removing the journal marks success. Folders are opened through descriptors with
 * O_NOFOLLOW, so the install never moves anything through a link.
 */
#include "StagedInstall.h"

#include "ArchiveUnpacker.h"
#include "InstallJournal.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr const char* kNewFolder = "new";
// Only the owner can read or change staged files before they are moved.
constexpr mode_t kPrivateFolderMode = 0700;
// O_NOFOLLOW makes the open fail when the name is a link, and O_DIRECTORY when it is not a folder.
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// An open folder or file, closed when dropped.
class Descriptor {
public:
    // Takes ownership of fd; a negative value means nothing is open.
    explicit Descriptor(int fd) : mFd(fd) {}
    ~Descriptor()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return mFd; }
    bool IsOpen() const { return mFd >= 0; }

private:
    int mFd;
};

// Lists an open folder's entries except "." and ".."; gives an empty list when the folder cannot
// be read.
std::vector<std::string> Names(int folder)
{
    std::vector<std::string> names;
    // fdopendir takes over the descriptor it is given and closedir closes it, so working on a
    // duplicate leaves the caller's descriptor open.
    const int fd = ::dup(folder);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return names;
    }
    while (const dirent* entry = ::readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    ::closedir(listing);
    return names;
}

// Renames the staged tree into the target entry by entry, each move on
// record before it is made.
class Mover {
public:
    // old is the folder that replaced entries go to, and journal is the open journal file; the
    // caller keeps ownership of both.
    Mover(int old, int journal) : mOld(old), mJournal(journal) {}

    bool MoveFolder(int from, int to, const std::string& where, std::string& reason)
    {
        // The names are read in full before any move, so the renames do not disturb the listing.
        for (const std::string& name : Names(from))
            if (!MoveEntry(from, to, name, where + name, reason))
                return false;
        return true;
    }

private:
    bool MoveEntry(int from, int to, const std::string& name, const std::string& path, std::string& reason)
    {
        struct stat incoming {}, existing {};
        if (::fstatat(from, name.c_str(), &incoming, AT_SYMLINK_NOFOLLOW) != 0) {
            reason = "cannot read the staged " + path;
            return false;
        }
        // An entry missing from the target has nothing to put aside.
        const bool exists = ::fstatat(to, name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISDIR(incoming.st_mode) != S_ISDIR(existing.st_mode)) {
            // A folder never replaces a file or a link, nor the reverse: a
            // link there may be the system's own (a merged /lib, say).
            reason = "a folder and a file meet at " + path;
            return false;
        }
        // An existing folder is merged into rather than replaced, so target entries that the
        // package does not ship stay where they are.
        if (exists && S_ISDIR(incoming.st_mode)) {
            const Descriptor inner(::openat(from, name.c_str(), kFolderOpenFlags));
            const Descriptor outer(::openat(to, name.c_str(), kFolderOpenFlags));
            if (!inner.IsOpen() || !outer.IsOpen()) {
                reason = "cannot enter " + path;
                return false;
            }
            return MoveFolder(inner.Fd(), outer.Fd(), path + "/", reason);
        }
        // A replaced entry is put aside under a counter name ("0", "1", ...), so equal names from
        // different folders never collide in old; a new entry records an empty name.
        const InstallJournal::Record record{exists ? std::to_string(mOldCount++) : std::string(), path};
        // The record comes first, so that if the process dies between the two renames below, Undo
        // still knows where the original went.
        if (!InstallJournal::Append(mJournal, record)) {
            reason = "cannot record the move of " + path;
            return false;
        }
        if (exists && ::renameat(to, name.c_str(), mOld, record.replacedAs.c_str()) != 0) {
            reason = "cannot put aside " + path + ": " + std::strerror(errno);
            return false;
        }
        // By this point any existing entry of that name has been moved aside, so this rename
        // places the new entry without overwriting one.
        if (::renameat(from, name.c_str(), to, name.c_str()) != 0) {
            reason = "cannot move " + path + " into place: " + std::strerror(errno);
            return false;
        }
        return true;
    }

    int mOld;
    int mJournal;
    int mOldCount = 0;
};

StagedInstall::Outcome MoveIntoPlace(int staging, int target, std::string& reason)
{
    const Descriptor fresh(::openat(staging, kNewFolder, kFolderOpenFlags));
    const Descriptor old(::openat(staging, InstallJournal::kOldFolder, kFolderOpenFlags));
    const Descriptor journal(InstallJournal::Open(staging));
    // Nothing in the target has been touched yet, so any failure to open reports it unchanged.
    if (!fresh.IsOpen() || !old.IsOpen() || !journal.IsOpen()) {
        reason = "cannot open the staging folder";
        return StagedInstall::Outcome::kTargetUnchanged;
    }
    // Deleting the journal and syncing the staging folder commits the install; failing either, the
    // moves are undone like any other failure.
    if (Mover(old.Fd(), journal.Fd()).MoveFolder(fresh.Fd(), target, "", reason)) {
        // Without its journal the staging folder is mere leftovers: an
        // install cut off from here on stays installed.
        if (::unlinkat(staging, InstallJournal::kFileName, 0) == 0 && ::fsync(staging) == 0)
            return StagedInstall::Outcome::kInstalled;
        // Reached when the journal could not be removed or the folder not synced.
        reason = "cannot close the install's journal";
    }
    // When Undo succeeds, everything moved is back, so the target is reported unchanged.
    return InstallJournal::Undo(target, staging) ? StagedInstall::Outcome::kTargetUnchanged : StagedInstall::Outcome::kTargetChanged;
}

bool IsStaging(const std::string& name)
{
    // A prefix match: any entry whose name begins with the staging prefix counts.
    return name.compare(0, std::strlen(StagedInstall::kStagingPrefix), StagedInstall::kStagingPrefix) == 0;
}

} // namespace

StagedInstall::Outcome StagedInstall::Install(const std::string& archive, const std::string& target, std::string& reason)
{
    // An earlier cut-off install that cannot be undone stops this one before anything new is made,
    // reported as a changed target.
    if (!Recover(target)) {
        reason = "an earlier install cut off in " + target + " could not be undone";
        return Outcome::kTargetChanged;
    }
    // mkdtemp replaces the six X's with a unique suffix and creates the folder: "/opt/app" gives
    // "/opt/app/.korvane2-staging-XXXXXX" before the call.
    std::string pattern = target + (target.empty() || target.back() != '/' ? "/" : "") + kStagingPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason = "no staging folder beside " + target;
        return Outcome::kTargetUnchanged;
    }
    const std::string staging = pattern;
    Outcome outcome = Outcome::kTargetUnchanged;
    bool made = true;
    // The && skips further mkdir calls after the first failure.
    for (const char* folder : {kNewFolder, InstallJournal::kOldFolder, InstallJournal::kBinFolder})
        made = made && ::mkdir((staging + "/" + folder).c_str(), kPrivateFolderMode) == 0;
    const Descriptor stagingFd(::open(staging.c_str(), kFolderOpenFlags));
    const Descriptor targetFd(::open(target.c_str(), kFolderOpenFlags));
    // A failure here or in Unpack leaves the outcome at kTargetUnchanged, since the target has not
    // been touched.
    if (!made || !stagingFd.IsOpen() || !targetFd.IsOpen())
        reason = "no staging folder beside " + target;
    else if (ArchiveUnpacker::Unpack(archive, staging + "/" + kNewFolder, reason))
        outcome = MoveIntoPlace(stagingFd.Fd(), targetFd.Fd(), reason);
    std::error_code error;
    // A changed target keeps its staging folder and journal, so Recover can try again at the next
    // install.
    if (outcome != Outcome::kTargetChanged)
        std::filesystem::remove_all(staging, error);
    return outcome;
}

bool StagedInstall::Recover(const std::string& target)
{
    const Descriptor targetFd(::open(target.c_str(), kFolderOpenFlags));
    // A target that cannot be opened, for example one that does not exist, has nothing to recover.
    if (!targetFd.IsOpen())
        return true;
    bool recovered = true;
    for (const std::string& name : Names(targetFd.Fd())) {
        if (!IsStaging(name))
            continue;
        const Descriptor staging(::openat(targetFd.Fd(), name.c_str(), kFolderOpenFlags));
        // A staging entry that cannot be opened as a folder is skipped and not counted as a
        // failure.
        if (!staging.IsOpen())
            continue;
        if (!InstallJournal::Undo(targetFd.Fd(), staging.Fd())) {
            recovered = false;
            continue;
        }
        std::error_code error;
        std::filesystem::remove_all(target + "/" + name, error);
    }
    return recovered;
}

std::string StagedInstall::Describe(Outcome outcome)
{
    switch (outcome) {
    case Outcome::kInstalled:
        return "installed";
    case Outcome::kTargetUnchanged:
        return "the target is as it was";
    case Outcome::kTargetChanged:
        return "the target was partly changed";
    }
    // Reached only for a value outside the enum.
    return std::string();
}

} // namespace Tobrisk::UpdateManager
