#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tobrisk::UpdateManager {

// Ends a request whose time is up by shutting its socket down from a thread
// of its own: a read or an answer header blocked inside the HTTP library
// then returns at once, as if the server had closed the connection. It keeps
// a duplicate of the socket's descriptor, so that a socket the library closes
// meanwhile is never confused with another that takes its number.
class RequestWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    RequestWatchdog() = default;
    ~RequestWatchdog();
    RequestWatchdog(const RequestWatchdog&) = delete;
    RequestWatchdog& operator=(const RequestWatchdog&) = delete;

    // Watches the socket until the deadline; clears an earlier firing.
    void Arm(int socket, Clock::time_point deadline);
    // Moves the deadline of the socket watched, if any.
    void Postpone(Clock::time_point deadline);
    // Stops watching; whether it fired is kept until the next Arm or Reset.
    void Disarm();
    void Reset();
    bool HasFired() const;

private:
    void Run();
    void CloseDuplicate();

    mutable std::mutex mMutex;
    std::condition_variable mWake;
    int mSocket = -1;
    Clock::time_point mDeadline;
    bool mFired = false;
    bool mStop = false;
    std::thread mThread;
};

} // namespace Tobrisk::UpdateManager
