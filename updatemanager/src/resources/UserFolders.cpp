/*
 * Finds the user's home, cache root and the updater's cache folder, each one falling back on the
 * one before it; an empty Home carries through as an empty result from the other two.
 */
#include "UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace Tobrisk::UpdateManager::UserFolders {

namespace {
constexpr const char* kUpdaterFolderName = "korvane2-updater";
constexpr std::size_t kPasswdBufferSize = 16384;
} // namespace

std::string Home()
{
    // A relative or empty $HOME is passed over in favour of the password database entry.
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
        return home;
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(kPasswdBufferSize);
    // The buffer has a fixed size, so an entry that does not fit makes the call fail and Home
    // return empty.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr && found->pw_dir != nullptr)
        return found->pw_dir;
    return std::string();
}

std::string Cache()
{
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/')
        return cache;
    const std::string home = Home();
    return home.empty() ? std::string() : home + "/.cache";
}

std::string UpdaterCache()
{
    const std::string cache = Cache();
    return cache.empty() ? std::string() : cache + "/" + kUpdaterFolderName;
}

} // namespace Tobrisk::UpdateManager::UserFolders
