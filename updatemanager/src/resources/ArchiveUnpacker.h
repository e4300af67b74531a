#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Unpacks a tar archive (plain, gzip or xz) into a fresh, empty folder.
// Every entry is checked before anything is written: an absolute path, a ".."
// component, an entry under a symbolic link, a path named twice, a hard link
// to anything but an earlier file of the same archive, a link that leads
// outside the folder or an entry that is no file, folder or link refuses the
// whole archive. The writer itself refuses to follow links or climb, and
// every link is checked once more against what landed on disk. A refused
// archive leaves the folder empty.
class ArchiveUnpacker {
public:
    // False with the reason when the archive is refused or cannot be read.
    static bool Unpack(const std::string& archive, const std::string& folder, std::string& reason);

    // Whether a path inside the archive stays inside the folder.
    static bool IsContained(const std::string& path);
    // Whether a symbolic link at entryPath with this target stays inside,
    // read lexically: the first, cheap test, before the one on disk.
    static bool IsLinkContained(const std::string& entryPath, const std::string& target);
};

} // namespace Tobrisk::UpdateManager
