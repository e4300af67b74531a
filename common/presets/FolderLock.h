#pragma once
#include <cstdint>
#include <string>

class PluginSpecific;

// An advisory lock on the data root, shared by every process that uses it
// (two hosts, or the instrument and the effect build in one host, each with
// its own preset tree). The locked file also holds a generation number that
// every change of the folders raises, so that a tree can tell that another
// one changed them since it last looked.
class FolderLock
{
public:
    static constexpr const char* kFileName = "presets.lock";

    // Blocks until the lock is held. Without a usable lock file (read-only
    // root) the object holds nothing and the folders go unguarded, as they
    // would without this lock. A thread that already holds the lock takes it
    // again at once: a tree's change may call the bank import, which locks
    // too, and a second flock on a new descriptor of the same process would
    // wait for itself.
    explicit FolderLock(const PluginSpecific* names);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    // The generation stored in the file; 0 for a new file.
    uint64_t Generation() const;
    // Raises the stored generation by one and returns the new value.
    uint64_t Advance();

private:
    int descriptor_ = -1;
    bool outermost_ = false; // this object opened the descriptor and releases it
};
