#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "NonFini.h"

namespace
{
// One non-finite value, or one extreme finite value, at each place of a
// run longer than a vector, in floats (tested on their bits) and doubles.
template <typename T>
void VerifiePlaces()
{
    using L = std::numeric_limits<T>;
    const T finis[] = {L::max(), -L::max(), L::min(), L::denorm_min(), T(-0.0), T(1)};
    const T nonFinis[] = {L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN()};
    constexpr long kN = 37;
    for (long place : {0L, 1L, 16L, kN - 1})
    {
        std::vector<T> v(kN, T(0.5));
        for (T x : finis)
        {
            v[place] = x;
            EXPECT_FALSE(ContientNonFini(v.data(), kN)) << x << " at " << place;
        }
        for (T x : nonFinis)
        {
            v[place] = x;
            EXPECT_TRUE(ContientNonFini(v.data(), kN)) << x << " at " << place;
            EXPECT_EQ(ContientNonFini(v.data(), place), false) << "the values before " << place;
        }
    }
}
}  // namespace

TEST(NonFini, FindsEveryInfinityAndNaNAndNoFiniteValueWherever)
{
    VerifiePlaces<float>();
    VerifiePlaces<double>();
}
