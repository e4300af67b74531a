#pragma once
// The host's side of a stress test that automates an instance while it
// plays: one setting per round, and now and then a restore of the instance
// from the chunk it had before playing (its engine rebuilt).
#include <chrono>
#include <cstddef>
#include <functional>
#include <random>
#include <thread>
#include <vector>

#include "KorvanerZelk.h"
#include "ToursCroises.h"

namespace hote_restaure
{
inline std::vector<char> Chunk(CKorvaner& k)
{
    void* donnees = nullptr;
    const VstInt32 taille = k.getChunk(&donnees, false);
    return std::vector<char>(static_cast<char*>(donnees), static_cast<char*>(donnees) + taille);
}

// Rounds on `cote` until every side is done: one in `restaurations`
// restores `chunk`, the others call `regle` with the round's generator; a
// millisecond between rounds.
inline void Joue(CKorvaner& k, std::vector<char> chunk, ToursCroises& tours, std::size_t cote, unsigned graine,
                 unsigned restaurations, const std::function<void(std::mt19937&)>& regle)
{
    std::mt19937 r(graine);
    while (tours.Encore(cote))
    {
        if (r() % restaurations == 0)
            k.setChunk(chunk.data(), static_cast<VstInt32>(chunk.size()), false);
        else
            regle(r);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
} // namespace hote_restaure
