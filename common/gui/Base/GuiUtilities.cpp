/*
 * A steady millisecond clock that tests can freeze, and a rectangle union that ignores an empty
 * target.
 */
#include "GuiUtilities.h"

#include <algorithm>
#include <atomic>
#include <chrono>

namespace
{
std::atomic<std::int64_t> sHeureFixee{-1};
}

std::int64_t getTimeMillis()
{
    const std::int64_t fixee = sHeureFixee.load(std::memory_order_relaxed);
    // Any stored value of zero or more freezes the clock; -1 lets it run.
    if (fixee >= 0)
        return fixee;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void setTimeMillisForTests(std::int64_t ms)
{
    sHeureFixee.store(ms, std::memory_order_relaxed);
}

void unionRect(VSTGUI::CRect& a, VSTGUI::CRect b)
{
    if (a.isEmpty())
        a = b;
    else
        a.unite(b);
}
