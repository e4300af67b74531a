#pragma once

#include <cstdint>
#include <string>

namespace Tobrisk::UpdateManager {

// The file functions that verify a download and record it as verified.
class Check {
public:
    static constexpr std::size_t kMD5BufferSize = 8192;

    // Size in bytes; 0 when the path does not exist or is no regular file.
    static std::int64_t ComputeSize(const std::string& path);
    // Lowercase hexadecimal digests; empty when the path does not exist.
    static std::string ComputeChecksum(const std::string& path);
    static std::string ComputeSha256(const std::string& path);
    // Hexadecimal texts compared without regard to letter case.
    static bool SameHex(const std::string& a, const std::string& b);
};

} // namespace Tobrisk::UpdateManager
