#pragma once

#include "ILogSink.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>

namespace Tobrisk {

// One ring per writing thread, drained by a worker every 200 ms, so that a
// thread that logs never waits for the output stream.
class CLogBuffers {
public:
    static constexpr int kRingCount = 20;
    static constexpr std::int64_t kRingSize = 10000;
    // A single write never exceeds this; the logger cuts longer lines.
    static constexpr int kMaxWrite = 9999;
    static constexpr int kFlushIntervalMs = 200;

    static constexpr const char* kOverrunWarning = " [WRITE] Writing too fast, no time to read ! Msg: ";
    static constexpr const char* kNoSlotWarning = "WARNING : TOO MANY THREADS ARE WORKING TOGETHER- LOG CAN BE CORRUPTED.\n";
    static constexpr const char* kStartLine = "LOG - START THREAD ";
    static constexpr const char* kStopAskedLine = "LOG - STOP THREAD asked ";
    static constexpr const char* kFlushDoneLine = "LOG FLUSH DONE ";

    explicit CLogBuffers(ILogSink& sink);
    ~CLogBuffers();
    CLogBuffers(const CLogBuffers&) = delete;
    CLogBuffers& operator=(const CLogBuffers&) = delete;

    void WriteDataInBuffer(const char* data, int length);
    void StartWorkingThread();
    void StopWorkingThread();

    // Replaces where text goes from now on; the sink must outlive its use.
    void SetSink(ILogSink& sink) { mSink.store(&sink); }

protected:
    void WriteDirect(const std::string& text);

private:
    struct Slot {
        std::atomic<pthread_t> owner{};
        std::atomic<bool> inUse{false};
        std::atomic<std::int64_t> readPosition{0};
        std::atomic<std::int64_t> writePosition{0};
    };

    Slot* TakeSlot();
    void CopyIntoRing(int ring, std::int64_t w, const char* data, std::int64_t length);
    void WorkerBody();
    void FlushPass();
    void FlushSlot(int ring);
    char* Ring(int ring) { return mStorage.get() + ring * kRingSize; }
    char* Scratch() { return mStorage.get() + kRingCount * kRingSize; }

    std::string mName;
    std::mutex mMutex;
    std::atomic<bool> mStop{true};
    std::atomic<bool> mRunning{false};
    std::future<void> mWorker;
    std::mutex mWakeMutex;
    std::condition_variable mWake;
    std::unique_ptr<char[]> mStorage;
    std::array<Slot, kRingCount> mSlots;
    std::atomic<ILogSink*> mSink;
};

} // namespace Tobrisk
