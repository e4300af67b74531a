/*
 * Holds a deque guarded by one mutex, with a condition variable that Push signals. WaitAndPop
 * blocks until an item arrives, while TryPop and Size return at once.
 */
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>

namespace Tobrisk::UpdateManager {

// A first-in first-out queue that a consumer can wait on.
template <class T>
class SharedQueue {
public:
    void Push(T value)
    {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mQueue.push_back(std::move(value));
        }
        // Notifying after the lock is released lets the woken consumer take the lock straight
        // away.
        mCondition.notify_one();
    }

    void WaitAndPop(T& out)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        // The predicate absorbs spurious wakeups; the call has no timeout and blocks until
        // something is pushed.
        mCondition.wait(lock, [this] { return !mQueue.empty(); });
        out = std::move(mQueue.front());
        mQueue.pop_front();
    }

    bool TryPop(T& out)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mQueue.empty())
            return false;
        out = std::move(mQueue.front());
        mQueue.pop_front();
        return true;
    }

    std::size_t Size() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mQueue.size();
    }

private:
    std::deque<T> mQueue;
    mutable std::mutex mMutex;
    std::condition_variable mCondition;
};

} // namespace Tobrisk::UpdateManager
