/*
 * Maps each Location value to a folder path that ends in a separator. It reads $XDG_DATA_HOME and
 * the user's home through UserFolders, and the download folder through DownloadLocation.
 */
#include "Location.h"

#include "DownloadLocation.h"
#include "UserFolders.h"

#include <cstdlib>

namespace Tobrisk {

namespace {
constexpr const char* kProgramFiles86 = "/usr/lib/";
constexpr const char* kProgramFiles64 = "/usr/local/lib/";
constexpr const char* kDataFallback = "/.local/share/";

std::string DataFolder()
{
    // Only an absolute $XDG_DATA_HOME is used; otherwise the result is the home folder plus
    // "/.local/share/".
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/')
        return std::string(data) + "/";
    return UpdateManager::UserFolders::Home() + kDataFallback;
}
} // namespace

bool GetLocation(Location location, std::string& folder)
{
    const std::string home = UpdateManager::UserFolders::Home();
    switch (location) {
    case kLocationData:
        folder = DataFolder();
        return true;
    case kLocationProgramFiles86:
        folder = kProgramFiles86;
        return true;
    case kLocationProgramFiles64:
        folder = kProgramFiles64;
        return true;
    case kLocationDesktop:
        folder = home + "/Desktop/";
        return true;
    case kLocationDownloads:
        folder = UpdateManager::DownloadLocation::Folder() + "/";
        return true;
    case kLocationUser:
        folder = home + "/";
        return true;
    case kLocationRoot:
        folder = "/";
        return true;
    }
    // Reached only for a value outside the enumeration, such as an integer cast to Location;
    // folder is then left unchanged.
    return false;
}

} // namespace Tobrisk
