#pragma once

#include <filesystem>
#include <string>

namespace Tobrisk {

// A path in the quoted form the updater's log lines and commands use: in
// double quotes, with "&" put before every double quote and every "&".
std::string QuotedPath(const std::filesystem::path& path);

} // namespace Tobrisk
