#pragma once
#include <atomic>
#include <functional>
#include <thread>

// The thread that loads what a MIDI program change or bank select asks for,
// so no file is read on the audio thread. The audio thread only raises an
// atomic request; this thread looks for it every few milliseconds and runs
// the load, which takes the loading handshake itself.
class ChargeurPresets
{
public:
    static constexpr int kPeriodeMs = 2;

    explicit ChargeurPresets(std::function<void()> charge);
    ~ChargeurPresets();
    ChargeurPresets(const ChargeurPresets&) = delete;
    ChargeurPresets& operator=(const ChargeurPresets&) = delete;

    // Any thread, lock-free.
    void Demande() { demande_.store(true, std::memory_order_release); }
    // A request not yet served (raised until its load has finished).
    bool EnAttente() const { return demande_.load(std::memory_order_acquire) || enCours_.load(std::memory_order_acquire); }

private:
    void Boucle();

    std::function<void()> charge_;
    std::atomic<bool> demande_{false};
    std::atomic<bool> enCours_{false};
    std::atomic<bool> arret_{false};
    std::thread fil_;
};
