#include "LogCapture.h"

namespace Tobrisk::Testing {

namespace {
// The wanted lines are read through the listener; the test output stays quiet.
class DiscardSink : public ILogSink {
public:
    void Write(const char*, std::size_t) override {}
};
DiscardSink sDiscard;
} // namespace

LogCapture::LogCapture(const std::vector<std::string>& categories)
{
    CLog* log = CSingleton<CLog>::getInstance();
    log->SetSink(sDiscard);
    for (const std::string& category : categories)
        log->SetThreshold(category, kLogDebug);
    log->SetLineListener(this);
}

LogCapture::~LogCapture()
{
    CLog* log = CSingleton<CLog>::getInstance();
    log->SetLineListener(nullptr);
    log->ClearThresholds();
    // What was captured is flushed into the discarding sink before the
    // standard one comes back.
    log->StopWorkingThread();
    log->SetSink(StdoutLogSink::Instance());
}

void LogCapture::OnLine(const std::string& line)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(line);
}

std::vector<std::string> LogCapture::Lines() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

bool LogCapture::Contains(const std::string& text) const
{
    return All().find(text) != std::string::npos;
}

std::string LogCapture::All() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::string all;
    for (const std::string& line : mLines)
        all += line;
    return all;
}

void CaptureSink::Write(const char* text, std::size_t length)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mText.append(text, length);
}

std::string CaptureSink::Text() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mText;
}

} // namespace Tobrisk::Testing
