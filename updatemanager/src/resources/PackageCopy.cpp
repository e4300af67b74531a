#include "PackageCopy.h"

#include "FdOutputBuffer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace Tobrisk::UpdateManager {

namespace {
constexpr std::size_t kCopyBlock = 65536;
constexpr mode_t kCopyMode = 0600;

bool CopyBlocks(int from, int to)
{
    std::vector<char> block(kCopyBlock);
    FdOutputBuffer out(to);
    off_t offset = 0;
    for (;;) {
        const ssize_t count = ::pread(from, block.data(), block.size(), offset);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return false;
        if (count == 0)
            return true;
        if (out.sputn(block.data(), count) != count)
            return false;
        offset += count;
    }
}
} // namespace

bool PackageCopy::FromDescriptor(int fd, const std::string& destination)
{
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int copy = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kCopyMode);
    if (copy < 0)
        return false;
    const bool copied = CopyBlocks(fd, copy);
    const bool closed = ::close(copy) == 0;
    if (copied && closed)
        return true;
    ::unlink(destination.c_str());
    return false;
}

bool PackageCopy::FromPath(const std::string& source, const std::string& destination)
{
    // Non-blocking, so that a pipe put in its place cannot hold us.
    const int fd = ::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool copied = FromDescriptor(fd, destination);
    ::close(fd);
    return copied;
}

} // namespace Tobrisk::UpdateManager
