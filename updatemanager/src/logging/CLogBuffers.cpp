#include "CLogBuffers.h"

#include "DyLibPath.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace Tobrisk {

namespace {
constexpr std::int64_t kStorageSize = (CLogBuffers::kRingCount + 1) * CLogBuffers::kRingSize;
}

CLogBuffers::CLogBuffers(ILogSink& sink)
    : mName(GetDyLibFullPath()), mStorage(new char[kStorageSize]()), mSink(&sink)
{
}

CLogBuffers::~CLogBuffers()
{
    StopWorkingThread();
}

void CLogBuffers::WriteDirect(const std::string& text)
{
    mSink.load()->Write(text.data(), text.size());
}

void CLogBuffers::StartWorkingThread()
{
    if (mRunning.load())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (mRunning.load())
        return;
    WriteDirect(kStartLine + mName + "\n");
    mStop.store(false);
    mWorker = std::async(std::launch::async, [this] { WorkerBody(); });
    mRunning.store(true);
}

void CLogBuffers::StopWorkingThread()
{
    if (!mRunning.load())
        return;
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mRunning.load())
        return;
    WriteDirect(kStopAskedLine + mName + "\n");
    {
        // Taken so that the worker cannot miss the wake-up between its test
        // of the flag and its wait.
        std::lock_guard<std::mutex> wakeLock(mWakeMutex);
        mStop.store(true);
    }
    mWake.notify_all();
    mWorker.get();
    mRunning.store(false);
    WriteDirect(kFlushDoneLine + mName + "\n");
}

CLogBuffers::Slot* CLogBuffers::TakeSlot()
{
    const pthread_t self = pthread_self();
    for (Slot& slot : mSlots) {
        if (slot.inUse.load(std::memory_order_acquire)) {
            if (pthread_equal(slot.owner.load(std::memory_order_acquire), self))
                return &slot;
            continue;
        }
        // Claiming is one compare-and-set: two threads never share a slot.
        // A thread's own slot always comes before any free one, because
        // slots are claimed in order and never given back.
        bool expected = false;
        if (slot.inUse.compare_exchange_strong(expected, true, std::memory_order_acq_rel)) {
            slot.owner.store(self, std::memory_order_release);
            return &slot;
        }
        if (pthread_equal(slot.owner.load(std::memory_order_acquire), self))
            return &slot;
    }
    return nullptr;
}

void CLogBuffers::CopyIntoRing(int ring, std::int64_t w, const char* data, std::int64_t length)
{
    char* bytes = Ring(ring);
    const std::int64_t end = w + length;
    if (end <= kRingSize) {
        std::memcpy(bytes + w, data, static_cast<std::size_t>(length));
        mSlots[ring].writePosition.store(end, std::memory_order_release);
        return;
    }
    const std::int64_t tail = kRingSize - w;
    std::memcpy(bytes + w, data, static_cast<std::size_t>(tail));
    std::memcpy(bytes, data + tail, static_cast<std::size_t>(length - tail));
    mSlots[ring].writePosition.store(length - tail, std::memory_order_release);
}

void CLogBuffers::WriteDataInBuffer(const char* data, int length)
{
    StartWorkingThread();
    if (length <= 0)
        return;
    length = std::min(length, kMaxWrite);
    Slot* slot = TakeSlot();
    if (slot == nullptr) {
        WriteDirect(std::string(kNoSlotWarning) + std::string(data, length) + "\n");
        return;
    }
    const int ring = static_cast<int>(slot - mSlots.data());
    const std::int64_t w = slot->writePosition.load(std::memory_order_relaxed);
    const std::int64_t r = slot->readPosition.load(std::memory_order_acquire);
    const std::int64_t end = w + length;
    // A line that would reach the unread data cannot go into the ring: with
    // the write position landing on the read position the whole ring would
    // read as empty, and anything further would overwrite unread lines. Such
    // a line goes out at once behind the warning, and the ring stays intact.
    if ((w < r && end >= r) || (r < w && end >= r + kRingSize)) {
        WriteDirect(kOverrunWarning + std::string(data, length) + "\n");
        return;
    }
    CopyIntoRing(ring, w, data, length);
}

void CLogBuffers::FlushSlot(int ring)
{
    Slot& slot = mSlots[ring];
    const std::int64_t w = slot.writePosition.load(std::memory_order_acquire);
    const std::int64_t r = slot.readPosition.load(std::memory_order_relaxed);
    if (w == r)
        return;
    const char* bytes = Ring(ring);
    char* scratch = Scratch();
    std::int64_t n = 0;
    if (r < w) {
        n = w - r;
        std::memcpy(scratch, bytes + r, static_cast<std::size_t>(n));
    } else {
        const std::int64_t tail = kRingSize - r;
        std::memcpy(scratch, bytes + r, static_cast<std::size_t>(tail));
        std::memcpy(scratch + tail, bytes, static_cast<std::size_t>(w));
        n = tail + w;
    }
    slot.readPosition.store(w, std::memory_order_release);
    mSink.load()->Write(scratch, static_cast<std::size_t>(n));
}

void CLogBuffers::FlushPass()
{
    for (int ring = 0; ring < kRingCount; ++ring)
        if (mSlots[ring].inUse.load(std::memory_order_acquire))
            FlushSlot(ring);
}

void CLogBuffers::WorkerBody()
{
    // A stop request is always followed by one last complete pass.
    bool stop = mStop.load();
    FlushPass();
    while (!stop) {
        {
            std::unique_lock<std::mutex> lock(mWakeMutex);
            mWake.wait_for(lock, std::chrono::milliseconds(kFlushIntervalMs), [this] { return mStop.load(); });
        }
        stop = mStop.load();
        FlushPass();
    }
}

} // namespace Tobrisk
