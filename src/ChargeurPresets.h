#pragma once
#include <semaphore.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

// The thread that loads what a MIDI program change or bank select asks for,
// so no file is read on the audio thread. The audio thread raises an atomic
// request and posts a semaphore (async-signal-safe, no lock); this thread
// sleeps on that semaphore, so an idle instance costs no wake-ups, and runs
// the load, which takes the loading handshake itself. It also commits the
// memory of voices the audio thread was asked to play and cannot touch yet.
class ChargeurPresets
{
public:
    // `engage` commits what DemandeVoies asked for; it runs on this thread
    // without the loading handshake, so the audio thread plays on meanwhile.
    explicit ChargeurPresets(std::function<void()> charge, std::function<void()> engage = {});
    ~ChargeurPresets();
    ChargeurPresets(const ChargeurPresets&) = delete;
    ChargeurPresets& operator=(const ChargeurPresets&) = delete;

    // Any thread, lock-free; a request raised while one waits joins it.
    void Demande();
    // Audio thread, lock-free: voices wait for their memory.
    void DemandeVoies();
    // A request not yet served (raised until its load has finished).
    bool EnAttente() const { return demande_.load(std::memory_order_acquire) || enCours_.load(std::memory_order_acquire); }
    // Loads finished so far: tells one pending load from the next.
    uint64_t Termines() const { return termines_.load(std::memory_order_acquire); }
    // Blocks until no request is pending or the limit passes; true when none
    // is. Only for a thread that may block (an offline render): it must not
    // hold the engine, or the load could never take it.
    bool AttendFin(std::chrono::milliseconds limite);
    // Blocks until `fait()` holds or the limit passes; true when it holds.
    // `fait` is read again whenever this thread has finished a load or a
    // commit of what DemandeVoies asked for. Only for a thread that may block
    // (an offline render); it may hold the engine while no load is pending,
    // as commits do not take it.
    template <class Fait>
    bool AttendQue(Fait fait, std::chrono::steady_clock::time_point limite)
    {
        std::unique_lock<std::mutex> verrou(finMutex_);
        return fin_.wait_until(verrou, limite, fait);
    }
    // How often the thread woke up (tests count an idle instance's).
    uint64_t Reveils() const { return reveils_.load(std::memory_order_relaxed); }

private:
    void Boucle();
    void Sert();
    // Wakes the offline waiters after a load or a commit.
    void Signale();

    std::function<void()> charge_;
    std::function<void()> engage_;
    sem_t reveil_;
    std::atomic<bool> demande_{false};
    std::atomic<bool> demandeVoies_{false};
    std::atomic<bool> enCours_{false};
    std::atomic<bool> arret_{false};
    std::atomic<uint64_t> termines_{0};
    std::atomic<uint64_t> reveils_{0};
    // Only the offline waits and the end of a load or a commit meet here,
    // never the real-time path.
    std::mutex finMutex_;
    std::condition_variable fin_;
    std::thread fil_;
};
