/*
 * Finds the file of the loaded image holding this code by asking dladdr about one of its own
 * functions. It then makes a relative loader name absolute with realpath and collapses "/./" by
 * plain substring replacement.
 */
#include "DyLibPath.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace Tobrisk {

std::string GetDyLibFullPath()
{
    Dl_info info{};
    // On failure it writes a note to standard error and returns an empty string.
    if (dladdr(reinterpret_cast<void*>(&GetDyLibFullPath), &info) == 0 || info.dli_fname == nullptr) {
        std::fputs("dladdr failed\n", stderr);
        return std::string();
    }
    // The loader names the main program as it was started, often relatively.
    std::string path = info.dli_fname;
    if (!path.empty() && path[0] != '/') {
        // When realpath fails, the relative name is returned unchanged.
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            path = resolved;
            std::free(resolved);
        }
    }
    return stlutils::replace_all(path, "/./", "/");
}

namespace stlutils {

std::string replace_all(const std::string& text, const std::string& from, const std::string& to)
{
    std::string result = text;
    if (from.empty())
        return result;
    std::string::size_type position = 0;
    while ((position = result.find(from, position)) != std::string::npos) {
        result.replace(position, from.size(), to);
        position += to.size();
    }
    return result;
}

} // namespace stlutils
} // namespace Tobrisk
