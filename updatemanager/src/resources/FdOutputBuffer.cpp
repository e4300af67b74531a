/*
 * Sends stream output straight to a file descriptor without buffering: overflow passes a single
 * character to xsputn, which loops over write until every byte is out or an error stops it, and
 * seekoff maps stream seeks onto lseek so tellp reports the file's own offset.
 */
#include "FdOutputBuffer.h"

#include <unistd.h>

#include <cerrno>

namespace Tobrisk::UpdateManager {

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c)
{
    // End-of-file only asks for a flush, and nothing is held back, so it reports success.
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    const char byte = traits_type::to_char_type(c);
    return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
}

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize count)
{
    std::streamsize written = 0;
    while (written < count) {
        const ssize_t n = ::write(mFd, data + written, static_cast<std::size_t>(count - written));
        // A signal interrupted write before it wrote anything, so it is retried.
        if (n < 0 && errno == EINTR)
            continue;
        // Returning fewer bytes than asked makes the stream set its badbit.
        if (n <= 0)
            break;
        written += n;
    }
    return written;
}

FdOutputBuffer::pos_type FdOutputBuffer::seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode)
{
    const int whence = direction == std::ios_base::beg ? SEEK_SET : direction == std::ios_base::cur ? SEEK_CUR : SEEK_END;
    const off_t position = ::lseek(mFd, offset, whence);
    return position < 0 ? pos_type(off_type(-1)) : pos_type(position);
}

} // namespace Tobrisk::UpdateManager
