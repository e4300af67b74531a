#pragma once

#include <streambuf>

namespace Tobrisk::UpdateManager {

// An unbuffered output stream buffer over an open file descriptor: every
// block goes to the file at once, and the put position is the file's.
class FdOutputBuffer : public std::streambuf {
public:
    explicit FdOutputBuffer(int fd) : mFd(fd) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize count) override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;

private:
    int mFd;
};

} // namespace Tobrisk::UpdateManager
