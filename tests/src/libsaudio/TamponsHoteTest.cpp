// The output must not depend on how the host cuts time into buffers: a note
// lands before the first engine block at or after its position, whatever the
// buffer size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "PatchDemonstration.h"
#include "PiloteMoteur.h"

namespace
{
constexpr long kLongueurRendu = 30000;

// Notes at offsets that fall anywhere within the engine's 44-sample blocks
// and the host's buffers, with overlapping releases.
void Phrase(PiloteMoteur& p)
{
    const long positions[] = {0, 1, 43, 44, 45, 87, 301, 302, 1234, 4095, 4096, 4097, 7001, 9999, 12345, 20011, 26399};
    long touche = 48;
    for (long pos : positions)
    {
        p.Note(pos, touche, 90 + touche % 30, 2000 + 37 * (touche % 11));
        touche += 5;
        if (touche > 84)
            touche -= 36;
    }
}

std::vector<float> Rendu(long tailleTampon)
{
    PiloteMoteur p;
    EXPECT_EQ(p.Init(44100.0f), 0);
    PatchDemonstration(p, 8);
    Phrase(p);
    std::vector<float> g(kLongueurRendu), d(kLongueurRendu);
    p.Rend(g.data(), d.data(), kLongueurRendu, tailleTampon);
    g.insert(g.end(), d.begin(), d.end());
    return g;
}
} // namespace

TEST(TamponsHote, RenderIsBitIdenticalAtEveryHostBufferSize)
{
    const std::vector<float> reference = Rendu(1);
    float crete = 0.0f;
    for (float x : reference)
        crete = std::max(crete, std::fabs(x));
    ASSERT_GT(crete, 0.01f) << "the phrase must sound";
    for (long taille : {7L, 32L, 44L, 64L, 100L, 300L, 4096L})
    {
        const std::vector<float> r = Rendu(taille);
        ASSERT_EQ(r.size(), reference.size());
        EXPECT_EQ(std::memcmp(r.data(), reference.data(), r.size() * sizeof(float)), 0) << "buffer " << taille;
    }
}

// A note exactly on a block boundary starts with that block; one a sample
// later waits for the next block. (The patch's envelopes answer a gate one
// block after it rises, so the sound shows one block later still.)
TEST(TamponsHote, NoteStartsAtFirstBlockBoundaryAtOrAfterItsPosition)
{
    struct Cas
    {
        long position;
        long premierBloc; // first block that differs from the render without the note
    };
    constexpr long kN = 44 * 8;
    auto rendu = [](long position, long taille) {
        PiloteMoteur p;
        EXPECT_EQ(p.Init(44100.0f), 0);
        PatchDemonstration(p, 4);
        if (position >= 0)
            p.Note(position, 60, 100, 4000);
        std::vector<float> g(kN), d(kN);
        p.Rend(g.data(), d.data(), kN, taille);
        return g;
    };
    const std::vector<float> sansNote = rendu(-1, 64);
    for (const Cas& c : {Cas{88, 3}, Cas{89, 4}, Cas{132, 4}})
        for (long taille : {1L, 300L})
        {
            const std::vector<float> g = rendu(c.position, taille);
            long premier = -1;
            for (long i = 0; i < kN && premier < 0; ++i)
                if (g[static_cast<size_t>(i)] != sansNote[static_cast<size_t>(i)])
                    premier = i / 44;
            EXPECT_EQ(premier, c.premierBloc) << "note at " << c.position << ", buffer " << taille;
        }
}
