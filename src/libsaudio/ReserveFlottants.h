#pragma once
#include <cstddef>

// Address space for a number of floats, all reading 0, whose pages the system
// commits only when first written. A buffer sized for the highest rate it
// may serve thus costs memory only for the part the current rate uses; the
// owner writes that part itself (Prepare) off the audio thread, so that the
// audio thread never takes the page faults.
class ReserveFlottants
{
public:
    ReserveFlottants() = default;
    ~ReserveFlottants() { Libere(); }
    ReserveFlottants(const ReserveFlottants&) = delete;
    ReserveFlottants& operator=(const ReserveFlottants&) = delete;

    // Reserves n floats in place of what was held; false when the system
    // refuses (nothing is then held).
    bool Reserve(std::size_t n);
    void Libere();
    // Writes 0 over the first n floats (at most the reserve), committing
    // their pages now.
    void Prepare(std::size_t n);
    // Prepare, after asking the system to commit those pages in one call,
    // far cheaper than a fault for each page. A system call: never on the
    // audio thread.
    void Engage(std::size_t n);

    float* Donnees() const { return donnees_; }
    std::size_t Taille() const { return taille_; }
    explicit operator bool() const { return donnees_ != nullptr; }

private:
    float* donnees_ = nullptr;
    std::size_t taille_ = 0;
};
