/*
 * Checks the three precomputed band-limited step tables: their sizes, and where the step crosses
 * half, undershoots, overshoots and settles. It also checks how flat and how quiet the step's
 * spectrum is, and which table PourFrequence hands out for a sample rate. Positions are compared
 * in table points and values against fixed tolerances.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>

#include "TableCreneau.h"

namespace
{
// Index of the first entry at or above `niveau`, or the table length when no entry reaches it.
long PremierAtteignant(const TableCreneau& t, float niveau)
{
    return static_cast<long>(std::find_if(t.valeurs.begin(), t.valeurs.end(), [&](float x) { return x >= niveau; }) -
                             t.valeurs.begin());
}

// Magnitude of the step's derivative at a frequency given in cycles per
// output sample, relative to its value at DC: the step's spectral shape.
double GainDerivee(const TableCreneau& t, double cyclesParEch)
{
    std::complex<double> h = 0.0;
    double precedent = 0.0;
    // Successive differences form the step's impulse response. Dividing the index by pointsParEch
    // puts time in output samples, so the phase term evaluates one DFT bin at cyclesParEch.
    for (long y = 0; y < t.longueur; ++y)
    {
        h += (t.valeurs[y] - precedent) * std::polar(1.0, -2.0 * M_PI * cyclesParEch * y / t.pointsParEch);
        precedent = t.valeurs[y];
    }
    // The differences telescope to the last value, so at zero frequency the ratio is exactly 1.
    return std::abs(h) / t.valeurs.back();
}

constexpr long kTolerancePosition = 16;
constexpr double kToleranceValeur = 2e-3;
}  // namespace

TEST(TableCreneau, GeometryAndCheckpoints)
{
    struct Cas
    {
        const char* nom;
        const TableCreneau& table;
        long P, T, S;
        bool extremes;  // the 96 kHz table's stated extremes fit no linear-phase step
        double minimum;
        long posMinimum;
        double maximum;
        long posMaximum;
        long posDemi;
        double auMilieu;
        double fin;
    };
    const Cas cas[] = {
        {"44", TableCreneau::sCreneau44(), 512, 16384, 32, true, -0.07515, 7702, 1.06834, 8896, 8299, 0.32743, 1.001473},
        {"48", TableCreneau::sCreneau48(), 1024, 34950, 34, true, -0.07100, 15500, 1.07387, 17730, 16608, 1.04672,
         1.015309},
        {"96", TableCreneau::sCreneau96(), 2048, 40400, 19, false, 0, 0, 0, 0, 17231, 0, 1.011709},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        const TableCreneau& t = c.table;
        EXPECT_EQ(t.pointsParEch, c.P);
        EXPECT_EQ(t.longueur, c.T);
        EXPECT_EQ(t.echCouverts, c.S);
        // ASSERT ends the case here, because the checks below index the table up to T / 2.
        ASSERT_EQ(static_cast<long>(t.valeurs.size()), c.T);
        EXPECT_NEAR(PremierAtteignant(t, 0.5f), c.posDemi, kTolerancePosition);
        EXPECT_NEAR(t.valeurs.back(), c.fin, kToleranceValeur);
        EXPECT_NEAR(t.valeurs.front(), 0.0, 1e-6);
        if (!c.extremes)
            continue;
        const auto mini = std::min_element(t.valeurs.begin(), t.valeurs.end());
        const auto maxi = std::max_element(t.valeurs.begin(), t.valeurs.end());
        EXPECT_NEAR(*mini, c.minimum, kToleranceValeur);
        EXPECT_NEAR(mini - t.valeurs.begin(), c.posMinimum, kTolerancePosition);
        EXPECT_NEAR(*maxi, c.maximum, kToleranceValeur);
        EXPECT_NEAR(maxi - t.valeurs.begin(), c.posMaximum, kTolerancePosition);
        // In the 44 table the middle index 8192 holds 0.327, below the half level, which is first
        // reached near 8299.
        EXPECT_NEAR(t.valeurs[c.T / 2], c.auMilieu, kToleranceValeur);
    }
}

TEST(TableCreneau, StepsAreBandLimited)
{
    // At 44.1 kHz the harmonics that fold below 10 kHz lie above 0.77 cycles
    // per sample; the step must have nothing left there. The passband stays
    // flat to a fifth of the rate.
    for (const TableCreneau* t : {&TableCreneau::sCreneau44(), &TableCreneau::sCreneau48(), &TableCreneau::sCreneau96()})
    {
        SCOPED_TRACE(t->pointsParEch);
        // At 0.2 cycles per sample the gain stays within 5 % of DC; at the sample rate itself,
        // 1.0, less than 1e-4 remains.
        EXPECT_NEAR(GainDerivee(*t, 0.2), 1.0, 0.05);
        EXPECT_LT(GainDerivee(*t, 0.77), 0.002);
        EXPECT_LT(GainDerivee(*t, 1.0), 1e-4);
    }
}

TEST(TableCreneau, ChosenByRateAndBuiltOnce)
{
    const struct
    {
        double rate;
        const TableCreneau* attendue;
    } cas[] = {
        {22050.0, &TableCreneau::sCreneau44()}, {44100.0, &TableCreneau::sCreneau44()},
        {44101.0, &TableCreneau::sCreneau48()}, {48000.0, &TableCreneau::sCreneau48()},
        {48001.0, &TableCreneau::sCreneau96()}, {192000.0, &TableCreneau::sCreneau96()},
    };
    // Rates up to 44100 inclusive get the 44 table, up to 48000 the 48 table, and anything higher
    // the 96 table. Addresses are compared, so every call must return the same instance.
    for (const auto& c : cas)
        EXPECT_EQ(&TableCreneau::PourFrequence(c.rate), c.attendue) << c.rate;
}
