#include "PackageCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {
constexpr std::size_t kCopyBlock = 65536;
constexpr mode_t kCopyMode = 0600;
constexpr const char* kNotReadable = "package is not a readable regular file";

bool Failed(const char* what, std::string& reason)
{
    reason = std::string(what) + ": " + std::strerror(errno);
    return false;
}

// Copies the bytes of [begin, end) to the same place in the copy.
bool CopyRange(int from, int to, off_t begin, off_t end, std::vector<char>& block, std::string& reason)
{
    for (off_t offset = begin; offset < end;) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<off_t>(end - offset, static_cast<off_t>(block.size())));
        const ssize_t count = ::pread(from, block.data(), wanted, offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return Failed("cannot read the package", reason);
        // Shorter than it was when the copy began: what is left reads as
        // nothing, and the copy keeps the length it announced.
        if (count == 0)
            return true;
        for (ssize_t written = 0; written < count;) {
            const ssize_t now = ::pwrite(to, block.data() + written, static_cast<std::size_t>(count - written), offset + written);
            if (now < 0 && errno == EINTR)
                continue;
            if (now < 0)
                return Failed("cannot copy the package", reason);
            written += now;
        }
        offset += count;
    }
    return true;
}

// Only the data ranges are read and written; the holes between them, and one
// at the end, stay holes in the copy.
bool CopyData(int from, int to, off_t size, std::string& reason)
{
    std::vector<char> block(kCopyBlock);
    for (off_t offset = 0; offset < size;) {
        const off_t data = ::lseek(from, offset, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break;
        if (data < 0)
            return Failed("cannot read the package", reason);
        if (data >= size)
            break;
        const off_t hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0)
            return Failed("cannot read the package", reason);
        const off_t end = std::min(hole, size);
        if (!CopyRange(from, to, data, end, block, reason))
            return false;
        offset = end;
    }
    if (::ftruncate(to, size) != 0)
        return Failed("cannot copy the package", reason);
    return true;
}
} // namespace

bool PackageCopy::FromDescriptor(int fd, const std::string& destination, off_t maxBytes, std::string& reason)
{
    struct stat status {};
    char probe = 0;
    // A read of nothing still tells a descriptor opened for writing only.
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::pread(fd, &probe, 0, 0) != 0) {
        reason = kNotReadable;
        return false;
    }
    if (maxBytes != kNoLimit && status.st_size > maxBytes) {
        reason = "package larger than " + std::to_string(maxBytes) + " bytes";
        return false;
    }
    const off_t callerOffset = ::lseek(fd, 0, SEEK_CUR);
    const int copy = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopyMode);
    if (copy < 0)
        return Failed("cannot create the package's copy", reason);
    bool copied = CopyData(fd, copy, status.st_size, reason);
    if (::close(copy) != 0 && copied)
        copied = Failed("cannot copy the package", reason);
    // Finding the holes moved the offset the caller shares with us.
    if (callerOffset >= 0)
        ::lseek(fd, callerOffset, SEEK_SET);
    if (!copied)
        ::unlink(destination.c_str());
    return copied;
}

bool PackageCopy::FromPath(const std::string& source, const std::string& destination)
{
    // Non-blocking, so that a pipe put in its place cannot hold us.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string reason;
    const bool copied = FromDescriptor(fd, destination, kNoLimit, reason);
    ::close(fd);
    return copied;
}

} // namespace Tobrisk::UpdateManager
