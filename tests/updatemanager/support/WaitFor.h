#pragma once

#include <chrono>
#include <thread>

namespace Tobrisk::Testing {

// How long a test server waits in poll() before it looks at its stop flag again.
constexpr int kPollMs = 10;
// How long a test gives one exchange with a test server.
constexpr std::chrono::milliseconds kExchangeTimeout{3000};

// Polls until the condition holds or the limit passes; returns the condition.
template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end)
            return condition();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Tobrisk::Testing
