// Counts the allocations of the test binaries that prove a block of rendering
// allocates nothing; only those binaries compile this file in.
//
// Under a sanitizer the count comes from the sanitizer's allocation hook, so
// its own operator new and delete stay in place and it still reports a block
// freed by the wrong operator (new[] released with delete) or leaked. Without
// one, the global operators are replaced by counting ones over malloc.
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#include "Sanitiseurs.h"

#if defined(KORVANE_SOUS_ASAN) || defined(KORVANE_SOUS_TSAN)
#define KORVANE_COUNTER_BY_HOOK 1
// The sanitizers' runtimes export this; GCC ships no header that declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace
{
// Per thread: a block is proven on the thread that renders it, and other
// threads starting meanwhile (the sanitizer's set-up of each new thread
// allocates) are none of its business. Plain data, so reaching it never
// allocates from inside the hook.
thread_local std::size_t tAllocations = 0;

void Compte()
{
    ++tAllocations;
}
}  // namespace

std::size_t dsptest::NombreAllocations()
{
    return tAllocations;
}

#ifdef KORVANE_COUNTER_BY_HOOK

namespace
{
void SurAllocation(const volatile void*, std::size_t)
{
    Compte();
}

void SurLiberation(const volatile void*) {}

// Installed before main, so allocations made by static constructors of the
// code under test are seen like any other.
[[maybe_unused]] const int sCrochetPose = __sanitizer_install_malloc_and_free_hooks(SurAllocation, SurLiberation);
}  // namespace

#else

namespace
{
void* Alloue(std::size_t n)
{
    Compte();
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}

void* AlloueAligne(std::size_t n, std::align_val_t a)
{
    Compte();
    const std::size_t alignement = static_cast<std::size_t>(a);
    const std::size_t taille = (n + alignement - 1) / alignement * alignement;
    if (void* p = std::aligned_alloc(alignement, taille ? taille : alignement))
        return p;
    throw std::bad_alloc();
}

void* AlloueSansException(std::size_t n) noexcept
{
    Compte();
    return std::malloc(n ? n : 1);
}
}  // namespace

void* operator new(std::size_t n) { return Alloue(n); }
void* operator new[](std::size_t n) { return Alloue(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return AlloueSansException(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return AlloueSansException(n); }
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

#endif
