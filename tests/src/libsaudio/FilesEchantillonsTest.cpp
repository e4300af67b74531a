/*
 * Checks that FilesEchantillons hands the host any number of samples per call by rendering fixed
 * 44-sample blocks through a callback and queuing the surplus. It also checks that it adds into
 * the host's buffers when asked, leaves the right buffer alone in mono, and delays queued input by
 * two blocks. The fixture's callback writes a running counter to the left side and its negation to
 * the right, so each delivered value names its source sample.
 */
#include <gtest/gtest.h>

#include <vector>

#include "FilesEchantillons.h"

namespace
{
// Renders blocks whose samples count up, so every delivered sample tells
// which block and position it came from.
struct FilesEchantillonsTest : ::testing::Test
{
    void SetUp() override { files.Init(44, 2); }
    void TearDown() override { files.Fin(); }

    long Tire(float* g, float* d, long voulu, long* encore, bool ajoute = false)
    {
        // count goes in as the number of samples asked and comes back as the number delivered,
        // which can be fewer, so Tampon calls again with the rest.
        long count = voulu;
        files.SortieEchantillons(g, d, &count, encore, ajoute, [this](float* bg, float* bd) {
            for (long i = 0; i < 44; ++i)
            {
                bg[i] = static_cast<float>(prochain);
                bd[i] = -static_cast<float>(prochain);
                ++prochain;
            }
            ++blocs;
        });
        return count;
    }
    // The host's loop: call until a call delivers nothing.
    long Tampon(std::vector<float>& g, std::vector<float>& d, bool ajoute = false)
    {
        long fait = 0, encore = 0;
        for (;;)
        {
            const long n = Tire(g.data() + fait, d.data() + fait, static_cast<long>(g.size()) - fait, &encore, ajoute);
            if (n == 0)
                return fait;
            fait += n;
        }
    }

    FilesEchantillons files;
    long prochain = 0;
    long blocs = 0;
};
}  // namespace

TEST_F(FilesEchantillonsTest, HostBuffersOfAnyLengthGetContinuousSamples)
{
    const struct
    {
        long taille, blocsApres, resteApres;
    } tampons[] = {{32, 1, 12}, {32, 2, 24}, {32, 3, 36}, {32, 3, 4}, {100, 6, 36}};
    long attendu = 0;
    for (const auto& t : tampons)
    {
        std::vector<float> g(t.taille), d(t.taille);
        EXPECT_EQ(Tampon(g, d), t.taille);
        for (long i = 0; i < t.taille; ++i, ++attendu)
        {
            ASSERT_EQ(g[i], static_cast<float>(attendu));
            ASSERT_EQ(d[i], -static_cast<float>(attendu));
        }
        EXPECT_EQ(blocs, t.blocsApres);
        EXPECT_EQ(files.TestFifoSortie(), t.resteApres);
    }
}

TEST_F(FilesEchantillonsTest, AddingModeAndZeroRequest)
{
    std::vector<float> g(10, 1.0f), d(10, 1.0f);
    EXPECT_EQ(Tampon(g, d, true), 10);
    // Adding mode sums into the ones already there, so sample 3 gives 1+3 on the left and 1-3 on
    // the right.
    EXPECT_EQ(g[3], 4.0f);
    EXPECT_EQ(d[3], -2.0f);
    long encore = 0;
    EXPECT_EQ(Tire(g.data(), d.data(), 0, &encore), 0);
    EXPECT_EQ(encore, 1);
    // The zero-sample request rendered no block of its own.
    EXPECT_EQ(blocs, 1);
}

TEST(FilesEchantillons, MonoLeavesTheRightBufferAlone)
{
    FilesEchantillons files;
    files.Init(44, 1);
    std::vector<float> g(20, 5.0f), d(20, 5.0f);
    long count = 20, encore = 0;
    files.SortieEchantillons(g.data(), d.data(), &count, &encore, false, [](float* bg, float* bd) {
        for (long i = 0; i < 44; ++i)
            bg[i] = bd[i] = 1.0f;
    });
    EXPECT_EQ(count, 20);
    EXPECT_EQ(g[0], 1.0f);
    EXPECT_EQ(d[0], 5.0f);
}

TEST_F(FilesEchantillonsTest, InputArrivesTwoBlocksLateAndTurnsSilentWhenStopped)
{
    std::vector<float> in(44), g(44), d(44);
    for (long i = 0; i < 44; ++i)
        in[i] = static_cast<float>(i + 1);
    // A null right pointer is allowed, and that side then reads zeros.
    files.EntreeEchantillons(in.data(), nullptr, 44);
    EXPECT_TRUE(files.EntreeActive());
    // Two blocks of the initial delay, then the input.
    for (int bloc = 0; bloc < 3; ++bloc)
    {
        ASSERT_TRUE(files.LitBlocEntree(g.data(), d.data()));
        files.AvanceLecture();
    }
    EXPECT_EQ(g[0], 1.0f);
    EXPECT_EQ(g[43], 44.0f);
    EXPECT_EQ(d[0], 0.0f) << "a null side reads zeros";
    EXPECT_FALSE(files.LitBlocEntree(g.data(), d.data())) << "nothing more waits";
    // Advancing past the stored input turns the input off and brings the read position back to 0.
    while (files.EntreeActive())
        files.AvanceLecture();
    EXPECT_EQ(files.PositionLecture(), 0);
    files.EntreeEchantillons(in.data(), in.data(), 44);
    EXPECT_TRUE(files.LitBlocEntree(g.data(), d.data()));
    EXPECT_EQ(g[0], 1.0f) << "input after silence restarts at position 0";
}

TEST_F(FilesEchantillonsTest, OversizedInputIsCutAtCapacity)
{
    std::vector<float> in(9000, 1.0f);
    files.EntreeEchantillons(in.data(), in.data(), 9000);
    EXPECT_EQ(files.PositionEcriture(), FilesEchantillons::kCapaciteEntree);
}
