#pragma once

#include "CLogBuffers.h"
#include "CSingleton.h"
#include "ELogLevel.h"
#include "StdoutLogSink.h"

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>

namespace Tobrisk {

// The updater's process-wide logger. A line is built only when its category
// has a threshold at or below the line's level; with no thresholds set (the
// updater's own configuration) nothing is formatted.
class CLog : public CLogBuffers, public CSingleton<CLog> {
public:
    static constexpr const char* kInitLine = "#### Log engine initialization.\n";
    static constexpr const char* kDestroyLine = "#### Log engine destruction.\n";

    CLog() : CLog(StdoutLogSink::Instance()) {}
    explicit CLog(ILogSink& sink);
    virtual ~CLog();

    template <class... Args>
    void buildLog(const char* category, ELogLevel level, const Args&... args)
    {
        if (!IsWanted(category, level))
            return;
        std::ostringstream message;
        (message << ... << args);
        Emit(category, level, message);
    }

    std::string getLogMsg(const char* category, ELogLevel level, std::ostringstream& message) const;

    bool IsWanted(const char* category, ELogLevel level) const;

    // Not used by the updater itself, which logs nothing through thresholds;
    // they let a test or a debugging session see the lines.
    void SetThreshold(const std::string& category, ELogLevel level);
    void ClearThresholds();
    void SetLineListener(ILogLineListener* listener) { mLineListener.store(listener); }

private:
    using Thresholds = std::map<std::string, ELogLevel>;

    void Emit(const char* category, ELogLevel level, std::ostringstream& message);

    std::atomic<ILogLineListener*> mLineListener{nullptr};
    // Replaced whole, never changed in place, so that readers take no lock.
    std::shared_ptr<const Thresholds> mThresholds;
    std::chrono::steady_clock::time_point mStartTime;
};

// Shorthand for a line through the process-wide logger.
template <class... Args>
void Log(const char* category, ELogLevel level, const Args&... args)
{
    CSingleton<CLog>::getInstance()->buildLog(category, level, args...);
}

} // namespace Tobrisk
