/*
 * Gives each instance one thread that pops queued jobs and runs them in arrival order. Destruction
 * queues a last job that sets the done flag, so everything sent before it still runs; the thread
 * is then joined.
 */
#include "ActiveDownloader.h"

#include "CLog.h"

namespace Tobrisk::UpdateManager {

std::unique_ptr<ActiveDownloader> ActiveDownloader::createActive(const std::string& name)
{
    std::unique_ptr<ActiveDownloader> active(new ActiveDownloader(name));
    active->mThread = std::thread([raw = active.get()] { raw->Run(); });
    return active;
}

ActiveDownloader::ActiveDownloader(std::string name) : mName(std::move(name)) {}

ActiveDownloader::~ActiveDownloader()
{
    Send([this] { DoDone(); });
    mThread.join();
}

void ActiveDownloader::Send(Job job)
{
    mQueue.Push(std::move(job));
}

void ActiveDownloader::Run()
{
    Log(kLogDownload, kLogDebug, "ActiveDownloader Start Thread", mName);
    while (!mDone) {
        Job job;
        mQueue.WaitAndPop(job);
        // An empty job is skipped.
        if (job)
            job();
    }
    Log(kLogDownload, kLogDebug, "ActiveDownloader Exit Thread", mName);
}

} // namespace Tobrisk::UpdateManager
