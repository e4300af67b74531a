#pragma once
#include <atomic>
#include <chrono>
#include <mutex>

// The handshake between the audio callback and the threads that replace the
// engine's state wholesale (sample rate, block size, chunk and preset loads).
// A loader raises the loading counter and waits until no callback is inside
// the engine; a callback that finds the counter raised stays out and writes
// silence. The audio thread never blocks: it only reads and writes two atomics.
class VerrouChargement
{
public:
    // A callback stuck this long inside the engine makes the load give up
    // rather than touch the engine under it.
    static constexpr std::chrono::milliseconds kAttenteMax{2000};

    // Audio thread. False: a load holds the engine; the callback must not touch it.
    bool EntreMoteur();
    void SortMoteur();

    // Other threads, one loader at a time. False when the wait timed out; the
    // counter is then lowered again and the caller must not touch the engine.
    bool Prend();
    void Rend();

    // Whether a load holds or waits for the engine.
    bool Chargement() const { return compteur_.load(std::memory_order_acquire) != 0; }

private:
    std::mutex chargeurs_;
    std::atomic<int> compteur_{0};   // the loading counter
    std::atomic<int> dansMoteur_{0}; // 1 while a callback is inside the engine
};
