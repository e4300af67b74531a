#pragma once
#include <atomic>
#include <thread>

#include <juce_core/juce_core.h>

// Holds a lock on another thread while it lives, as the editor does when the
// audio thread comes by.
class LockHolder
{
public:
    explicit LockHolder(juce::CriticalSection& lock)
        : thread_([this, &lock]
                  {
                      const juce::ScopedLock hold(lock);
                      held_ = true;
                      while (!release_)
                          std::this_thread::yield();
                  })
    {
        while (!held_)
            std::this_thread::yield();
    }
    ~LockHolder()
    {
        release_ = true;
        thread_.join();
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;

private:
    std::atomic<bool> held_{false};
    std::atomic<bool> release_{false};
    std::thread thread_;
};
