#include "OnDiskLinks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr int kFolderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

std::deque<std::string> Components(const std::string& path)
{
    std::deque<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

bool ReadLink(int folder, const std::string& name, std::string& target)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
        return false;
    target.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

// The folders walked so far, each held open: the walk goes from one to the
// next by name, never by a whole path, so that no length of path can turn a
// link into something a failed look-up takes for a plain name.
class FolderChain {
public:
    explicit FolderChain(int root) { mFolders.push_back(root); }
    ~FolderChain()
    {
        for (std::size_t i = 1; i < mFolders.size(); ++i)
            ::close(mFolders[i]);
    }
    FolderChain(const FolderChain&) = delete;
    FolderChain& operator=(const FolderChain&) = delete;

    int Current() const { return mFolders.back(); }
    bool AtRoot() const { return mFolders.size() == 1 && mBelowMissing == 0; }
    // Under a name that is no folder on disk, the walk goes on by name only:
    // nothing on disk can redirect it there, until ".." climbs back out.
    bool BelowMissing() const { return mBelowMissing > 0; }
    void EnterMissing() { ++mBelowMissing; }

    bool Enter(const std::string& name)
    {
        const int folder = ::openat(Current(), name.c_str(), kFolderOpenFlags);
        if (folder < 0)
            return false;
        mFolders.push_back(folder);
        return true;
    }
    void Leave()
    {
        if (mBelowMissing > 0) {
            --mBelowMissing;
            return;
        }
        ::close(mFolders.back());
        mFolders.pop_back();
    }

private:
    std::vector<int> mFolders;
    int mBelowMissing = 0;
};

// Whether the link at linkPath, walked from the open root folder, stays
// inside it. Any failure to look at what is on disk is a refusal.
bool ResolvesInsideFolder(int root, const std::string& linkPath)
{
    FolderChain chain(root);
    std::deque<std::string> pending = Components(linkPath);
    int followed = 0;
    while (!pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (chain.AtRoot())
                return false;
            chain.Leave();
            continue;
        }
        if (chain.BelowMissing()) {
            chain.EnterMissing();
            continue;
        }
        struct stat status {};
        if (::fstatat(chain.Current(), part.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return false;
            chain.EnterMissing();
            continue;
        }
        if (S_ISLNK(status.st_mode)) {
            std::string target;
            if (++followed > OnDiskLinks::kMaxLinksFollowed || !ReadLink(chain.Current(), part, target) || target.empty() || target[0] == '/')
                return false;
            const std::deque<std::string> targetParts = Components(target);
            pending.insert(pending.begin(), targetParts.begin(), targetParts.end());
        } else if (S_ISDIR(status.st_mode)) {
            if (!chain.Enter(part))
                return false;
        } else {
            chain.EnterMissing();
        }
    }
    return true;
}

bool Names(int folder, std::vector<std::string>& names)
{
    const int fd = ::dup(folder);
    DIR* listing = fd < 0 ? nullptr : ::fdopendir(fd);
    if (listing == nullptr) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(listing))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    const bool listed = errno == 0;
    ::closedir(listing);
    return listed;
}

bool CannotCheck(const std::string& path, std::string& reason)
{
    reason = "cannot check the unpacked links: " + path + ": " + std::strerror(errno);
    return false;
}

// Every link under folder (at path inside root), checked from root; the
// walk enters folders by descriptor, never through a link.
bool CheckFolder(int root, int folder, const std::string& path, std::string& reason)
{
    std::vector<std::string> names;
    if (!Names(folder, names))
        return CannotCheck(path, reason);
    for (const std::string& name : names) {
        const std::string inner = path.empty() ? name : path + "/" + name;
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return CannotCheck(inner, reason);
        if (S_ISLNK(status.st_mode) && !ResolvesInsideFolder(root, inner)) {
            reason = "link outside the target: " + inner;
            return false;
        }
        if (!S_ISDIR(status.st_mode))
            continue;
        const int innerFolder = ::openat(folder, name.c_str(), kFolderOpenFlags);
        if (innerFolder < 0)
            return CannotCheck(inner, reason);
        const bool inside = CheckFolder(root, innerFolder, inner, reason);
        ::close(innerFolder);
        if (!inside)
            return false;
    }
    return true;
}

} // namespace

bool OnDiskLinks::ResolvesInside(const std::string& root, const std::string& linkPath)
{
    const int rootFd = ::open(root.c_str(), kFolderOpenFlags);
    if (rootFd < 0)
        return false;
    const bool inside = ResolvesInsideFolder(rootFd, linkPath);
    ::close(rootFd);
    return inside;
}

bool OnDiskLinks::AllInside(const std::string& root, std::string& reason)
{
    const int rootFd = ::open(root.c_str(), kFolderOpenFlags);
    if (rootFd < 0)
        return CannotCheck(root, reason);
    const bool inside = CheckFolder(rootFd, rootFd, "", reason);
    ::close(rootFd);
    return inside;
}

} // namespace Tobrisk::UpdateManager
