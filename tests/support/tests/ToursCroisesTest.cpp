#include <gtest/gtest.h>

#include <thread>

#include "ToursCroises.h"

// Interleaved by hand: a side that has done its count keeps going while
// another is short, and every side stops once all have done theirs.
TEST(ToursCroises, EverySideGoesOnUntilAllHaveDoneTheirCounts)
{
    ToursCroises tours{1, 3};
    EXPECT_TRUE(tours.Encore(0));  // side 0, round 1
    EXPECT_TRUE(tours.Encore(0));  // done, side 1 short: round 2
    EXPECT_TRUE(tours.Encore(1));  // side 1, round 1
    EXPECT_TRUE(tours.Encore(1));  // round 2
    EXPECT_TRUE(tours.Encore(1));  // round 3
    EXPECT_FALSE(tours.Encore(1)); // all counts done
    EXPECT_FALSE(tours.Encore(0));
}

// A side counted without asking (the audio thread) holds the others until
// it has done its count.
TEST(ToursCroises, ACountedSideHoldsTheOthers)
{
    ToursCroises tours{2, 1};
    EXPECT_TRUE(tours.Encore(1));
    EXPECT_TRUE(tours.Encore(1));
    tours.Compte(0);
    tours.Compte(0);
    EXPECT_TRUE(tours.Encore(1));
    tours.Compte(0);
    EXPECT_FALSE(tours.Encore(1));
}

// On two threads each side does at least its count, and both end.
TEST(ToursCroises, TwoThreadsEachDoAtLeastTheirCount)
{
    ToursCroises tours{1000, 10};
    int faits[2] = {0, 0};
    auto cote = [&](std::size_t c) {
        while (tours.Encore(c))
            ++faits[c];
    };
    std::thread autre(cote, 0);
    cote(1);
    autre.join();
    EXPECT_GE(faits[0], 1000);
    EXPECT_GE(faits[1], 10);
}
