#pragma once

#include <chrono>
#include <cstdint>

namespace Tobrisk::UpdateManager {

// How long the updater waits on a server before it gives a request up. The
// HTTP library's own time-out applies to each receive only: a server that
// sends a byte now and then would otherwise hold a request for ever.
struct NetworkLimits {
    static constexpr std::chrono::milliseconds kDescriptionDeadline{5000};
    static constexpr std::chrono::milliseconds kRateWindow{20000};
    static constexpr std::int64_t kMinBytesPerWindow = 20480;

    // A whole description request: connection, answer header and body.
    std::chrono::milliseconds descriptionDeadline = kDescriptionDeadline;
    // A download is cut (and may be resumed) when one window of this length,
    // counted from the request, brings fewer bytes than minBytesPerWindow.
    std::chrono::milliseconds rateWindow = kRateWindow;
    std::int64_t minBytesPerWindow = kMinBytesPerWindow;
};

} // namespace Tobrisk::UpdateManager
