#include "OnDiskLinks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

namespace fs = std::filesystem;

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

std::string Join(const std::string& root, const std::vector<std::string>& parts)
{
    std::string path = root;
    for (const std::string& part : parts)
        path += "/" + part;
    return path;
}

bool ReadLink(const std::string& path, std::string& target)
{
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<std::size_t>(length) >= buffer.size())
        return false;
    target.assign(buffer.data(), static_cast<std::size_t>(length));
    return true;
}

} // namespace

bool OnDiskLinks::ResolvesInside(const std::string& root, const std::string& linkPath)
{
    // `resolved` holds components known to be real folders or files (never
    // links) under root; `pending` what is left to walk.
    std::deque<std::string> linkParts = Components(linkPath);
    std::vector<std::string> resolved(linkParts.begin(), linkParts.end());
    std::deque<std::string> pending{resolved.empty() ? std::string() : resolved.back()};
    if (!resolved.empty())
        resolved.pop_back();
    int followed = 0;
    while (!pending.empty()) {
        const std::string part = pending.front();
        pending.pop_front();
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (resolved.empty())
                return false;
            resolved.pop_back();
            continue;
        }
        resolved.push_back(part);
        const std::string path = Join(root, resolved);
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            continue;
        std::string target;
        if (++followed > kMaxLinksFollowed || !ReadLink(path, target) || target.empty() || target[0] == '/')
            return false;
        resolved.pop_back();
        const std::deque<std::string> targetParts = Components(target);
        pending.insert(pending.begin(), targetParts.begin(), targetParts.end());
    }
    return true;
}

bool OnDiskLinks::AllInside(const std::string& root, std::string& reason)
{
    std::error_code error;
    fs::recursive_directory_iterator walk(root, error), end;
    for (; !error && walk != end; walk.increment(error)) {
        if (!walk->is_symlink(error))
            continue;
        const std::string linkPath = fs::path(walk->path()).lexically_relative(root).string();
        if (!ResolvesInside(root, linkPath)) {
            reason = "link outside the target: " + linkPath;
            return false;
        }
    }
    if (error) {
        reason = "cannot check the unpacked links: " + error.message();
        return false;
    }
    return true;
}

} // namespace Tobrisk::UpdateManager
