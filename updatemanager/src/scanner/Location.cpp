#include "Location.h"

#include "DataRoot.h"
#include "DownloadLocation.h"
#include "UserFolders.h"

namespace Tobrisk {

namespace {
constexpr const char* kProgramFiles86 = "/usr/lib/";
constexpr const char* kProgramFiles64 = "/usr/local/lib/";
} // namespace

bool GetLocation(Location location, std::string& folder)
{
    const std::string home = UpdateManager::UserFolders::Home();
    switch (location) {
    case kLocationData:
        // The folder that holds the plug-in's data root, from the plug-in's own resolver.
        folder = DataRoot::CommonDataFolder() + "/";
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
    return false;
}

} // namespace Tobrisk
