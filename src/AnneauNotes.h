#pragma once
#include <array>
#include <atomic>
#include <cstddef>

// Notes played on the on-screen keyboard, carried from the editor's thread
// (the one producer) to the audio thread (the one consumer) without a lock.
class AnneauNotes
{
public:
    struct Note
    {
        int touche;   // key 0..127, -1 all notes
        int velocite; // 0 note off
        int canal;
    };
    static constexpr size_t kCapacite = 256; // a power of two

    // Producer. False when full: the note is dropped (256 unplayed notes
    // mean the audio is not running).
    bool Pousse(const Note& n)
    {
        const size_t e = ecriture_.load(std::memory_order_relaxed);
        if (e - lecture_.load(std::memory_order_acquire) >= kCapacite)
            return false;
        notes_[e % kCapacite] = n;
        ecriture_.store(e + 1, std::memory_order_release);
        return true;
    }

    // Consumer.
    bool Retire(Note* n)
    {
        const size_t l = lecture_.load(std::memory_order_relaxed);
        if (l == ecriture_.load(std::memory_order_acquire))
            return false;
        *n = notes_[l % kCapacite];
        lecture_.store(l + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<Note, kCapacite> notes_{};
    std::atomic<size_t> ecriture_{0};
    std::atomic<size_t> lecture_{0};
};
