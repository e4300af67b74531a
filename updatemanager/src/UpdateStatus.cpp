/*
 * Maps each UpdateStatus to a fixed display text, indexed by the enum's value; any value outside
 * the table gets a fallback text instead.
 */
#include "UpdateStatus.h"

namespace Tobrisk::UpdateManager {

namespace {
const char* const kStatusTexts[] = {
    "unknown",
    "up-to-date",
    "update needed",
    "download in progress",
    "download paused",
    "download error",
    "installer available",
    "installer start",
    "install in progress",
    "install complete",
    "latest update doesn't support this OS",
    "error",
};
constexpr int kStatusCount = static_cast<int>(sizeof kStatusTexts / sizeof kStatusTexts[0]);
// Adding a status without its text, or a text without its status, stops the build here.
static_assert(kStatusCount == kStatusError + 1, "one text per status");
} // namespace

std::string ToString(UpdateStatus status)
{
    return status >= 0 && status < kStatusCount ? kStatusTexts[status] : "<error state unknown>";
}

} // namespace Tobrisk::UpdateManager
