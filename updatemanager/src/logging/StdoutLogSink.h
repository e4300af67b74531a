#pragma once

#include "ILogSink.h"

namespace Tobrisk {

// The process's own sink: standard output, flushed after every write so that
// lines leave the process even when it ends abruptly.
class StdoutLogSink : public ILogSink {
public:
    void Write(const char* text, std::size_t length) override;

    static StdoutLogSink& Instance();
};

} // namespace Tobrisk
