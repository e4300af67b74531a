#pragma once

#include "SharedQueue.h"

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace Tobrisk::UpdateManager {

// One worker thread that runs queued jobs strictly in order.
class ActiveDownloader {
public:
    using Job = std::function<void()>;

    static std::unique_ptr<ActiveDownloader> createActive(const std::string& name);
    // Lets every queued job finish, then ends the thread.
    virtual ~ActiveDownloader();

    void Send(Job job);

private:
    explicit ActiveDownloader(std::string name);
    void Run();
    void DoDone() { mDone = true; }

    std::string mName;
    SharedQueue<Job> mQueue;
    std::thread mThread;
    bool mDone = false;
};

} // namespace Tobrisk::UpdateManager
