#include "ChargeurPresets.h"

#include <cerrno>

ChargeurPresets::ChargeurPresets(std::function<void()> charge, std::function<void()> engage)
    : charge_(std::move(charge)), engage_(std::move(engage))
{
    sem_init(&reveil_, 0, 0);
    fil_ = std::thread([this] { Boucle(); });
}

ChargeurPresets::~ChargeurPresets()
{
    arret_.store(true, std::memory_order_release);
    sem_post(&reveil_);
    fil_.join();
    sem_destroy(&reveil_);
}

void ChargeurPresets::Demande()
{
    // The flag first: the woken thread must find it. A post for a request
    // already served only makes one empty turn of the loop.
    demande_.store(true, std::memory_order_release);
    sem_post(&reveil_);
}

void ChargeurPresets::DemandeVoies()
{
    demandeVoies_.store(true, std::memory_order_release);
    sem_post(&reveil_);
}

void ChargeurPresets::Boucle()
{
    while (!arret_.load(std::memory_order_acquire))
    {
        if (sem_wait(&reveil_) != 0 && errno == EINTR)
            continue;
        reveils_.fetch_add(1, std::memory_order_relaxed);
        if (!arret_.load(std::memory_order_acquire))
            Sert();
    }
}

void ChargeurPresets::Sert()
{
    // First: a few page commits, while a load may read files for a while.
    if (demandeVoies_.exchange(false, std::memory_order_acq_rel) && engage_)
    {
        engage_();
        Signale();
    }
    if (!demande_.load(std::memory_order_acquire))
        return;
    // enCours_ goes up before the request goes down, so EnAttente never
    // reads false between the two.
    enCours_.store(true, std::memory_order_release);
    if (demande_.exchange(false, std::memory_order_acq_rel))
        charge_();
    enCours_.store(false, std::memory_order_release);
    termines_.fetch_add(1, std::memory_order_acq_rel);
    Signale();
}

// What a waiter reads changed before the lock is taken here: one that read
// it unchanged is already waiting, and hears this.
void ChargeurPresets::Signale()
{
    {
        std::lock_guard<std::mutex> verrou(finMutex_);
    }
    fin_.notify_all();
}

bool ChargeurPresets::AttendFin(std::chrono::milliseconds limite)
{
    std::unique_lock<std::mutex> verrou(finMutex_);
    return fin_.wait_for(verrou, limite, [this] { return !EnAttente(); });
}
