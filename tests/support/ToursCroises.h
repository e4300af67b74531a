#pragma once
#include <atomic>
#include <cstddef>
#include <initializer_list>
#include <vector>

// The rounds of a stress test whose threads meet: each side (a thread, or
// the test's own loop) has its own count of rounds, and goes on until every
// side has done its count. The sides thus work side by side from the first
// round to the last whatever their speeds, and the test ends after a fixed
// amount of work rather than a time, so a slower build (ThreadSanitizer, a
// loaded machine) still meets every crossing as often.
class ToursCroises
{
public:
    // One count of rounds per side (at least one); side i is the i-th count.
    explicit ToursCroises(std::initializer_list<int> comptes)
        : comptes_(comptes), appels_(comptes.size(), 0), enRetard_(static_cast<int>(comptes.size()))
    {
    }

    // Called by one side only, before each of its rounds: counts the round
    // before it, and says whether to do one more.
    bool Encore(std::size_t cote)
    {
        Compte(cote);
        return enRetard_.load(std::memory_order_acquire) > 0;
    }

    // The same count, for a side that stops on a condition of its own (the
    // audio thread, which plays on after the others).
    void Compte(std::size_t cote)
    {
        // The call before round n follows n - 1 rounds done.
        if (++appels_[cote] == comptes_[cote] + 1)
            enRetard_.fetch_sub(1, std::memory_order_acq_rel);
    }

private:
    std::vector<int> comptes_;
    std::vector<int> appels_; // each element counted by its own side only
    std::atomic<int> enRetard_;  // sides short of their count
};
