/*
 * Tests the sine LFO and its stereo variant by stepping GestionLfo once per call and checking the
 * output against a reference sine, a measured dominant frequency or bounds. Small wrapper structs
 * set each LFO up at kFe: Init with the rate code, then Parametrage to apply the rate, and Fin on
 * destruction. The cases cover how rate and samples per call set the frequency, how low, invalid
 * or huge rates are held, the power-of-four swing factor, and the phase lag between the left and
 * right outputs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "CLfoSin.h"
#include "CLfoSinDephas.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"

namespace
{
struct Lfo
{
    // Init is called before vitesse is filled in, so the rate only takes effect through the
    // Parametrage call that follows.
    explicit Lfo(float vitesse, long echParAppel = 1)
    {
        ParamLfoSin p;
        p.frequenceEch = kFe;
        p.nbrEchParAppel = echParAppel;
        lfo.Init(&p, CLfoSin::kCodeVitesse);
        p.vitesse = vitesse;
        lfo.Parametrage(&p, CLfoSin::kCodeVitesse);
    }
    ~Lfo() { lfo.Fin(); }
    CLfoSin lfo;
};

struct LfoDephas
{
    LfoDephas(float vitesse, float dephasage)
    {
        ParamLfoSinDephas p;
        p.frequenceEch = kFe;
        lfo.Init(&p, CLfoSinDephas::kCodeVitesse);
        p.vitesse = vitesse;
        p.dephasage = dephasage;
        lfo.Parametrage(&p, CLfoSinDephas::kCodeVitesse);
    }
    ~LfoDephas() { lfo.Fin(); }
    CLfoSinDephas lfo;
};
}  // namespace

TEST(CLfoSinTest, OneHertzTracesOneSineCyclePer44100Calls)
{
    Lfo l(1.0f);
    // With 8192 table points per cycle, 1 Hz at 44100 calls per second moves 8192/44100, about
    // 0.186 points per call, so call k sits k*pas points into the table.
    const double pas = 8192.0 / 44100.0;  // table points per call
    for (long k = 1; k <= 44100; ++k)
    {
        const float y = l.lfo.GestionLfo();
        // The phase accumulates in single precision and drifts by a few
        // table points over the cycle.
        ASSERT_NEAR(y, std::sin(2.0 * kPi * (k * pas) / 8192.0), 5e-3) << k;
    }
    // After 44100 calls at 1 Hz the phase has come round one whole cycle, back to sin 0.
    EXPECT_NEAR(l.lfo.Sortie(), 0.0f, 5e-3f);
}

TEST(CLfoSinTest, RateAndSamplesPerCallSetTheFrequency)
{
    struct Cas
    {
        float vitesse;
        long echParAppel;
        double hzAttendu;  // measured per call, at 44100 calls per second
    };
    // The measured frequency is the rate times the samples per call: 5 x 4 gives 20 Hz, and 0.5 x
    // 44 gives 22 Hz.
    const Cas cas[] = {{100.0f, 1, 100.0}, {5.0f, 4, 20.0}, {0.5f, 44, 22.0}};
    for (const Cas& c : cas)
    {
        Lfo l(c.vitesse, c.echParAppel);
        std::vector<float> y(44100);
        for (float& v : y)
            v = l.lfo.GestionLfo();
        EXPECT_NEAR(dsptest::FrequenceDominante(y, 44100.0), c.hzAttendu, 0.05) << c.vitesse;
    }
}

TEST(CLfoSinTest, RatesBelowTheMinimumRunAtTheMinimum)
{
    // Zero, negative and NaN rates must match the 1e-6 reference bit for bit over 50000 calls,
    // which shows they run at the same minimum rate.
    Lfo reference(1e-6f);
    Lfo zero(0.0f), negatif(-3.0f), nan(std::numeric_limits<float>::quiet_NaN());
    for (int k = 0; k < 50000; ++k)
    {
        const float y = reference.lfo.GestionLfo();
        ASSERT_EQ(zero.lfo.GestionLfo(), y);
        ASSERT_EQ(negatif.lfo.GestionLfo(), y);
        ASSERT_EQ(nan.lfo.GestionLfo(), y);
    }
}

TEST(CLfoSinTest, AbsurdRatesStillReturnASine)
{
    for (float v : {1e9f, 1e30f, std::numeric_limits<float>::infinity()})
    {
        Lfo l(v);
        for (int k = 0; k < 1000; ++k)
        {
            const float y = l.lfo.GestionLfo();
            ASSERT_TRUE(y >= -1.0f && y <= 1.0f) << v;
        }
    }
}

TEST(CLfoSinTest, SwingFactorIsFourToTheDepthTimesOutput)
{
    Lfo l(3.0f);
    for (int k = 0; k < 20000; ++k)
    {
        const float y = l.lfo.GestionLfo();
        ASSERT_EQ(l.lfo.SortieLfoPuissance(0.0f), 1.0f);
        for (float d : {0.3f, 1.0f})
            ASSERT_NEAR(l.lfo.SortieLfoPuissance(d) / std::pow(4.0, d * y), 1.0, 2e-4) << d << " " << y;
        // Depths outside the owners' range are held to the table's ends.
        for (float d : {-5.0f, 7.0f})
        {
            const float m = l.lfo.SortieLfoPuissance(d);
            ASSERT_TRUE(m >= 0.25f && m <= 4.0f) << d << " " << y;
        }
    }
    // Depth 1 with output 1 reads 4 and depth -1 reads 1/4; -2 and NaN both read the lower end,
    // 0.25.
    EXPECT_EQ(CLfoSin::LitPuissance(CLfoSin::ConstruitTablePuissance().data(), 1.0f), 4.0f);
    EXPECT_EQ(CLfoSin::LitPuissance(CLfoSin::ConstruitTablePuissance().data(), -1.0f), 0.25f);
    EXPECT_EQ(CLfoSin::LitPuissance(CLfoSin::ConstruitTablePuissance().data(), -2.0f), 0.25f);
    EXPECT_EQ(CLfoSin::LitPuissance(CLfoSin::ConstruitTablePuissance().data(), std::nanf("")), 0.25f);
}

TEST(CLfoSinDephasTest, RightOutputLagsByTheOffset)
{
    struct Cas
    {
        float dephasage;
        double retard;  // radians
    };
    // 1.0 is half a period; whole periods and negative offsets wrap.
    const Cas cas[] = {{0.0f, 0.0}, {0.5f, kPi / 2}, {1.0f, kPi}, {3.0f, kPi}, {-0.5f, -kPi / 2}};
    for (const Cas& c : cas)
    {
        LfoDephas l(2.0f, c.dephasage);
        for (long k = 1; k <= 44100; ++k)
        {
            l.lfo.GestionLfo();
            // At 2 Hz, call k has phase 2pi*2k/44100; the right output lags it by the offset, so
            // 0.5 lags by pi/2.
            const double phase = 2.0 * kPi * 2.0 * k / 44100.0;
            ASSERT_NEAR(l.lfo.SortieGauche(), std::sin(phase), 2e-3) << c.dephasage << " " << k;
            ASSERT_NEAR(l.lfo.SortieDroite(), std::sin(phase - c.retard), 2e-3) << c.dephasage << " " << k;
        }
    }
}

TEST(CLfoSinDephasTest, SwingFactorsFollowEachSide)
{
    // An offset of 1.0 is half a period, so the right output is the negation of the left and the
    // factors 4^y and 4^-y multiply to 1.
    LfoDephas l(7.0f, 1.0f);
    for (int k = 0; k < 10000; ++k)
    {
        l.lfo.GestionLfo();
        ASSERT_EQ(l.lfo.SortieLfoPuissanceL(0.0f), 1.0f);
        ASSERT_EQ(l.lfo.SortieLfoPuissanceR(0.0f), 1.0f);
        // Half a period apart, the two factors are reciprocal.
        ASSERT_NEAR(l.lfo.SortieLfoPuissanceL(1.0f) * l.lfo.SortieLfoPuissanceR(1.0f), 1.0, 2e-3);
    }
}
