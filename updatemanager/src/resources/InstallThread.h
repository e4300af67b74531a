#pragma once

#include "CSingleton.h"
#include "CircularFifo.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Tobrisk::UpdateManager {

class Installer;

// The one thread that runs installs, one after the other. Installers come in
// from the message thread through one single-producer single-consumer queue
// and go back through another.
class InstallThread : public CSingleton<InstallThread> {
public:
    static constexpr int kQueueCapacity = 32;
    static constexpr int kIdleMs = 500;

    InstallThread();
    virtual ~InstallThread();

    // Message thread only. False when the queue is full.
    bool ScheduleInstall(Installer* installer);
    bool HasOutputCommand();
    // The oldest finished installer, or null.
    Installer* PopOutputCommand();
    // Finishes every queued install, then ends the thread.
    void ExitAndJoin();

private:
    using Queue = CircularFifo<Installer*, static_cast<uint32_t>(kQueueCapacity)>;

    void Run();
    void HandBack(Installer* installer);

    std::atomic<bool> mStop{false};
    Queue mInputQueue;
    Queue mOutputQueue;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    // Started last, once the queues it reads exist.
    std::thread mThread;
};

} // namespace Tobrisk::UpdateManager
