/*
 * Asks the finders in the order they were added and stops at the first that reads a version.
 * exists is true when any finder saw the product; otherwise the text becomes "not_installed",
 * which is also the result for an empty set.
 */
#include "VersionFinderSet.h"

#include "CLog.h"

namespace Tobrisk::UpdateManager {

bool VersionFinderSet::Get(std::string& version, bool& exists) const
{
    exists = false;
    version = kUnknownVersion;
    for (const auto& finder : mFinders) {
        bool found = false;
        const bool gotVersion = finder->Get(version, found);
        exists = exists || found;
        if (gotVersion)
            return true;
    }
    if (!exists)
        version = kNotInstalled;
    Log(kLogUpdateManager, kLogDebug, "VersionFinderSet: Didn't find any version number.");
    return false;
}

} // namespace Tobrisk::UpdateManager
