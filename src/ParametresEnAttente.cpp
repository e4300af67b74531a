/*
 * Keeps one pending value and one dirty bit per index, with the bits packed 64 to a word; Pose
 * stores the value before setting its bit, so a reader that sees the bit through an acquire load
 * reads that value.
 */
#include "ParametresEnAttente.h"

ParametresEnAttente::ParametresEnAttente()
{
    for (auto& v : valeurs_)
        v.store(0.0f, std::memory_order_relaxed);
    for (auto& s : sales_)
        s.store(0, std::memory_order_relaxed);
}

void ParametresEnAttente::Pose(int index, float value)
{
    // Cast to unsigned, a negative index becomes huge, so one comparison rejects both ends.
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kNbrIndices))
        return;
    valeurs_[static_cast<std::size_t>(index)].store(value, std::memory_order_relaxed);
    // Release: the audio thread that sees the bit also sees the value.
    sales_[static_cast<std::size_t>(index / 64)].fetch_or(uint64_t{1} << (index % 64), std::memory_order_release);
}

bool ParametresEnAttente::Lit(int index, float* value) const
{
    if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(kNbrIndices))
        return false;
    const uint64_t bit = uint64_t{1} << (index % 64);
    // Index 130, for example, is bit 2 of word 2.
    if ((sales_[static_cast<std::size_t>(index / 64)].load(std::memory_order_acquire) & bit) == 0)
        return false;
    *value = valeurs_[static_cast<std::size_t>(index)].load(std::memory_order_relaxed);
    return true;
}

bool ParametresEnAttente::Vide() const
{
    for (const auto& s : sales_)
        if (s.load(std::memory_order_acquire) != 0)
            return false;
    return true;
}
