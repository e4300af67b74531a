#pragma once

#include <string>

namespace Tobrisk::UpdateManager {

// Installs a package archive all or nothing: it is unpacked into a private
// staging folder beside the target (on the same file system, so that every
// move is a rename), then each entry is renamed into place, the file it
// replaces kept aside and the move on record first; a failure renames
// everything back, and so does the next install after one cut off midway.
// Folders already in the target are entered, never replaced, and never
// through a link.
class StagedInstall {
public:
    enum class Outcome {
        kInstalled,       // every entry is in place
        kTargetUnchanged, // refused or failed; the target is as it was
        kTargetChanged,   // failed, and putting the target back failed too
    };
    static constexpr const char* kStagingPrefix = ".korvane2-staging-";

    static Outcome Install(const std::string& archive, const std::string& target, std::string& reason);
    // Undoes what installs cut off midway (killed, crashed) left in the
    // target, and removes their staging folders. False when some could not
    // be undone; those folders stay for another try.
    static bool Recover(const std::string& target);
    // The words a reply uses for an outcome that is not kInstalled.
    static std::string Describe(Outcome outcome);
};

} // namespace Tobrisk::UpdateManager
