/*
 * Reads the kernel release through uname and turns its leading "major.minor[.patch]" into an
 * OsVersion; a failed call or unreadable text gives a default OsVersion. Instance returns the one
 * shared provider.
 */
#include "UnameOsVersionProvider.h"

#include <sys/utsname.h>

namespace Tobrisk::UpdateManager {

namespace {

// A part of a million or more fails, which also keeps the unsigned value from overflowing.
constexpr unsigned kPartLimit = 1000000;

// Reads the digits at position; false when there are none.
bool ReadNumber(const std::string& text, std::string::size_type& position, unsigned& value)
{
    const std::string::size_type start = position;
    value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9') {
        value = value * 10 + static_cast<unsigned>(text[position] - '0');
        if (value >= kPartLimit)
            return false;
        ++position;
    }
    return position > start;
}

} // namespace

OsVersion UnameOsVersionProvider::ParseRelease(const std::string& release)
{
    OsVersion version;
    std::string::size_type position = 0;
    // A major number must be followed by a dot, so "6" alone fails.
    if (!ReadNumber(release, position, version.major) || position >= release.size() || release[position] != '.')
        return OsVersion();
    ++position;
    if (!ReadNumber(release, position, version.minor))
        return OsVersion();
    // Example: "6.5.0-14-generic" gives major 6, minor 5, patch 0; any text after the last number
    // read is ignored.
    if (position < release.size() && release[position] == '.') {
        ++position;
        // A dot with no digits after it, or a patch number that is too large, leaves the patch at
        // 0.
        if (!ReadNumber(release, position, version.patch))
            version.patch = 0;
    }
    return version;
}

OsVersion UnameOsVersionProvider::GetOsVersion() const
{
    utsname names{};
    if (uname(&names) != 0)
        return OsVersion();
    return ParseRelease(names.release);
}

const UnameOsVersionProvider& UnameOsVersionProvider::Instance()
{
    static const UnameOsVersionProvider provider;
    return provider;
}

} // namespace Tobrisk::UpdateManager
