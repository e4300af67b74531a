#pragma once
// Counts the allocations the calling thread makes, so that a test can prove
// that a block of rendering allocates nothing.
#include <cstddef>

namespace dsptest
{
std::size_t NombreAllocations();

// Counts the allocations its thread makes while it lives.
class CompteurAllocations
{
public:
    CompteurAllocations() : depart_(NombreAllocations()) {}
    std::size_t Compte() const { return NombreAllocations() - depart_; }

private:
    std::size_t depart_;
};
}  // namespace dsptest
