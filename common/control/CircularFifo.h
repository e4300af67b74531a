#pragma once
#include <array>
#include <atomic>
#include <cstdint>

// A ring of Size pending items between one producer thread and one consumer
// thread, neither of which ever waits: the one such ring of the plug-ins and
// the updater (learn requests to the GUI thread, on-screen keyboard notes to
// the audio thread, installers to and from the install thread).
//
// Ours rather than a library's lock-free queue, because the slots live
// inside the object (nothing is allocated, not even at construction) and
// because a control map, ring included, is copied by value, which such
// queues forbid.
//
// One slot always stays free, so that "full" and "empty" are told apart by
// the two indices alone.
//
// The producer writes a slot completely and then publishes it with a release
// store of the write index; the consumer reads the slot completely and then
// frees it with a release store of the read index. Each side reads the other's
// index with an acquire load, so a slot is never read half written or
// overwritten while it is being read.
template <typename Item, uint32_t Size>
class CircularFifo
{
public:
    static constexpr uint32_t kCapacity = Size + 1;

    CircularFifo() = default;
    CircularFifo(const CircularFifo& other) { copyFrom(other); }
    CircularFifo& operator=(const CircularFifo& other)
    {
        if (this != &other)
            copyFrom(other);
        return *this;
    }
    ~CircularFifo() = default;

    // Producer side. False, and nothing stored, when Size items are pending.
    bool push(const Item& item)
    {
        const uint32_t write = writeIndex_.load(std::memory_order_relaxed);
        const uint32_t next = (write + 1) % kCapacity;
        if (next == readIndex_.load(std::memory_order_acquire))
            return false;
        slots_[write] = item;
        writeIndex_.store(next, std::memory_order_release);
        return true;
    }

    // Consumer side. False, and item untouched, when nothing is pending.
    bool pop(Item& item)
    {
        const uint32_t read = readIndex_.load(std::memory_order_relaxed);
        if (read == writeIndex_.load(std::memory_order_acquire))
            return false;
        item = slots_[read];
        readIndex_.store((read + 1) % kCapacity, std::memory_order_release);
        return true;
    }

    bool isEmpty() const
    {
        return readIndex_.load(std::memory_order_acquire) == writeIndex_.load(std::memory_order_acquire);
    }

private:
    // A copy is taken while neither side runs (maps are copied on the GUI
    // thread, and the copy is a new object no other thread knows yet).
    void copyFrom(const CircularFifo& other)
    {
        writeIndex_.store(other.writeIndex_.load(std::memory_order_acquire), std::memory_order_relaxed);
        slots_ = other.slots_;
        readIndex_.store(other.readIndex_.load(std::memory_order_acquire), std::memory_order_relaxed);
    }

    std::atomic<uint32_t> writeIndex_{0}; // written by the producer only
    std::array<Item, kCapacity> slots_{};
    std::atomic<uint32_t> readIndex_{0};  // written by the consumer only
};
