#pragma once

#include <cstddef>
#include <string>

namespace Tobrisk {

// Where finished log text goes. The process writes to standard output; tests
// put a sink of their own in its place to read what was written. A sink may be
// called from the log worker and, for the direct warning lines, from any
// writing thread, so implementations serialise themselves.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const char* text, std::size_t length) = 0;
};

// Receives every finished line that passed its threshold, whole and uncut, on
// the writing thread.
class ILogLineListener {
public:
    virtual ~ILogLineListener() = default;
    virtual void OnLine(const std::string& line) = 0;
};

} // namespace Tobrisk
