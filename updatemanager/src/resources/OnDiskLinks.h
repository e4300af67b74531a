#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Checks the symbolic links of an unpacked tree against what is really on
// disk: a link is resolved one component at a time, following every link it
// passes through (those the archive made included), so that a chain such as
// "a -> ." then "a/b -> .." is seen for what it is. A lexical check of each
// link alone cannot see that. The walk goes from folder to folder by open
// descriptors, never by whole paths, which the system refuses past a length;
// anything it cannot look at is a refusal.
class OnDiskLinks {
public:
    // Enough for any real tree; a longer chain is taken for a loop.
    static constexpr int kMaxLinksFollowed = 40;

    // Whether the link at linkPath (relative to root) resolves inside root:
    // never above it, never to an absolute target. A name that does not
    // exist ends what disk can say: the rest is judged by name.
    static bool ResolvesInside(const std::string& root, const std::string& linkPath);
    // Whether every link under root does; the first that does not is named
    // in reason.
    static bool AllInside(const std::string& root, std::string& reason);
};

} // namespace Tobrisk::UpdateManager
