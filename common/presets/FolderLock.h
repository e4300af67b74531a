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

    // Status of a lock that could not be taken: no lock file could be
    // opened (or it is no regular file), or flock failed.
    static constexpr int kErrLock = -41;

    // Blocks until the lock is held. A lock file this process may read but
    // not write (another user's) is locked through a read-only descriptor:
    // the folders can be read under it, but no change can be told to the
    // other processes (Writable is false). A lock that cannot be taken at
    // all leaves Held false; the callers refuse to act without it. A thread
    // that already holds the lock takes it again at once: a tree's change
    // may call the bank import, which locks too, and a second flock on a new
    // descriptor of the same process would wait for itself.
    explicit FolderLock(const PluginSpecific* names);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return descriptor_ >= 0; }
    // Held, and the generation can be raised: changes may be made.
    bool Writable() const { return Held() && writable_; }
    // The generation stored in the file; 0 for a new file.
    uint64_t Generation() const;
    // Raises the stored generation by one and returns the new value; 0 when
    // it cannot be written.
    uint64_t Advance();

private:
    // Opens the lock file for reading and writing, or for reading only when
    // this process may not write it; -1 when neither gives a regular file.
    static int Open(const std::string& path, bool& writable);

    int descriptor_ = -1;
    bool writable_ = false;
    bool outermost_ = false; // this object opened the descriptor and releases it
};
