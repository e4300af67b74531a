#pragma once
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

// Parameter changes made on other threads while the audio thread owns the
// engine: each index keeps its latest value and a dirty bit, set without a
// lock; the audio thread takes the dirty indices at the start of its next
// callback and sends them through the parameter road.
class ParametresEnAttente
{
public:
    static constexpr int kNbrIndices = 1029; // 0..1028, the indices the road acts on
    static constexpr int kNbrMots = (kNbrIndices + 63) / 64;

    ParametresEnAttente();

    // Any thread. Indices outside 0..1028 are ignored.
    void Pose(int index, float value);
    // The waiting value of an index, when it has one.
    bool Lit(int index, float* value) const;
    bool Vide() const;
    // Forgets every waiting value: a load or chunk that replaces them all
    // comes after them.
    void Abandonne()
    {
        Applique([](int, float) {});
    }

    // Audio thread: calls f(index, value) for every dirty index in index
    // order with its latest value, and clears it. A value set again while
    // this runs is applied now or next time, never lost.
    template <class F>
    void Applique(F&& f)
    {
        for (int m = 0; m < kNbrMots; ++m)
        {
            uint64_t mot = sales_[static_cast<std::size_t>(m)].exchange(0, std::memory_order_acquire);
            while (mot != 0)
            {
                const int bit = __builtin_ctzll(mot);
                mot &= mot - 1;
                const int index = 64 * m + bit;
                f(index, valeurs_[static_cast<std::size_t>(index)].load(std::memory_order_relaxed));
            }
        }
    }

private:
    std::array<std::atomic<float>, kNbrIndices> valeurs_;
    std::array<std::atomic<uint64_t>, kNbrMots> sales_;
};
