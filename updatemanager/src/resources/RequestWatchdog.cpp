#include "RequestWatchdog.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Tobrisk::UpdateManager {

RequestWatchdog::~RequestWatchdog()
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mStop = true;
        CloseDuplicate();
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void RequestWatchdog::Arm(int socket, Clock::time_point deadline)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        CloseDuplicate();
        mFired = false;
        // Close-on-exec: the install thread starts programs meanwhile.
        mSocket = socket < 0 ? -1 : ::fcntl(socket, F_DUPFD_CLOEXEC, 0);
        mDeadline = deadline;
        // The thread is started by the first request that has a limit.
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
    }
    mWake.notify_all();
}

void RequestWatchdog::Postpone(Clock::time_point deadline)
{
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mDeadline = deadline;
    }
    mWake.notify_all();
}

void RequestWatchdog::Disarm()
{
    std::lock_guard<std::mutex> lock(mMutex);
    CloseDuplicate();
}

void RequestWatchdog::Reset()
{
    std::lock_guard<std::mutex> lock(mMutex);
    CloseDuplicate();
    mFired = false;
}

bool RequestWatchdog::HasFired() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mFired;
}

void RequestWatchdog::CloseDuplicate()
{
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
}

void RequestWatchdog::Run()
{
    std::unique_lock<std::mutex> lock(mMutex);
    while (!mStop) {
        if (mSocket < 0) {
            mWake.wait(lock);
        } else if (Clock::now() < mDeadline) {
            mWake.wait_until(lock, mDeadline);
        } else {
            // Both directions: a receive returns the end of the stream, a
            // send fails; the owner sees a connection the server ended.
            ::shutdown(mSocket, SHUT_RDWR);
            mFired = true;
            CloseDuplicate();
        }
    }
}

} // namespace Tobrisk::UpdateManager
