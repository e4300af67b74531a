#include "StdoutLogSink.h"

#include <cstdio>

namespace Tobrisk {

void StdoutLogSink::Write(const char* text, std::size_t length)
{
    // One stdio call per piece of text: stdio locks the stream for the call,
    // so pieces from several threads never interleave inside each other.
    std::fwrite(text, 1, length, stdout);
    std::fflush(stdout);
}

StdoutLogSink& StdoutLogSink::Instance()
{
    // Never destroyed: a logger still alive at process end is destroyed with
    // the static objects and writes its last lines through this sink.
    static StdoutLogSink* const sink = new StdoutLogSink();
    return *sink;
}

} // namespace Tobrisk
