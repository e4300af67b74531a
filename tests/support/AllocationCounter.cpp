// Replacement global allocation functions for the test binaries. Each call of
// operator new is counted; the memory comes from malloc, so sanitizers still
// see every block.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<std::size_t> sAllocations{0};

void* Alloue(std::size_t n)
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* AlloueAligne(std::size_t n, std::align_val_t a)
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t alignement = static_cast<std::size_t>(a);
    const std::size_t taille = (n + alignement - 1) / alignement * alignement;
    if (void* p = std::aligned_alloc(alignement, taille ? taille : alignement))
        return p;
    throw std::bad_alloc();
}
}  // namespace

std::size_t dsptest::NombreAllocations()
{
    return sAllocations.load(std::memory_order_relaxed);
}

void* operator new(std::size_t n) { return Alloue(n); }
void* operator new[](std::size_t n) { return Alloue(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    sAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) { return AlloueAligne(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AlloueAligne(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
