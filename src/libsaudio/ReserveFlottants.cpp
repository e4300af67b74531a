#include "ReserveFlottants.h"

#include <sys/mman.h>

#include <algorithm>

bool ReserveFlottants::Reserve(std::size_t n)
{
    Libere();
    if (n == 0)
        return true;
    // A private anonymous mapping reads as zeros and takes no memory until a
    // page is written, whatever the allocator did with earlier blocks.
    void* p = ::mmap(nullptr, n * sizeof(float), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED)
        return false;
    donnees_ = static_cast<float*>(p);
    taille_ = n;
    return true;
}

void ReserveFlottants::Libere()
{
    if (donnees_ != nullptr)
        ::munmap(donnees_, taille_ * sizeof(float));
    donnees_ = nullptr;
    taille_ = 0;
}

void ReserveFlottants::Engage(std::size_t n)
{
    // Where the system cannot, the writes of Prepare commit the pages.
    if (donnees_ != nullptr)
        ::madvise(donnees_, std::min(n, taille_) * sizeof(float), MADV_POPULATE_WRITE);
    Prepare(n);
}

void ReserveFlottants::Prepare(std::size_t n)
{
    if (donnees_ != nullptr)
        std::fill(donnees_, donnees_ + std::min(n, taille_), 0.0f);
}
