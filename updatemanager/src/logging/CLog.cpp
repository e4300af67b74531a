/*
 * Builds and emits log lines through the buffered writer: a line is formatted only when its
 * category's threshold admits its level, then stamped with elapsed milliseconds, calling thread
 * and level name, put into the thread's ring and handed to any line listener. Thresholds are an
 * immutable map swapped whole, so lookups take no lock.
 */
#include "CLog.h"

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <iomanip>

namespace Tobrisk {

const char* const DicoLog[kLogLevelCount] = {"debug", "info", "notice", "warning", "error", "except", "assert"};

CLog::CLog(ILogSink& sink)
    : CLogBuffers(sink), mThresholds(std::make_shared<const Thresholds>())
{
    std::clearerr(stdout);
    WriteDirect(kInitLine);
    mStartTime = std::chrono::steady_clock::now();
    StartWorkingThread();
}

CLog::~CLog()
{
    StopWorkingThread();
    WriteDirect(kDestroyLine);
}

bool CLog::IsWanted(const char* category, ELogLevel level) const
{
    // Holds its own reference, so a concurrent replacement cannot free the map during the lookup.
    const std::shared_ptr<const Thresholds> thresholds = std::atomic_load(&mThresholds);
    const auto found = thresholds->find(category);
    // A category without a threshold is never logged, whatever the level.
    return found != thresholds->end() && level >= found->second;
}

void CLog::SetThreshold(const std::string& category, ELogLevel level)
{
    auto next = std::make_shared<Thresholds>(*std::atomic_load(&mThresholds));
    (*next)[category] = level;
    std::atomic_store(&mThresholds, std::shared_ptr<const Thresholds>(std::move(next)));
}

void CLog::ClearThresholds()
{
    std::atomic_store(&mThresholds, std::make_shared<const Thresholds>());
}

std::string CLog::getLogMsg(const char* category, ELogLevel level, std::ostringstream& message) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - mStartTime);
    const int levelIndex = std::clamp(static_cast<int>(level), 0, kLogLevelCount - 1);
    std::ostringstream line;
    // Microseconds divided by 1000 give whole milliseconds: 1234567 prints as 1234.
    line << std::left << "[LOG] " << std::setw(6) << elapsed.count() / 1000 << " | " << std::setw(5)
         << reinterpret_cast<const void*>(pthread_self()) << " | " << std::setw(15) << category << " | " << std::setw(6)
         << DicoLog[levelIndex] << " | " << message.str() << '\n';
    return line.str();
}

void CLog::Emit(const char* category, ELogLevel level, std::ostringstream& message)
{
    const std::string line = getLogMsg(category, level, message);
    // Only the buffered copy is cut to kMaxWrite bytes; the listener gets the whole line.
    WriteDataInBuffer(line.data(), static_cast<int>(std::min<std::size_t>(line.size(), kMaxWrite)));
    if (ILogLineListener* listener = mLineListener.load())
        listener->OnLine(line);
}

} // namespace Tobrisk
