#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Finds the installed version of a product one way.
class VersionFinder {
public:
    static constexpr const char* kUnknownVersion = "unknown";   // the product is there, its version unreadable
    static constexpr const char* kNotInstalled = "not_installed"; // nothing of the product was found

    virtual ~VersionFinder() = default;
    // True when a version was found; exists tells whether the product is there.
    virtual bool Get(std::string& version, bool& exists) const = 0;
};

} // namespace Tobrisk::UpdateManager
