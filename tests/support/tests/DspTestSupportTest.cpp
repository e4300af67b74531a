/*
 * Checks the measuring helpers against inputs whose answers are known: a 1 kHz sine of amplitude
 * 0.5, tones a hundredth of a cent off at both ends of the range, an impulse delayed by 17
 * samples, a vector holding one subnormal, and one counted allocation.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "AllocationCounter.h"
#include "DspTestSupport.h"

using namespace dsptest;

TEST(DspTestSupport, MeasuresAKnownSine)
{
    const auto s = Sinus(1000.0, 44100.0, 16384, 0.5);
    EXPECT_NEAR(FrequenceDominante(s, 44100.0), 1000.0, 0.5);
    EXPECT_NEAR(AmplitudeGoertzel(s, 44100.0, 1000.0), 0.5, 0.01);
    // 1000 / (44100 / 16384) is about 371.5, which rounds to bin 372; the wide tolerance allows
    // for the tone falling between two bins.
    EXPECT_NEAR(Spectre(s)[static_cast<size_t>(std::lround(1000.0 / (44100.0 / 16384)))], 0.5, 0.15);
    EXPECT_NEAR(Rms(s), 0.5 / std::sqrt(2.0), 1e-3);
    EXPECT_NEAR(Crete(s), 0.5, 1e-3);
    EXPECT_NEAR(Moyenne(s), 0.0, 1e-3);
    EXPECT_GT(EnergieBande(s, 44100.0, 900, 1100), 1000.0 * EnergieBande(s, 44100.0, 2000, 20000));
    // A hundredth of a cent, low and high, from four seconds.
    for (double hz : {27.5 * 1.0000289, 1760.0 * 0.9999711})
        EXPECT_NEAR(FrequenceParPhase(Sinus(hz, 44100.0, 4 * 44100, 0.3), 44100.0, hz) / hz - 1.0, 0.0, 5.8e-6)
            << hz;
}

TEST(DspTestSupport, FindsDelayAndSubnormals)
{
    std::vector<float> in(256, 0.0f), out(256, 0.0f);
    in[3] = 1.0f;
    out[3 + 17] = 0.9f;
    EXPECT_EQ(RetardImpulsion(in, out, 40), 17);

    // Replacing the subnormal with zero must clear the result, and a NaN must be found like a
    // subnormal.
    std::vector<float> v{0.0f, 1.0f, std::numeric_limits<float>::denorm_min(), 2.0f};
    EXPECT_EQ(PremierSubnormal(v), 2);
    v[2] = 0.0f;
    EXPECT_EQ(PremierSubnormal(v), -1);
    v[3] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(PremierSubnormal(v), 3);
}

TEST(DspTestSupport, CountsAllocations)
{
    CompteurAllocations compteur;
    EXPECT_EQ(compteur.Compte(), 0u);
    auto p = std::make_unique<int[]>(10);
    EXPECT_EQ(compteur.Compte(), 1u);
}
