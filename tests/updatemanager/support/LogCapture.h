#pragma once

#include "CLog.h"

#include <mutex>
#include <string>
#include <vector>

namespace Tobrisk::Testing {

// Collects the lines the process-wide logger builds for the given categories
// at every level, for as long as it lives.
class LogCapture : public ILogLineListener {
public:
    explicit LogCapture(const std::vector<std::string>& categories);
    ~LogCapture() override;

    void OnLine(const std::string& line) override;
    std::vector<std::string> Lines() const;
    bool Contains(const std::string& text) const;
    std::string All() const;

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
};

// Keeps what a logger wrote, in order.
class CaptureSink : public ILogSink {
public:
    void Write(const char* text, std::size_t length) override;
    std::string Text() const;

private:
    mutable std::mutex mMutex;
    std::string mText;
};

} // namespace Tobrisk::Testing
