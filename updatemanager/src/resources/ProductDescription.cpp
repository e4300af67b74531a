/*
 * Packs dotted version strings into 64-bit integers so that they compare as plain numbers, and
 * checks whether the running system falls within a release's supported range. SplitAtDots and
 * ParseField feed StringVersionToInt. IsOsSupported calls it three times: for the system version,
 * for the minimum, and for the maximum with a ".65535" last field appended.
 */
#include "ProductDescription.h"

#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

constexpr int kFieldBits = 16;
constexpr std::uint32_t kFieldLimit = 65535;
constexpr int kMaxFields = 4;
// Appended to a maximum so that every later release of its last level counts:
// a maximum of 10.9 admits 10.9.x for every x.
constexpr const char* kMaxSuffix = ".65535";

// Splits at every dot and keeps empty pieces: "1..2" gives "1", "", "2", and empty text gives one
// empty piece.
std::vector<std::string> SplitAtDots(const std::string& text)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    for (;;) {
        const std::string::size_type dot = text.find('.', start);
        parts.push_back(text.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos)
            return parts;
        start = dot + 1;
    }
}

// Decimal digits with an optional sign; "-" negates modulo 65536.
bool ParseField(const std::string& text, std::uint16_t& field)
{
    std::string::size_type position = 0;
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        position = 1;
    }
    // A lone sign or empty text is refused, so an empty piece from SplitAtDots makes the whole
    // version pack to 0.
    if (position == text.size())
        return false;
    std::uint32_t value = 0;
    for (; position < text.size(); ++position) {
        const char c = text[position];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
        // Checking after each digit keeps the 32-bit value from overflowing on long input.
        if (value > kFieldLimit)
            return false;
    }
    // Example: "-1" gives 65535, and "-0" gives 0.
    field = static_cast<std::uint16_t>(negative ? (0x10000u - value) & 0xFFFFu : value);
    return true;
}

} // namespace

std::uint64_t ProductDescription::StringVersionToInt(const std::string& version)
{
    const std::vector<std::string> parts = SplitAtDots(version);
    // A single field such as "10" is not a version and yields 0.
    if (parts.size() < 2)
        return 0;
    std::uint64_t packed = 0;
    // Missing fields stay 0, and pieces beyond the fourth are never parsed: "1.2" packs as
    // 0x0001000200000000.
    for (int i = 0; i < kMaxFields; ++i) {
        std::uint16_t field = 0;
        if (i < static_cast<int>(parts.size()) && !ParseField(parts[static_cast<std::size_t>(i)], field))
            return 0;
        packed |= static_cast<std::uint64_t>(field) << (kFieldBits * (kMaxFields - 1 - i));
    }
    return packed;
}

bool ProductDescription::IsOsSupported(const IOsVersionProvider& osProvider) const
{
    const OsVersion running = osProvider.GetOsVersion();
    const std::uint64_t os = StringVersionToInt(std::to_string(running.major) + "." + std::to_string(running.minor) + "." + std::to_string(running.patch));
    // A system version of 0.0.0 packs to 0 and so counts as supported.
    if (os == 0)
        return true;
    bool ok = true;
    if (!mOsMinVersion.empty())
        ok = os >= StringVersionToInt(mOsMinVersion);
    // Example: a maximum "10.9" becomes "10.9.65535", so 10.9.4 passes. A minimum that fails to
    // pack gives 0 and admits every system, while a maximum that fails gives 0 and refuses every
    // system.
    if (!mOsMaxVersion.empty())
        ok = ok && os <= StringVersionToInt(mOsMaxVersion + kMaxSuffix);
    return ok;
}

} // namespace Tobrisk::UpdateManager
