#include "FolderLock.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "DataRoot.h"
#include "PluginSpecific.h"

namespace
{
constexpr int kNumberSize = 32;

// The descriptor this thread holds the lock through, and how many FolderLock
// objects of this thread share it.
thread_local int tDescriptor = -1;
thread_local bool tWritable = false;
thread_local int tDepth = 0;
} // namespace

int FolderLock::Open(const std::string& path, bool& writable)
{
    writable = true;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0 && (errno == EACCES || errno == EPERM || errno == EROFS))
    {
        // flock works on a read-only descriptor too: the folders are still
        // guarded while they are read.
        writable = false;
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    }
    struct stat status{};
    if (descriptor >= 0 && (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)))
    {
        ::close(descriptor);
        descriptor = -1;
    }
    return descriptor;
}

FolderLock::FolderLock(const PluginSpecific* names)
{
    if (tDepth > 0)
    {
        ++tDepth;
        descriptor_ = tDescriptor;
        writable_ = tWritable;
        return;
    }
    const std::string root = DataRoot::ForProduct(names != nullptr ? names->folderName : std::string());
    std::error_code ignored;
    std::filesystem::create_directories(root, ignored);
    const std::string path = root + "/" + kFileName;
    descriptor_ = Open(path, writable_);
    if (descriptor_ < 0)
        return;
    while (::flock(descriptor_, LOCK_EX) != 0)
    {
        if (errno != EINTR)
        {
            ::close(descriptor_);
            descriptor_ = -1;
            return;
        }
    }
    outermost_ = true;
    tDescriptor = descriptor_;
    tWritable = writable_;
    tDepth = 1;
}

FolderLock::~FolderLock()
{
    if (descriptor_ >= 0 && !outermost_)
    {
        --tDepth;
        return;
    }
    if (descriptor_ >= 0)
    {
        tDepth = 0;
        tDescriptor = -1;
        tWritable = false;
        ::flock(descriptor_, LOCK_UN);
        ::close(descriptor_);
    }
}

uint64_t FolderLock::Generation() const
{
    if (descriptor_ < 0)
        return 0;
    char text[kNumberSize] = {};
    const ssize_t got = ::pread(descriptor_, text, sizeof text - 1, 0);
    if (got <= 0)
        return 0;
    return std::strtoull(text, nullptr, 10);
}

uint64_t FolderLock::Advance()
{
    if (!Writable())
        return 0;
    const uint64_t next = Generation() + 1;
    char text[kNumberSize];
    const int length = std::snprintf(text, sizeof text, "%llu\n", static_cast<unsigned long long>(next));
    // Rewritten in place: a rename would give the file a new identity and
    // part the processes that lock it.
    if (::pwrite(descriptor_, text, size_t(length), 0) != length || ::ftruncate(descriptor_, length) != 0)
        return 0;
    return next;
}
