#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "CWaveShape.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"

namespace
{
// Magnitude of the 66-tap response at a frequency given as a fraction of the
// doubled rate.
double ReponseFiltre(double f)
{
    double re = 0.0, im = 0.0;
    for (long n = 0; n < kNbrCoefficients; ++n)
    {
        re += sCoefficients[n] * std::cos(2.0 * kPi * f * n);
        im -= sCoefficients[n] * std::sin(2.0 * kPi * f * n);
    }
    return std::hypot(re, im);
}

std::vector<float> Traite(CWaveShape& ws, std::vector<float> x, long canal)
{
    ws.Traitement(x.data(), static_cast<long>(x.size()), canal);
    return x;
}

class CWaveShapeTest : public ::testing::Test
{
protected:
    void SetUp() override { ws.Init(kFe); }
    void TearDown() override { ws.Fin(); }
    CWaveShape ws;
};
}  // namespace

// The table is checked through its design figures, which catches a mistyped
// or misplaced tap.
TEST(CoefficientsSurEchantillonnage, MeetTheirDesignFigures)
{
    double somme = 0.0, pairs = 0.0, impairs = 0.0;
    for (long n = 0; n < kNbrCoefficients; ++n)
    {
        EXPECT_EQ(sCoefficients[n], sCoefficients[kNbrCoefficients - 1 - n]) << n;
        EXPECT_NE(sCoefficients[n], 0.0) << n;
        somme += sCoefficients[n];
        (n % 2 == 0 ? pairs : impairs) += sCoefficients[n];
    }
    EXPECT_NEAR(somme, 1.0063234527635552, 1e-13);
    EXPECT_NEAR(pairs, 0.5031617263817776, 1e-13);
    EXPECT_NEAR(impairs, 0.5031617263817776, 1e-13);

    // The equiripple band holds 1 +/- 0.0063 up to 0.1985 of the doubled
    // rate; the last stretch to 0.2 rolls off to 0.9867 (-0.12 dB).
    double ondulation = 0.0, rejection = 0.0;
    for (double f = 0.0; f <= 0.1985; f += 0.0005)
        ondulation = std::max(ondulation, std::abs(ReponseFiltre(f) - 1.0));
    for (double f = 0.25; f <= 0.5; f += 0.0005)
        rejection = std::max(rejection, ReponseFiltre(f));
    EXPECT_LT(ondulation, 0.0064);
    EXPECT_NEAR(ReponseFiltre(0.2), 0.9867, 1e-4);
    EXPECT_LT(rejection, 1.15e-4);
}

// The table-driven curve against the plain arctangent, including the stretch
// just below 10 that reads the extra atan(10) entry.
TEST_F(CWaveShapeTest, CurveFollowsArctangentAndSaturatesAtTenth)
{
    const float* table = CWaveShape::TableDistortion();
    EXPECT_NEAR(table[0], -1.4711277, 2e-7);
    EXPECT_NEAR(table[16383], 1.4711156, 2e-7);
    EXPECT_FLOAT_EQ(table[16384], static_cast<float>(std::atan(10.0)));

    double pire = 0.0;
    for (double v = -9.9999; v < 10.0; v += 0.000731)
    {
        float y = static_cast<float>(v);
        ws.WaveShape(&y);
        pire = std::max(pire, std::abs(y - std::atan(static_cast<double>(static_cast<float>(v)))));
    }
    for (float v = 9.9985f; v < 10.0f; v = std::nextafter(v, 11.0f))
    {
        float y = v;
        ws.WaveShape(&y);
        pire = std::max(pire, std::abs(y - std::atan(static_cast<double>(v))));
    }
    // Interpolation between grid points adds 1.2e-7 at most; the rest is the
    // single-precision index v * 819.2 + 8192, whose rounding near 8192
    // moves the reading point by up to 6e-7 in v.
    EXPECT_LT(pire, 1e-6);

    struct Cas
    {
        float entree;
        float attendu;
    };
    const Cas limites[] = {
        {10.0f, table[16383]},  {1e30f, table[16383]},  {INFINITY, table[16383]},
        {-10.0f, table[0]},     {-1e30f, table[0]},     {-INFINITY, table[0]},
        {NAN, table[0]},  // a broken input reads entry 0 rather than an index
    };
    for (const Cas& c : limites)
    {
        float y = c.entree;
        ws.WaveShape(&y);
        EXPECT_EQ(y, c.attendu) << c.entree;
    }
}

TEST_F(CWaveShapeTest, ConstantInputsSettleAtCurveTimesFilterGain)
{
    struct Cas
    {
        float entree;
        double attendu;
        double tolerance;
    };
    // The small-signal gain is what the taps give: the interpolator applies
    // 2 x 0.50357 per branch (h[0] and h[65] never enter) and the decimator
    // 1.00632, so 1.0135 rather than the square of the DC gain (1.0127).
    const Cas cas[] = {
        {0.0f, 0.0, 0.0},
        {100.0f, 1.4711156 * 1.0063234527635552, 2e-6},
        {-100.0f, -1.4711277 * 1.0063234527635552, 2e-6},
        {0.001f, 0.001 * 1.0135, 0.001 * 3e-4},
        {-0.001f, -0.001 * 1.0135, 0.001 * 3e-4},
    };
    long canal = 0;
    for (const Cas& c : cas)
    {
        const std::vector<float> y = Traite(ws, std::vector<float>(200, c.entree), canal++);
        for (long i = 100; i < 200; ++i)
            ASSERT_NEAR(y[i], c.attendu, c.tolerance) << c.entree << " sample " << i;
    }
}

// The chain written plainly: interpolation from the 32 previous inputs,
// curve by std::atan with its clamps, 66-tap decimation, all in double.
TEST_F(CWaveShapeTest, MatchesPlainReferenceOfTheChain)
{
    const std::vector<float> x = dsptest::Sinus(2500.0, kFe, 600, 4.0);
    const std::vector<float> y = Traite(ws, x, 12);

    const float haute = CWaveShape::TableDistortion()[16383];
    const float basse = CWaveShape::TableDistortion()[0];
    auto courbe = [&](double v) { return v >= 10.0 ? haute : v < -10.0 ? basse : std::atan(v); };
    std::vector<double> entrees, doubles;
    double pire = 0.0;
    for (size_t m = 0; m < x.size(); ++m)
    {
        auto passe = [&](long k) { return m >= static_cast<size_t>(k) ? entrees[m - k] : 0.0; };
        entrees.push_back(x[m]);
        double y0 = 0.0, y1 = 0.0;
        for (long k = 1; k <= 32; ++k)
        {
            y0 += sCoefficients[2 * k - 1] * passe(k);
            y1 += sCoefficients[2 * k] * passe(k);
        }
        doubles.push_back(courbe(2.0 * y0));
        doubles.push_back(courbe(2.0 * y1));
        double z = 0.0;
        for (long t = 0; t < kNbrCoefficients && static_cast<size_t>(t) < doubles.size(); ++t)
            z += sCoefficients[t] * doubles[doubles.size() - 1 - t];
        pire = std::max(pire, std::abs(z - y[m]));
    }
    // The table lookup with its single-precision index, and the float
    // rounding of every stage, account for 3.3e-7.
    EXPECT_LT(pire, 1e-6);
}

TEST_F(CWaveShapeTest, ImpulseResponseIsSymmetricAboutThirtyTwoAndAHalf)
{
    std::vector<float> x(100, 0.0f);
    x[0] = 0.001f;  // small enough for the curve to be a straight line
    const std::vector<float> y = Traite(ws, x, 7);
    long pic = 0;
    for (long i = 0; i < 100; ++i)
        if (std::abs(y[i]) > std::abs(y[pic]))
            pic = i;
    EXPECT_TRUE(pic == 32 || pic == 33) << pic;
    for (long j = 0; j <= 32; ++j)
        EXPECT_NEAR(y[32 - j], y[33 + j], 1e-9) << j;
    for (long i = 66; i < 100; ++i)
        EXPECT_EQ(y[i], 0.0f) << i;
}

// Each channel keeps its own history, and ReInit returns only its own channel
// to silence: afterwards it produces what a fresh channel does.
TEST_F(CWaveShapeTest, ChannelsAreIsolatedAndReInitClearsOnlyItsOwn)
{
    const std::vector<float> a = dsptest::Sinus(440.0, kFe, 300, 3.0);
    const std::vector<float> b = dsptest::Sinus(1234.0, kFe, 300, 0.7);

    CWaveShape seul;
    seul.Init(kFe);
    const std::vector<float> attendu4 = Traite(seul, a, 4);

    std::vector<float> sortie4;
    for (long bloc = 0; bloc < 300; bloc += 50)
    {
        Traite(ws, std::vector<float>(b.begin() + bloc, b.begin() + bloc + 50), 5);
        const std::vector<float> y = Traite(ws, std::vector<float>(a.begin() + bloc, a.begin() + bloc + 50), 4);
        sortie4.insert(sortie4.end(), y.begin(), y.end());
    }
    EXPECT_EQ(sortie4, attendu4);

    ws.ReInit(5);
    EXPECT_EQ(Traite(ws, a, 5), attendu4);
    // Channel 4 still remembers its last input: its next output is not silence.
    EXPECT_NE(Traite(ws, std::vector<float>(1, 0.0f), 4)[0], 0.0f);
    seul.Fin();
}

// The point of oversampling: a hard-driven 5 kHz tone produces harmonics up
// to far above Nyquist; at 2x most of them are filtered before they fold.
TEST_F(CWaveShapeTest, OversamplingKeepsAliasesBelowPlainArctangent)
{
    const long n = 8192 + 200;
    const std::vector<float> x = dsptest::Sinus(5000.0, kFe, n, 5.0);
    std::vector<float> sature = Traite(ws, x, 0);
    sature.erase(sature.begin(), sature.begin() + 200);
    std::vector<float> direct(x.begin() + 200, x.end());
    for (float& v : direct)
        v = std::atan(v);

    auto horsHarmoniques = [](const std::vector<float>& s) {
        const double total = dsptest::EnergieBande(s, kFe, 20.0, 22050.0);
        const double harmoniques = dsptest::EnergieBande(s, kFe, 4800.0, 5200.0) +
                                   dsptest::EnergieBande(s, kFe, 14800.0, 15200.0);
        return (total - harmoniques) / total;
    };
    const double alias2x = horsHarmoniques(sature);
    const double alias1x = horsHarmoniques(direct);
    RecordProperty("alias_db_2x", std::to_string(dsptest::VersDb(std::sqrt(alias2x))));
    RecordProperty("alias_db_1x", std::to_string(dsptest::VersDb(std::sqrt(alias1x))));
    EXPECT_LT(alias2x, alias1x * 0.1) << "2x " << dsptest::VersDb(std::sqrt(alias2x)) << " dB, 1x "
                                      << dsptest::VersDb(std::sqrt(alias1x)) << " dB";
}

TEST_F(CWaveShapeTest, UnknownChannelIsIgnoredAndProcessingAllocatesNothing)
{
    std::vector<float> x = dsptest::Sinus(100.0, kFe, 44, 2.0);
    const std::vector<float> avant = x;
    dsptest::CompteurAllocations compteur;
    ws.Traitement(x.data(), 44, -1);
    ws.Traitement(x.data(), 44, 32);
    ws.ReInit(99);
    EXPECT_EQ(ws.TraitementUnEch(0.5f, 40), 0.5f);
    EXPECT_EQ(x, avant);
    for (long canal = 0; canal < 32; ++canal)
        ws.Traitement(x.data(), 44, canal);
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_NE(x, avant);

    // After Fin the histories are gone; processing must not touch them.
    ws.Fin();
    ws.Traitement(x.data(), 44, 0);
    ws.Fin();
}

// The shared table lives for the whole process: destroying every shaper does
// not free it, shapers initialised at the same time on two threads share one
// table, and a shaper created afterwards computes exactly what the first did.
TEST(CWaveShapeTable, SurvivesEveryShaperAndIsSharedAcrossThreads)
{
    const std::vector<float> x = dsptest::Sinus(300.0, kFe, 200, 12.0);
    std::vector<float> premier;
    {
        auto a = std::make_unique<CWaveShape>();
        a->Init(kFe);
        premier = Traite(*a, x, 0);
    }

    const float* tables[2] = {};
    std::vector<float> sorties[2];
    std::thread t0([&] {
        CWaveShape s;
        s.Init(kFe);
        tables[0] = CWaveShape::TableDistortion();
        sorties[0] = Traite(s, x, 0);
    });
    std::thread t1([&] {
        CWaveShape s;
        s.Init(48000);
        tables[1] = CWaveShape::TableDistortion();
        sorties[1] = Traite(s, x, 31);
    });
    t0.join();
    t1.join();
    EXPECT_EQ(tables[0], tables[1]);
    EXPECT_EQ(sorties[0], premier);
    EXPECT_EQ(sorties[1], premier);
}

// A repair skips histories nothing wrote since the last one, so every way in
// must mark the shaper: a NaN that entered through any of them, even after a
// repair that found nothing, is cleared by the next repair, and only on its
// own channel.
TEST_F(CWaveShapeTest, RepairFindsANaNWhateverWroteIt)
{
    const float nan = std::nanf("");
    struct Entree
    {
        const char* nom;
        void (*ecrit)(CWaveShape&, float, long);
    };
    const Entree entrees[] = {
        {"Traitement", [](CWaveShape& w, float x, long c) { w.TraitementUnEch(x, c); }},
        {"SurEchantillonnage2",
         [](CWaveShape& w, float x, long c) {
             float paire[2];
             w.SurEchantillonnage2(x, paire, c);
         }},
        {"SousEchantillonnage2",
         [](CWaveShape& w, float x, long c) {
             float paire[2] = {x, x};
             w.SousEchantillonnage2(paire, c);
         }},
        {"SousEchantillonnage4",
         [](CWaveShape& w, float x, long c) {
             float quatre[4] = {x, x, x, x};
             w.SousEchantillonnage4(quatre, c);
         }},
    };
    const std::vector<float> x = dsptest::Sinus(440.0, kFe, 100, 2.0);
    for (const Entree& e : entrees)
    {
        CWaveShape w;
        w.Init(kFe);
        w.RepareNonFinis();
        Traite(w, x, 2);
        w.RepareNonFinis();
        e.ecrit(w, nan, 3);
        w.RepareNonFinis();
        EXPECT_EQ(Traite(w, std::vector<float>(80, 0.0f), 3), std::vector<float>(80, 0.0f)) << e.nom;
        EXPECT_NE(Traite(w, std::vector<float>(1, 0.0f), 2)[0], 0.0f) << e.nom << ": a finite channel stays";
        w.Fin();
    }
}
