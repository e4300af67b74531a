#pragma once

#include <sys/types.h>

#include <string>

namespace Tobrisk::UpdateManager {

// Copies an open file into a new file of our own, so that what is checked
// afterwards is what is installed, whatever happens to the original. Holes
// stay holes: a small file with a huge hole costs what its data costs.
class PackageCopy {
public:
    static constexpr off_t kNoLimit = -1;

    // False with the reason when the descriptor is not a readable regular
    // file, is larger than maxBytes (unless kNoLimit), or the copy cannot be
    // written whole (the system's reason, a full disk say); a partial copy is
    // removed. What is copied is the file as long as it was when the copy
    // began. The destination must not exist yet. The descriptor's offset is
    // left where it was.
    static bool FromDescriptor(int fd, const std::string& destination, off_t maxBytes, std::string& reason);
    // The same from a path, never through a symbolic link, with no limit.
    static bool FromPath(const std::string& source, const std::string& destination);
};

} // namespace Tobrisk::UpdateManager
