#include "VerrouChargement.h"

#include <thread>

// Both sides write their own flag, then read the other's, in one total order
// (sequentially consistent): at least one of them sees the other and backs off.
bool VerrouChargement::EntreMoteur()
{
    dansMoteur_.store(1, std::memory_order_seq_cst);
    if (compteur_.load(std::memory_order_seq_cst) != 0)
    {
        dansMoteur_.store(0, std::memory_order_release);
        return false;
    }
    return true;
}

void VerrouChargement::SortMoteur()
{
    dansMoteur_.store(0, std::memory_order_release);
}

bool VerrouChargement::Prend()
{
    chargeurs_.lock();
    compteur_.fetch_add(1, std::memory_order_seq_cst);
    const auto limite = std::chrono::steady_clock::now() + kAttenteMax;
    while (dansMoteur_.load(std::memory_order_seq_cst) != 0)
    {
        if (std::chrono::steady_clock::now() > limite)
        {
            Rend();
            return false;
        }
        // A callback lasts at most one host buffer; yielding keeps the wait short.
        std::this_thread::yield();
    }
    return true;
}

void VerrouChargement::Rend()
{
    compteur_.fetch_sub(1, std::memory_order_release);
    chargeurs_.unlock();
}
