#pragma once

#include "VersionFinder.h"

namespace Tobrisk::UpdateManager {

// The version of the bundle at one path.
class FileVersionFinder : public VersionFinder {
public:
    explicit FileVersionFinder(const std::string& path) : mPath(ReplaceKnownLocation(path)) {}
    bool Get(std::string& version, bool& exists) const override;

    // A leading "<data>", "<pf86>", "<pf64>" or "<user>" becomes its folder.
    static std::string ReplaceKnownLocation(const std::string& path);
    const std::string& GetPath() const { return mPath; }

private:
    std::string mPath;
};

} // namespace Tobrisk::UpdateManager
