/*
 * Escapes byte by byte over the native string: the path a&b becomes "a&&b".
 */
#include "QuotedPath.h"

namespace Tobrisk {

std::string QuotedPath(const std::filesystem::path& path)
{
    std::string quoted = "\"";
    for (const char c : path.string()) {
        if (c == '"' || c == '&')
            quoted += '&';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace Tobrisk
