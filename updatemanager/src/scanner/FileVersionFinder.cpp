/*
 * Resolves a rule path that may start with a location marker, then reads the version of the bundle
 * found there. Whether the path exists and whether a version was read are reported separately.
 */
#include "FileVersionFinder.h"

#include "BundleVersion.h"
#include "CLog.h"
#include "Location.h"

#include <filesystem>

namespace Tobrisk::UpdateManager {

namespace {
struct Marker {
    const char* text;
    Location location;
};
const Marker kMarkers[] = {
    {"<data>", kLocationData},
    {"<pf86>", kLocationProgramFiles86},
    {"<pf64>", kLocationProgramFiles64},
    {"<user>", kLocationUser},
};
} // namespace

std::string FileVersionFinder::ReplaceKnownLocation(const std::string& path)
{
    if (path.empty() || path[0] != '<')
        return path;
    const std::string::size_type close = path.find('>');
    if (close == std::string::npos)
        return path;
    const std::string marker = path.substr(0, close + 1);
    for (const Marker& known : kMarkers) {
        std::string folder;
        // Example: "<user>Documents/App" becomes the home folder plus "/Documents/App"; an unknown
        // marker such as "<foo>" leaves the path as given.
        if (marker == known.text && GetLocation(known.location, folder))
            return folder + path.substr(close + 1);
    }
    return path;
}

bool FileVersionFinder::Get(std::string& version, bool& exists) const
{
    std::error_code error;
    // A failed existence check counts as absent; an existing bundle without a readable version
    // returns false with exists set to true.
    exists = std::filesystem::exists(mPath, error) && !error;
    if (exists && SharedObject::GetBundleVersionMac(mPath, version)) {
        Log(kLogUpdateManager, kLogDebug, "FileVersion: Found version ", version, " for item ", mPath);
        return true;
    }
    return false;
}

} // namespace Tobrisk::UpdateManager
