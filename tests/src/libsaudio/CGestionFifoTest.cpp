#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AllocationCounter.h"
#include "CGestionFifo.h"

namespace
{
// At 1000 Hz one millisecond is one sample, so delays read as sample counts.
constexpr float kFeMilliseconde = 1000.0f;
// The longest delay of the fixture's line: at kFeMilliseconde its capacity is this and
// the three samples a read takes, 960.
constexpr float kDelaiMaxMs = 957.0f;

ParamGestionFifo Mode(long mode)
{
    ParamGestionFifo p;
    p.modeLecture = mode;
    return p;
}

class CGestionFifoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ligne.Init(kFeMilliseconde, kDelaiMaxMs);
        ligne.Engage();
    }
    void TearDown() override { ligne.Fin(); }

    // Writes 0, 1, 2, ... so that a read returns how far back it looked.
    void EcritRampe(long n)
    {
        for (long k = 0; k < n; ++k)
            ligne.EntreeFifo(static_cast<float>(k));
    }

    CGestionFifo ligne;
};
}  // namespace

TEST_F(CGestionFifoTest, EveryModeReadsSilenceUntilWritten)
{
    for (long mode : {1, 2, 3, 4, 5})
    {
        const ParamGestionFifo p = Mode(mode);
        ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
        for (float d : {0.0f, 0.5f, 3.7f, 900.0f})
            EXPECT_EQ(ligne.SortieFifo(d), 0.0f) << "mode " << mode << " delay " << d;
    }
}

TEST_F(CGestionFifoTest, ReadModesBetweenSamples)
{
    // Newest sample 99; the sample k places before it holds 99 - k.
    struct Cas
    {
        long mode;
        float delai;
        float attendu;
    };
    const Cas cas[] = {
        {1, 1.5f, 97.5f},   // linear: mean of the samples 1 and 2 places back
        {3, 1.5f, 97.5f},   // FIR reads linearly too
        {0, 1.5f, 97.5f},   // unknown modes read linearly
        {7, 0.25f, 98.75f},
        {5, 1.7f, 98.0f},   // nearest older sample
        {4, 0.0f, 98.5f},   // spline: half a sample of smoothing delay
        {4, 1.25f, 97.25f},
        {4, 2.5f, 96.0f},
    };
    EcritRampe(100);
    for (const Cas& c : cas)
    {
        const ParamGestionFifo p = Mode(c.mode);
        ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
        EXPECT_FLOAT_EQ(ligne.SortieFifo(c.delai), c.attendu) << "mode " << c.mode << " delay " << c.delai;
    }
    EXPECT_FLOAT_EQ(ligne.SortieFifoFIR(1.5f), 97.5f);
}

TEST_F(CGestionFifoTest, AllPassReadCarriesItsOutputForward)
{
    const ParamGestionFifo p = Mode(CGestionFifo::kModePasseTout);
    ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
    EcritRampe(100);
    // y = (1 - f)(s0 - previous y) + s1, from a state of 0.
    EXPECT_FLOAT_EQ(ligne.SortieFifo(1.25f), 0.75f * 98.0f + 97.0f);
    ligne.EntreeFifo(100.0f);
    EXPECT_FLOAT_EQ(ligne.SortieFifo(1.25f), 0.75f * (99.0f - 170.5f) + 98.0f);
}

TEST_F(CGestionFifoTest, ConstantInputReadsOneOnceFilled)
{
    // The all-pass read converges only between samples: at a whole-sample
    // delay its coefficient is 1 and it alternates about the input for ever.
    for (long mode : {1, 2, 4, 5, 0})
    {
        const ParamGestionFifo p = Mode(mode);
        ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
        float y = 0.0f;
        for (int k = 0; k < 1000; ++k)
        {
            ligne.EntreeFifo(1.0f);
            y = ligne.SortieFifo(123.4f);
        }
        EXPECT_NEAR(y, 1.0f, 1e-6f) << "mode " << mode;
    }
}

TEST_F(CGestionFifoTest, ReInitSilencesAtOnceWithoutMovingPositions)
{
    EcritRampe(500);
    ligne.ReInitFifo();
    const ParamGestionFifo p = Mode(CGestionFifo::kModeTronc);
    ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
    for (float d : {0.0f, 1.0f, 400.0f})
        EXPECT_EQ(ligne.SortieFifo(d), 0.0f);
    ligne.EntreeFifo(5.0f);
    EXPECT_EQ(ligne.SortieFifo(0.0f), 5.0f);
    EXPECT_EQ(ligne.SortieFifo(1.0f), 0.0f);
    // A restart of a silent line may skip its clearing; one written since
    // the last restart must still be cleared.
    ligne.ReInitFifo();
    ligne.ReInitFifo();
    EXPECT_EQ(ligne.SortieFifo(1.0f), 0.0f);
    ligne.EntreeFifo(7.0f);
    ligne.ReInitFifo();
    EXPECT_EQ(ligne.SortieFifo(0.0f), 0.0f);
}

TEST_F(CGestionFifoTest, ReadsStayInsideTheLineWhateverTheDelay)
{
    ASSERT_EQ(ligne.Capacite(), 960);
    const ParamGestionFifo p = Mode(CGestionFifo::kModeTronc);
    ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
    EcritRampe(5000);  // several trips round the doubled buffer
    for (long k : {0L, 1L, 500L, 957L})
        EXPECT_EQ(ligne.SortieFifo(static_cast<float>(k)), 4999.0f - k) << k;
    // Beyond the capacity the read holds at C - 3, the oldest position whose
    // three samples are still in the line; negative and NaN read the newest.
    EXPECT_EQ(ligne.SortieFifo(5000.0f), 4999.0f - 957.0f);
    EXPECT_EQ(ligne.SortieFifo(std::numeric_limits<float>::infinity()), 4999.0f - 957.0f);
    EXPECT_EQ(ligne.SortieFifo(-3.0f), 4999.0f);
    EXPECT_EQ(ligne.SortieFifo(std::numeric_limits<float>::quiet_NaN()), 4999.0f);
    for (long mode : {1, 2, 4})
    {
        const ParamGestionFifo q = Mode(mode);
        ligne.Parametrage(&q, CGestionFifo::kCodeModeLecture);
        EXPECT_TRUE(std::isfinite(ligne.SortieFifo(1e9f)));
    }
}

TEST_F(CGestionFifoTest, InterpolatedReadsTakeTheRightSamplesAcrossTheWrap)
{
    // Ramp r, r-1, ... after several trips round the ring: a read at i + 0.5
    // samples gives r - i - 0.5 (linear) and r - i - 1 (spline, whose three
    // samples weigh 1/8, 3/4, 1/8), wherever the wrap falls among them.
    EcritRampe(5000);
    const float r = 4999.0f;
    for (long i = 0; i + 0.5f < kDelaiMaxMs; ++i)
    {
        const float d = static_cast<float>(i) + 0.5f;
        EXPECT_FLOAT_EQ(ligne.SortieFifoLineaire(d), r - d) << i;
        EXPECT_FLOAT_EQ(ligne.SortieFifoSpline(d), r - static_cast<float>(i) - 1.0f) << i;
    }
}

TEST_F(CGestionFifoTest, OnlyCodeTwoChangesTheMode)
{
    EXPECT_EQ(ligne.ModeLecture(), CGestionFifo::kModeSpline);
    const ParamGestionFifo p = Mode(CGestionFifo::kModeTronc);
    ligne.Parametrage(&p, 3);
    EXPECT_EQ(ligne.ModeLecture(), CGestionFifo::kModeSpline);
    ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
    EXPECT_EQ(ligne.ModeLecture(), CGestionFifo::kModeTronc);
}

TEST_F(CGestionFifoTest, CapacityFollowsTheRateUpToTheReserve)
{
    // The reserve holds the longest delay at the highest rate; above it
    // reads beyond the reserve hold at its end, as every read past the
    // capacity.
    struct Cas
    {
        float frequence;
        long capacite;
    };
    const long reserve = static_cast<long>(kDelaiMaxMs) * static_cast<long>(CGestionFifo::kFrequenceEchMax) / 1000 + 3;
    const Cas cas[] = {
        {2000.0f, 2 * 957 + 3},
        {96000.0f, 96 * 957 + 3},
        {CGestionFifo::kFrequenceEchMax, reserve},
        {44100.0f, 42204 + 3},  // 957 x 44.1 = 42203.7, rounded up
        {2.0f * CGestionFifo::kFrequenceEchMax, reserve},
        {192000.0f, 192 * 957 + 3},
        {kFeMilliseconde, 960},
    };
    const ParamGestionFifo p = Mode(CGestionFifo::kModeTronc);
    ligne.Parametrage(&p, CGestionFifo::kCodeModeLecture);
    for (const Cas& c : cas)
    {
        EcritRampe(100);
        ligne.ChgtFreq(c.frequence);
        EXPECT_EQ(ligne.Capacite(), c.capacite) << c.frequence;
        EXPECT_EQ(ligne.SortieFifo(0.0f), 0.0f) << "a new capacity starts silent";
        EcritRampe(c.capacite + 7);
        EXPECT_EQ(ligne.SortieFifo(1e9f), 9.0f) << c.frequence << ": held at C - 3";
    }
    // The same rate again keeps what the line holds.
    ligne.ChgtFreq(kFeMilliseconde);
    EXPECT_EQ(ligne.SortieFifo(0.0f), 959.0f + 7.0f);
}

TEST_F(CGestionFifoTest, WritesAndReadsAllocateNothingAndFinIsSafeTwice)
{
    dsptest::CompteurAllocations compteur;
    EcritRampe(3000);
    float s = 0.0f;
    for (int k = 0; k < 100; ++k)
        s += ligne.SortieFifo(static_cast<float>(k));
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_GT(s, 0.0f);
    ligne.Fin();
    ligne.Fin();
    ligne.Engage();
    ligne.EntreeFifo(2.0f);
    EXPECT_EQ(ligne.SortieFifoTronc(0.0f), 2.0f);
}
