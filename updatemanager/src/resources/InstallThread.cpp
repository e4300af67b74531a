/*
 * Runs installers on one background thread. ScheduleInstall pushes into the input queue and wakes
 * the thread. Run pops each installer, runs it and hands it back through the output queue.
 * PopOutputCommand takes it off and clears its queued flag. The condition variable only shortens
 * the idle wait, since the thread also rechecks every kIdleMs.
 */
#include "InstallThread.h"

#include "CLog.h"
#include "Installer.h"

#include <chrono>

namespace Tobrisk::UpdateManager {

namespace {
constexpr std::chrono::milliseconds kHandBackRetry{5};
}

InstallThread::InstallThread()
{
    mThread = std::thread([this] { Run(); });
}

InstallThread::~InstallThread()
{
    ExitAndJoin();
}

bool InstallThread::ScheduleInstall(Installer* installer)
{
    if (installer == nullptr || !mInputQueue.push(installer))
        return false;
    {
        // Taking and dropping the lock orders the push before a waiting thread's predicate check,
        // so the notify cannot slip in between that check and the wait.
        std::lock_guard<std::mutex> lock(mWakeMutex);
    }
    mWake.notify_one();
    return true;
}

bool InstallThread::HasOutputCommand()
{
    return !mOutputQueue.isEmpty();
}

Installer* InstallThread::PopOutputCommand()
{
    Installer* installer = nullptr;
    if (!mOutputQueue.pop(installer))
        return nullptr;
    installer->MarkReturned();
    return installer;
}

void InstallThread::ExitAndJoin()
{
    {
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mStop.exchange(true);
    }
    mWake.notify_all();
    if (mThread.joinable())
        mThread.join();
}

void InstallThread::HandBack(Installer* installer)
{
    // An installer is never dropped: the message thread takes one per tick,
    // so the queue drains.
    while (!mOutputQueue.push(installer)) {
        if (mStop.load())
            return;
        std::this_thread::sleep_for(kHandBackRetry);
    }
}

void InstallThread::Run()
{
    Log(kLogInstall, kLogInfo, "Start install thread");
    for (;;) {
        Installer* installer = nullptr;
        if (!mInputQueue.pop(installer)) {
            std::unique_lock<std::mutex> lock(mWakeMutex);
            mWake.wait_for(lock, std::chrono::milliseconds(kIdleMs), [this] { return mStop.load() || !mInputQueue.isEmpty(); });
            // The thread ends only once the input queue is empty, so installs already scheduled
            // still run.
            if (mStop.load() && mInputQueue.isEmpty())
                return;
            continue;
        }
        if (installer == nullptr)
            continue;
        installer->Run();
        HandBack(installer);
    }
}

} // namespace Tobrisk::UpdateManager
