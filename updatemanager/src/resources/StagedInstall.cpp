#include "StagedInstall.h"

#include "ArchiveUnpacker.h"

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
constexpr const char* kOldFolder = "old";
constexpr const char* kBinFolder = "bin";
constexpr mode_t kPrivateFolderMode = 0700;
constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// An open folder, shared by the journal entries that name files in it.
class Folder {
public:
    explicit Folder(int fd) : mFd(fd) {}
    ~Folder()
    {
        if (mFd >= 0)
            ::close(mFd);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    int Fd() const { return mFd; }

private:
    int mFd;
};
using FolderPtr = std::shared_ptr<Folder>;

FolderPtr OpenFolder(int parent, const char* name)
{
    const int fd = ::openat(parent, name, kFolderOpenFlags);
    return fd < 0 ? nullptr : std::make_shared<Folder>(fd);
}

std::vector<std::string> Names(int folder)
{
    std::vector<std::string> names;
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

// One entry moved into the target: where it went, and where the entry it
// replaced was put aside (empty when there was none).
struct Move {
    FolderPtr destination;
    std::string name;
    std::string replacedAs;
};

class Mover {
public:
    Mover(FolderPtr old, FolderPtr bin) : mOld(std::move(old)), mBin(std::move(bin)) {}

    bool MoveFolder(const FolderPtr& from, const FolderPtr& to, const std::string& where, std::string& reason)
    {
        for (const std::string& name : Names(from->Fd()))
            if (!MoveEntry(from, to, name, where + name, reason))
                return false;
        return true;
    }

    // Back in reverse order: each new entry out, each replaced one back.
    bool RollBack()
    {
        bool restored = true;
        for (auto move = mMoves.rbegin(); move != mMoves.rend(); ++move) {
            const std::string binName = std::to_string(mBinCount++);
            if (::renameat(move->destination->Fd(), move->name.c_str(), mBin->Fd(), binName.c_str()) != 0)
                restored = false;
            if (!move->replacedAs.empty() &&
                ::renameat(mOld->Fd(), move->replacedAs.c_str(), move->destination->Fd(), move->name.c_str()) != 0)
                restored = false;
        }
        mMoves.clear();
        return restored;
    }

private:
    bool MoveEntry(const FolderPtr& from, const FolderPtr& to, const std::string& name, const std::string& path, std::string& reason)
    {
        struct stat incoming {}, existing {};
        if (::fstatat(from->Fd(), name.c_str(), &incoming, AT_SYMLINK_NOFOLLOW) != 0) {
            reason = "cannot read the staged " + path;
            return false;
        }
        const bool exists = ::fstatat(to->Fd(), name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
        if (exists && S_ISDIR(incoming.st_mode) != S_ISDIR(existing.st_mode)) {
            // A folder never replaces a file or a link, nor the reverse: a
            // link there may be the system's own (a merged /lib, say).
            reason = "a folder and a file meet at " + path;
            return false;
        }
        if (exists && S_ISDIR(incoming.st_mode)) {
            const FolderPtr inner = OpenFolder(from->Fd(), name.c_str());
            const FolderPtr outer = OpenFolder(to->Fd(), name.c_str());
            if (!inner || !outer) {
                reason = "cannot enter " + path;
                return false;
            }
            return MoveFolder(inner, outer, path + "/", reason);
        }
        Move move{to, name, std::string()};
        if (exists) {
            move.replacedAs = std::to_string(mOldCount++);
            if (::renameat(to->Fd(), name.c_str(), mOld->Fd(), move.replacedAs.c_str()) != 0) {
                reason = "cannot put aside " + path + ": " + std::strerror(errno);
                return false;
            }
        }
        if (::renameat(from->Fd(), name.c_str(), to->Fd(), name.c_str()) != 0) {
            reason = "cannot move " + path + " into place: " + std::strerror(errno);
            if (exists)
                ::renameat(mOld->Fd(), move.replacedAs.c_str(), to->Fd(), name.c_str());
            return false;
        }
        mMoves.push_back(std::move(move));
        return true;
    }

    FolderPtr mOld;
    FolderPtr mBin;
    std::vector<Move> mMoves;
    int mOldCount = 0;
    int mBinCount = 0;
};

StagedInstall::Outcome MoveIntoPlace(const std::string& staging, const std::string& target, std::string& reason)
{
    const int stagingFd = ::open(staging.c_str(), kFolderOpenFlags);
    const FolderPtr stagingFolder = stagingFd < 0 ? nullptr : std::make_shared<Folder>(stagingFd);
    const FolderPtr targetFolder = OpenFolder(AT_FDCWD, target.c_str());
    const FolderPtr fresh = stagingFolder ? OpenFolder(stagingFd, kNewFolder) : nullptr;
    const FolderPtr old = stagingFolder ? OpenFolder(stagingFd, kOldFolder) : nullptr;
    const FolderPtr bin = stagingFolder ? OpenFolder(stagingFd, kBinFolder) : nullptr;
    if (!targetFolder || !fresh || !old || !bin) {
        reason = "cannot open the staging folder";
        return StagedInstall::Outcome::kTargetUnchanged;
    }
    Mover mover(old, bin);
    if (mover.MoveFolder(fresh, targetFolder, "", reason))
        return StagedInstall::Outcome::kInstalled;
    return mover.RollBack() ? StagedInstall::Outcome::kTargetUnchanged : StagedInstall::Outcome::kTargetChanged;
}

} // namespace

StagedInstall::Outcome StagedInstall::Install(const std::string& archive, const std::string& target, std::string& reason)
{
    std::string pattern = target + (target.empty() || target.back() != '/' ? "/" : "") + kStagingPrefix + "XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        reason = "no staging folder beside " + target;
        return Outcome::kTargetUnchanged;
    }
    const std::string staging = pattern;
    const std::string fresh = staging + "/" + kNewFolder;
    Outcome outcome = Outcome::kTargetUnchanged;
    bool made = true;
    for (const char* folder : {kNewFolder, kOldFolder, kBinFolder})
        made = made && ::mkdir((staging + "/" + folder).c_str(), kPrivateFolderMode) == 0;
    if (!made)
        reason = "no staging folder beside " + target;
    else if (ArchiveUnpacker::Unpack(archive, fresh, reason))
        outcome = MoveIntoPlace(staging, target, reason);
    std::error_code error;
    std::filesystem::remove_all(staging, error);
    return outcome;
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
    return std::string();
}

} // namespace Tobrisk::UpdateManager
