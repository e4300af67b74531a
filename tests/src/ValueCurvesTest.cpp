/*
 * Checks the curves that turn a normalized parameter into a physical value, and the integer
 * conversions used alongside them. The first test goes through each piecewise-linear table in the
 * list below. It recomputes every segment's slope and intercept from the breakpoints and checks
 * that the curve is continuous and rises on both axes. The next test checks each ParamTo function
 * at chosen inputs, including dead zones, detents, steps and inputs outside 0..1. The remaining
 * tests cover saturating truncation, the frequency shifter's ranges and the round trips through
 * the inverse curves. Every failure message names the curve and the input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "ConstantesTest.h"
#include "ConversionEntiere.h"
#include "ValueCurves.h"

namespace
{
// Pairs a printable label with a curve table, so that a failure inside the shared loop says which
// curve failed.
struct CourbeNommee
{
    const char* nom;
    const CourbeLineaire& courbe;
};

// Only the curves listed here go through the coefficient and continuity checks.
const CourbeNommee kToutesCourbes[] = {
    {"MilliSecRelease", kCourbeMilliSecRelease}, {"dBVol", kCourbedBVol},
    {"Freq", kCourbeFreq},                       {"Resonnance", kCourbeResonnance},
    {"dBGain", kCourbedBGain},                   {"Width", kCourbeWidth},
    {"MilliSecDelaiSte", kCourbeMilliSecDelaiSte}, {"FreqRing", kCourbeFreqRing},
    {"LowFreq", kCourbeLowFreq},                 {"MilliSecSuiveur", kCourbeMilliSecSuiveur},
    {"MilliSecDelai", kCourbeMilliSecDelai},     {"LowFreqChor", kCourbeLowFreqChor},
    {"MilliSecDelaiChor", kCourbeMilliSecDelaiChor}, {"Niveau", kCourbeNiveau},
    {"FineTune", kCourbeFineTune},               {"FineTuneLfo", kCourbeFineTuneLfo},
};
} // namespace

// The coefficients are typed in as decimals; recomputing them from the
// breakpoints in single precision must give the very same floats, which
// catches a typo in either list.
TEST(ValueCurves, SegmentCoefficientsEqualThoseRecomputedFromTheBreakpoints)
{
    for (const CourbeNommee& c : kToutesCourbes)
    {
        const CourbeLineaire& k = c.courbe;
        // Every curve must begin at abscissa 0.
        EXPECT_EQ(k.x[0], 0.0f) << c.nom;
        for (int s = 0; s < k.nbrSegments; ++s)
        {
            // The slope is Δy/Δx and the intercept is y[s] − a·x[s]. For example, a segment from
            // (0, 0) to (0.5, 1) gives a = 2 and b = 0. EXPECT_EQ compares exact floats, so each
            // stored decimal must round to the float this single-precision computation produces.
            const float a = (k.y[s + 1] - k.y[s]) / (k.x[s + 1] - k.x[s]);
            const float b = k.y[s] - a * k.x[s];
            EXPECT_EQ(k.a[s], a) << c.nom << " segment " << s;
            EXPECT_EQ(k.b[s], b) << c.nom << " segment " << s;
            // Both coordinates strictly increase, so each segment has a positive slope and each
            // curve rises throughout.
            EXPECT_GT(k.x[s + 1], k.x[s]) << c.nom;
            EXPECT_GT(k.y[s + 1], k.y[s]) << c.nom;
        }
        // Continuous: every breakpoint, evaluated on the segment above it,
        // lands on its ordinate.
        for (int s = 0; s <= k.nbrSegments; ++s)
            EXPECT_NEAR(EvalueCourbe(k, k.x[s]), k.y[s], 4e-6 * std::fabs(k.y[s]) + 1e-7) << c.nom << " point " << s;
    }
}

// One expected value: the function, its input, the expected output and the tolerance that selects
// the comparison.
struct CasCourbe
{
    const char* nom;
    float (*courbe)(float);
    float x;
    float attendu;
    float tolerance; // 0: exact
};

// ParamToNote returns an integer, as the int64 limits in a later test show. This wrapper gives it
// the float(float) shape the table needs; the tested results 0 to 254 are exact in float.
float Note(float x) { return static_cast<float>(ParamToNote(x)); }

TEST(ValueCurves, ValuesAtBreakpointsDeadZonesAndDetents)
{
    // The largest float below 0.5. Together with the 0.5 row it shows SyncLfo jumping from 1 to 2
    // exactly at 0.5.
    const float justeSousMoitie = std::nextafter(0.5f, 0.0f);
    // Several rows go past the range: Note at 2.0 gives 254 and Freq at 1.1 is extrapolated, so
    // neither is clamped. For SyncLfo the rows step by one per sixteenth, with 6/16 giving −2 and
    // 7/16 giving 1. Its ends pin to −8 at −1 and to 9 from 15/16 up to 1. Tolerances grow with
    // the size of the expected value, as with 1e-2 for 2743 ms.
    const CasCourbe cas[] = {
        {"MilliSec", ParamToMilliSec, 0.0f, 0.0f, 0},
        {"MilliSec", ParamToMilliSec, 0.25f, 13.0f, 1e-3f},
        {"MilliSec", ParamToMilliSec, 0.5f, 195.0f, 1e-3f},
        {"MilliSec", ParamToMilliSec, 0.75f, 2743.0f, 1e-2f},
        {"MilliSec", ParamToMilliSec, 1.0f, 38415.0f, 0},
        {"MilliSecRelease", ParamToMilliSecRelease, 0.0f, 2.0f, 0},
        {"MilliSecRelease", ParamToMilliSecRelease, 0.05f, 30.0f, 1e-4f}, // on a breakpoint: segment above
        {"MilliSecRelease", ParamToMilliSecRelease, 0.5f, 3120.0f, 1e-3f},
        {"MilliSecRelease", ParamToMilliSecRelease, 1.0f, 70000.0f, 0.01f},
        {"dBVol", ParamTodBVol, 0.0f, -100.0f, 0},
        {"dBVol", ParamTodBVol, 0.5f, -12.0f, 1e-5f},
        {"dBVol", ParamTodBVol, 1.0f, 12.0f, 0},
        {"dBVol", ParamTodBVol, -0.1f, -140.0f, 1e-4f}, // not clamped
        {"Freq", ParamToFreq, 0.0f, 20.0f, 0},
        {"Freq", ParamToFreq, 0.3f, 1000.0f, 1e-3f},
        {"Freq", ParamToFreq, 1.0f, 22045.0f, 1e-2f},
        {"Freq", ParamToFreq, 1.1f, 25051.43f, 0.01f},
        {"Resonnance", ParamToResonnance, 0.8f, 19.8f, 1e-5f},
        {"Resonnance", ParamToResonnance, 1.0f, 20.0f, 1e-5f},
        {"dBGain", ParamTodBGain, 0.0f, -60.0f, 0},
        {"dBGain", ParamTodBGain, 0.5f, 0.0f, 0},
        {"dBGain", ParamTodBGain, 1.0f, 24.0f, 1e-5f},
        {"Width", ParamToWidth, 1.0f, 0.5f, 1e-7f},
        {"Niveau", ParamToNiveau, 0.5f, 0.0f, 0},
        {"Niveau", ParamToNiveau, 0.5f + 0.0449f, 0.0f, 0}, // dead zone either side
        {"Niveau", ParamToNiveau, 0.5f - 0.0449f, 0.0f, 0},
        {"Niveau", ParamToNiveau, 0.55f, 0.0001f, 2e-8f},
        {"Niveau", ParamToNiveau, 0.45f, -0.0001f, 2e-8f},
        {"Niveau", ParamToNiveau, 1.0f, 0.99999976f, 0},
        {"Niveau", ParamToNiveau, 0.0f, -0.99999976f, 0},
        {"FineTune", ParamToFineTune, 0.5f, 1.0f, 0},
        {"FineTune", ParamToFineTune, 1.0f, 1.0594631f, 0},
        {"FineTune", ParamToFineTune, 0.0f, 0.9405369f, 0}, // linear mirror, not a semitone down
        {"FineTuneLfo", ParamToFineTuneLfo, 0.5f, 1.0f, 0},
        {"FineTuneLfo", ParamToFineTuneLfo, 1.0f, 32.0f, 1e-5f},
        {"FineTuneLfo", ParamToFineTuneLfo, 0.0f, 1.0f / 32.0f, 1e-8f},
        {"FineTuneLfo", ParamToFineTuneLfo, 0.4f, 1.0f / 1.5f, 1e-6f},
        {"Note", Note, 0.0f, 0.0f, 0},
        {"Note", Note, 0.5f, 64.0f, 0},
        {"Note", Note, 1.0f, 127.0f, 0},
        {"Note", Note, 2.0f, 254.0f, 0},
        {"Note", Note, kNaN, 0.0f, 0},
        {"PenteFreq", ParamToPenteFreq, 0.0f, 0.0f, 0},
        {"PenteFreq", ParamToPenteFreq, 0.1f, 0.5f, 0}, // detent at 0.125
        {"PenteFreq", ParamToPenteFreq, 0.2f, 1.0f, 0},
        {"PenteFreq", ParamToPenteFreq, 0.35f, 1.4f, 1e-6f},
        {"PenteFreq", ParamToPenteFreq, 0.54f, 2.0f, 0},
        {"PenteFreq", ParamToPenteFreq, 0.9f, 3.6f, 1e-6f},
        {"PenteFreq", ParamToPenteFreq, 1.0f, 4.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 0.0f, -8.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 6.0f / 16.0f, -2.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 7.0f / 16.0f, 1.0f, 0},
        {"SyncLfo", ParamToSyncLfo, justeSousMoitie, 1.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 0.5f, 2.0f, 0},
        {"SyncLfo", ParamToSyncLfo, std::nextafter(15.0f / 16.0f, 0.0f), 8.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 15.0f / 16.0f, 9.0f, 0},
        {"SyncLfo", ParamToSyncLfo, 1.0f, 9.0f, 0},
        {"SyncLfo", ParamToSyncLfo, -1.0f, -8.0f, 0},
        {"FreqRing", ParamToFreqRing, 0.0f, 0.01f, 0},
        {"FreqRing", ParamToFreqRing, 1.0f, 5000.0f, 1e-3f},
        {"LowFreq", ParamToLowFreq, 0.0f, 0.00625f, 0},
        {"LowFreq", ParamToLowFreq, 0.5f, 6.428572f, 1e-6f},
        {"LowFreq", ParamToLowFreq, 1.0f, 20.0f, 1e-5f},
        {"MilliSecSuiveur", ParamToMilliSecSuiveur, 0.5f, 42.0f, 1e-5f},
        {"MilliSecSuiveur", ParamToMilliSecSuiveur, 1.0f, 300.0f, 1e-4f},
        {"MilliSecDelai", ParamToMilliSecDelai, 0.5f, 800.0f, 0},
        {"MilliSecDelai", ParamToMilliSecDelai, 1.0f, 3000.0f, 1e-3f},
        {"MilliSecDelaiSte", ParamToMilliSecDelaiSte, 0.5f, 500.0f, 0},
        {"MilliSecDelaiSte", ParamToMilliSecDelaiSte, 1.0f, 5000.0f, 1e-3f},
        {"LowFreqChor", ParamToLowFreqChor, 0.0f, 0.0000001f, 0}, // never a standing LFO
        {"LowFreqChor", ParamToLowFreqChor, 1.0f, 15.0f, 1e-5f},
        {"MilliSecDelaiChor", ParamToMilliSecDelaiChor, 1.0f, 30.0f, 1e-5f},
        {"Resonnateur", ParamToResonnateur, 0.0f, 1.414f, 0},
        {"Resonnateur", ParamToResonnateur, 0.1f, 10.0f, 2e-6f},
        {"Resonnateur", ParamToResonnateur, 0.5f, 30.0f, 4e-6f},
        {"Resonnateur", ParamToResonnateur, 0.7f, 80.0f, 1e-5f},
        {"Resonnateur", ParamToResonnateur, 1.0f, 150.0f, 2e-5f},
        {"Resonnateur", ParamToResonnateur, -0.1f, -7.172f, 1e-5f},
        {"RapportFM", ParamToRapportFM, 0.37f, 0.37f, 0},
    };
    for (const CasCourbe& c : cas)
    {
        const float y = c.courbe(c.x);
        // A zero tolerance picks a bit-exact EXPECT_EQ; any other value picks an absolute
        // EXPECT_NEAR.
        if (c.tolerance == 0)
            EXPECT_EQ(y, c.attendu) << c.nom << "(" << c.x << ")";
        else
            EXPECT_NEAR(y, c.attendu, c.tolerance) << c.nom << "(" << c.x << ")";
    }
    // Checked outside the table because NaN never compares equal. Resonnateur passes NaN through,
    // while Note maps NaN to 0.
    EXPECT_TRUE(std::isnan(ParamToResonnateur(kNaN)));
}

// Whole numbers out of a value that a host or a damaged chunk can make
// anything: in range they truncate like the cast, beyond they pin to the
// limits, NaN gives 0; none of it is undefined behaviour.
TEST(ValueCurves, FloatToIntegerConversionsSaturate)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Far beyond the int64 range, ParamToNote pins to the limits instead of overflowing.
    EXPECT_EQ(ParamToNote(1e30f), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(ParamToNote(-1e30f), std::numeric_limits<int64_t>::min());
    struct Cas
    {
        double v;
        int32_t attendu32;
        int64_t attendu64;
    };
    // Truncation is toward zero: −0.9 gives 0 and 254.5 gives 254. ±3e9 overflows int32 and pins
    // there, but int64 holds it. 9.3e18 is above INT64_MAX (about 9.22e18), so it pins as well.
    const Cas cas[] = {
        {0.0, 0, 0},
        {-0.9, 0, 0},
        {254.5, 254, 254},
        {-2147483648.9, INT32_MIN, -2147483648LL},
        {2147483647.9, INT32_MAX, 2147483647LL},
        {3e9, INT32_MAX, 3000000000LL},
        {-3e9, INT32_MIN, -3000000000LL},
        {inf, INT32_MAX, INT64_MAX},
        {-inf, INT32_MIN, INT64_MIN},
        {9.3e18, INT32_MAX, INT64_MAX},
        {std::nan(""), 0, 0},
    };
    for (const Cas& c : cas)
    {
        EXPECT_EQ(TronqueSature32(c.v), c.attendu32) << c.v;
        EXPECT_EQ(TronqueSature64(c.v), c.attendu64) << c.v;
    }
}

TEST(ValueCurves, FrequencyShifterRanges)
{
    // Range 1 is geometric from 2 to 1024. Its midpoint 2·√512 ≈ 45.25 equals √(2·1024), the
    // geometric mean of the ends.
    EXPECT_EQ(ParamToFreqbod(0.0f, 1), 2.0f);
    EXPECT_EQ(ParamToFreqbod(1.0f, 1), 1024.0f);
    EXPECT_NEAR(ParamToFreqbod(0.5f, 1), 2.0f * std::sqrt(512.0f), 1e-3f);
    const float echelle[] = {10.0f, 100.0f, 1000.0f, 10000.0f};
    // Ranges 2 to 5 are symmetric around 0 and span echelle[r − 2]. For example, r = 3 gives −50
    // at 0, 0 at 0.5 and +50 at 1.
    for (int64_t r = 2; r <= 5; ++r)
    {
        EXPECT_EQ(ParamToFreqbod(0.5f, r), 0.0f) << r;
        EXPECT_FLOAT_EQ(ParamToFreqbod(1.0f, r), 0.5f * echelle[r - 2]) << r;
        EXPECT_FLOAT_EQ(ParamToFreqbod(0.0f, r), -0.5f * echelle[r - 2]) << r;
    }
    // No caller passes another range; it is clamped rather than read past the table.
    EXPECT_EQ(ParamToFreqbod(1.0f, 9), ParamToFreqbod(1.0f, 5));
    // A range below 1 is clamped to 1, just as one above 5 is clamped to 5.
    EXPECT_EQ(ParamToFreqbod(1.0f, -3), ParamToFreqbod(1.0f, 1));
}

TEST(ValueCurves, InversesRoundTripAndExtendBeyondTheRange)
{
    // Each of the 1001 steps i/1000 goes through a curve and back, and must return within a few
    // float ulps.
    for (int i = 0; i <= 1000; ++i)
    {
        const float x = static_cast<float>(i) / 1000.0f;
        EXPECT_NEAR(FreqToParam(ParamToFreq(x)), x, 2e-6f) << x;
        EXPECT_NEAR(dBGainToParam(ParamTodBGain(x)), x, 2e-6f) << x;
        EXPECT_NEAR(ResonnanceToParam(ParamToResonnance(x)), x, 4e-6f) << x;
    }
    // Inner ordinates pick the segment above them, like the forward curves.
    EXPECT_NEAR(FreqToParam(1000.0f), 0.3f, 1e-7f);
    // 0 dB is the ordinate at x = 0.5, as the dBGain row in the value table shows.
    EXPECT_NEAR(dBGainToParam(0.0f), 0.5f, 1e-7f);
    EXPECT_NEAR(ResonnanceToParam(18.0f), 0.5f, 1e-6f);
    // Not clamped: the formant read-back may go outside 0..1.
    EXPECT_NEAR(FreqToParam(ParamToFreq(1.1f)), 1.1f, 1e-6f);
    // −80 dB lies below −60, the value at 0, so the inverse extrapolates to a negative parameter.
    EXPECT_LT(dBGainToParam(-80.0f), 0.0f);
    EXPECT_GT(ResonnanceToParam(25.0f), 1.0f);
}
