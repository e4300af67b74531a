#pragma once

#include <string>
#include <vector>

namespace Tobrisk::UpdateManager {

// The record of an install's moves, kept in its staging folder and written
// to disk before each move, so that an install cut off at any point (a kill,
// a crash, a power cut) can be undone by the next one. Each record names an
// entry moved into the target (a path relative to the target) and, when it
// replaced one, the name under which the replaced entry waits in the
// staging folder's "old" folder.
class InstallJournal {
public:
    static constexpr const char* kFileName = "journal";
    static constexpr const char* kOldFolder = "old";
    static constexpr const char* kBinFolder = "bin";

    struct Record {
        std::string replacedAs; // empty: nothing was there before
        std::string path;
    };

    // Opens (creating) the journal of the staging folder for appending; -1 on failure.
    static int Open(int stagingFd);
    // Written and flushed to disk before the move it announces.
    static bool Append(int journalFd, const Record& record);
    static std::vector<Record> Read(int stagingFd);
    // Undoes every move on record, newest first: the new entry goes to the
    // bin, the replaced one comes back. Safe to run again after a cut-off
    // undo. False when some entry could not be put back.
    static bool Undo(int targetFd, int stagingFd);
};

} // namespace Tobrisk::UpdateManager
