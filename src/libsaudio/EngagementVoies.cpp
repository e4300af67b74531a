#include "EngagementVoies.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "TaillePage.h"

void EngagementVoies::Inscrit(void* base, std::size_t pas)
{
    const std::lock_guard<std::mutex> verrou(mutex_);
    const Zone z{static_cast<unsigned char*>(base), pas};
    zones_.push_back(z);
    Commet(z, 0, engagees_.load(std::memory_order_relaxed));
}

void EngagementVoies::Vide()
{
    const std::lock_guard<std::mutex> verrou(mutex_);
    zones_.clear();
    engagees_.store(0, std::memory_order_release);
    demandees_.store(0, std::memory_order_relaxed);
}

long EngagementVoies::Engage(long n)
{
    const std::lock_guard<std::mutex> verrou(mutex_);
    const long avant = engagees_.load(std::memory_order_relaxed);
    const long voulues = std::clamp(n, avant, kNbrVoiesMax);
    if (voulues > avant)
    {
        for (const Zone& z : zones_)
            Commet(z, avant, voulues);
        // The pages are in before the audio thread may reach them.
        engagees_.store(voulues, std::memory_order_release);
    }
    return voulues;
}

bool EngagementVoies::Demande(long n)
{
    long courante = demandees_.load(std::memory_order_relaxed);
    while (n > courante)
    {
        if (demandees_.compare_exchange_weak(courante, n, std::memory_order_release, std::memory_order_relaxed))
            return true;
    }
    return false;
}

long EngagementVoies::EnAttente() const
{
    const long n = demandees_.load(std::memory_order_acquire);
    return n > Engagees() ? n : 0;
}

// The pages already read 0 (fresh anonymous memory): they are committed by
// the system in one call, without writing over them, so the audio thread's
// later writes take no fault. Where the system cannot, a write of 0 per page
// commits them the slow way.
void EngagementVoies::Commet(const Zone& z, long debut, long fin)
{
    if (fin <= debut || z.base == nullptr)
        return;
    const std::uintptr_t page = TaillePage();
    const auto premier = reinterpret_cast<std::uintptr_t>(z.base + static_cast<std::size_t>(debut) * z.pas);
    const auto dernier = reinterpret_cast<std::uintptr_t>(z.base + static_cast<std::size_t>(fin) * z.pas);
    const std::uintptr_t debutPage = premier & ~(page - 1);
    void* adresse = reinterpret_cast<void*>(debutPage);
    if (::madvise(adresse, dernier - debutPage, MADV_POPULATE_WRITE) == 0)
        return;
    // One byte per page, always in a new slot: the audio thread may be
    // writing the committed slots that share the first page.
    for (std::uintptr_t p = debutPage; p < dernier; p += page)
    {
        volatile unsigned char* octet = reinterpret_cast<unsigned char*>(std::max(p, premier));
        *octet = static_cast<unsigned char>(*octet + 0);
    }
}
