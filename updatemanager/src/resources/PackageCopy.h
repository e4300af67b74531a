#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Copies an open file into a new file of our own, so that what is checked
// afterwards is what is installed, whatever happens to the original.
class PackageCopy {
public:
    // False when the descriptor is not a readable regular file or the copy
    // cannot be written whole; a partial copy is removed. The destination
    // must not exist yet. The descriptor's offset is not used nor moved.
    static bool FromDescriptor(int fd, const std::string& destination);
    // The same from a path, never through a symbolic link.
    static bool FromPath(const std::string& source, const std::string& destination);
};

} // namespace Tobrisk::UpdateManager
