#pragma once
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>

#include "EspaceAdresses.h"

// Address space for a number of values of a plain type, all bits 0, whose
// pages the system commits only when first written. A buffer sized for the
// highest rate it may serve thus costs memory only for the part the current
// rate uses; the owner commits that part off the audio thread, so that the
// audio thread never takes the page faults.
//
// Committing through the system (Engage, ReserveEngagee) asks for all the
// pages in one call, far cheaper than a fault for each page, and on fresh
// pages spares the write of zeros the system has already made.
//
// Made while an engine's address space is current on this thread
// (EspaceAdresses::Courant), the reserve takes its range from that space and
// gives it back there for its whole life; otherwise it maps its own.
template <typename T>
class ReservePages
{
public:
    ReservePages() = default;
    ~ReservePages() { Libere(); }
    ReservePages(const ReservePages&) = delete;
    ReservePages& operator=(const ReservePages&) = delete;

    // Reserves n values in place of what was held; false when the system
    // refuses (nothing is then held).
    bool Reserve(std::size_t n)
    {
        Libere();
        if (n == 0)
            return true;
        espace_ = EspaceAdresses::DuFil();
        void* p = espace_ != nullptr ? espace_->Prend(n * sizeof(T)) : nullptr;
        if (p == nullptr)
        {
            espace_ = nullptr;
            // A private anonymous mapping reads as zeros and takes no memory
            // until a page is written, whatever the allocator did with
            // earlier blocks.
            p = ::mmap(nullptr, n * sizeof(T), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED)
                return false;
        }
        donnees_ = static_cast<T*>(p);
        taille_ = n;
        return true;
    }

    // Reserve, then the first `engages` values committed: the pages are new,
    // so they already read 0 and nothing is written over them. A system call:
    // never on the audio thread.
    bool ReserveEngagee(std::size_t n, std::size_t engages)
    {
        if (!Reserve(n))
            return false;
        if (!Commet(engages))
            Prepare(engages);
        return true;
    }

    void Libere()
    {
        if (espace_ != nullptr)
            espace_->Libere(donnees_, taille_ * sizeof(T));
        else if (donnees_ != nullptr)
            ::munmap(donnees_, taille_ * sizeof(T));
        donnees_ = nullptr;
        taille_ = 0;
        espace_ = nullptr;
    }

    // Writes 0 over the first n values (at most the reserve), committing
    // their pages now.
    void Prepare(std::size_t n)
    {
        if (donnees_ != nullptr)
            std::fill(donnees_, donnees_ + std::min(n, taille_), T{});
    }

    // Prepare, after asking the system to commit those pages in one call. A
    // system call: never on the audio thread.
    void Engage(std::size_t n)
    {
        Commet(n);
        Prepare(n);
    }

    T* Donnees() const { return donnees_; }
    std::size_t Taille() const { return taille_; }
    explicit operator bool() const { return donnees_ != nullptr; }

private:
    // True when the system committed the pages of the first n values; where
    // it cannot, the caller's writes must.
    bool Commet(std::size_t n)
    {
        if (donnees_ == nullptr || n == 0)
            return true;
        return ::madvise(donnees_, std::min(n, taille_) * sizeof(T), MADV_POPULATE_WRITE) == 0;
    }

    T* donnees_ = nullptr;
    std::size_t taille_ = 0;
    EspaceAdresses* espace_ = nullptr;  // where the range came from; nullptr: its own mapping
};
