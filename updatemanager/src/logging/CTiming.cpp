/*
 * Measures wall-clock time from construction to destruction in microseconds since the epoch, and
 * on destruction logs the name, duration and unit under the timing category at notice level.
 */
#include "CTiming.h"

#include "CLog.h"

#include <chrono>

namespace Tobrisk {

CTiming::CTiming(std::string name, bool milliseconds)
    : mName(std::move(name)), mMilliseconds(milliseconds), mStart(NowMicros())
{
}

CTiming::~CTiming()
{
    const std::int64_t duration = GetDuration();
    Log(kLogTiming, kLogNotice, mName, " : ", duration, " ", GetUnit());
}

std::int64_t CTiming::NowMicros()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::int64_t CTiming::GetDuration()
{
    mEnd = NowMicros();
    const std::int64_t span = mEnd - mStart;
    // Milliseconds truncate toward zero: 2999 microseconds report as 2 ms.
    return mMilliseconds ? span / 1000 : span;
}

std::string CTiming::GetUnit() const
{
    return mMilliseconds ? "ms" : "micros";
}

} // namespace Tobrisk
