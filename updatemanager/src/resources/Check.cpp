/*
 * Measures and hashes files for download checks. MD5 and SHA-256 share one helper, which streams
 * the file through a Poco digest engine in blocks of kMD5BufferSize bytes and returns the hex
 * digest.
 */
#include "Check.h"

#include <Poco/DigestEngine.h>
#include <Poco/MD5Engine.h>
#include <Poco/SHA2Engine.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {

std::string Digest(const std::string& path, Poco::DigestEngine& engine)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error) || error)
        return std::string();
    std::ifstream in(path, std::ios::binary);
    std::vector<char> block(Check::kMD5BufferSize);
    // The last, shorter block is still hashed because gcount gives its length: a 10000-byte file
    // feeds 8192 and then 1808 bytes.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize n = in.gcount();
        if (n <= 0)
            break;
        engine.update(block.data(), static_cast<std::size_t>(n));
    }
    return Poco::DigestEngine::digestToHex(engine.digest());
}

} // namespace

std::int64_t Check::ComputeSize(const std::string& path)
{
    std::error_code error;
    // is_regular_file follows a symbolic link, so a link to a regular file reports the target's
    // size.
    if (!std::filesystem::is_regular_file(path, error) || error)
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::int64_t>(size);
}

std::string Check::ComputeChecksum(const std::string& path)
{
    Poco::MD5Engine engine;
    return Digest(path, engine);
}

std::string Check::ComputeSha256(const std::string& path)
{
    Poco::SHA2Engine engine(Poco::SHA2Engine::SHA_256);
    return Digest(path, engine);
}

bool Check::SameHex(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace Tobrisk::UpdateManager
