#pragma once
#include <atomic>
#include <cstddef>
#include <mutex>
#include <vector>

#include "Voie.h"

// The per-voice memory of one engine: every reserve whose voice slots lie one
// after the other (slot v at base + v * pas) is listed here, and only the
// slots the voice count reaches are committed. A session holds many
// instances playing a few voices each; committing all 32 slots of every
// module would cost most of an instance's memory and start-up time.
//
// The audio thread never takes a page fault: it plays at most Engagees()
// voices, and a count above that waits for Engage, made on another thread,
// which commits the pages and then publishes the new count.
class EngagementVoies
{
public:
    // Slot v of a reserve: octets bytes at base + v * pas. Registered off the
    // audio thread, before the engine plays.
    struct Zone
    {
        unsigned char* base = nullptr;  // slot 0
        std::size_t pas = 0;            // bytes from one slot to the next
    };

    // Adds a reserve of kNbrVoiesMax slots; its slots below the count
    // already engaged are committed now.
    void Inscrit(void* base, std::size_t pas);
    // Forgets every reserve (their owners free them); the count goes to 0.
    void Vide();

    // Commits slots 0..n-1 of every reserve, then publishes n (release).
    // System calls and a lock: never on the audio thread. Returns the count
    // committed, which never goes down.
    long Engage(long n);
    // Voices the audio thread may play (acquire).
    long Engagees() const { return engagees_.load(std::memory_order_acquire); }

    // Audio thread: a voice count above Engagees() is wanted. Lock-free; the
    // highest request stays until it is engaged. True when it raised what
    // was already asked for (the owner then has something new to do).
    bool Demande(long n);
    // The count asked for and not yet engaged, 0 when none.
    long EnAttente() const;

private:
    static void Commet(const Zone& z, long debut, long fin);

    std::mutex mutex_;  // two threads engaging at once commit once
    std::vector<Zone> zones_;
    std::atomic<long> engagees_{0};
    std::atomic<long> demandees_{0};
};
