/*
 * Tests a distortion module and an equaliser band by feeding them sines or silence and measuring
 * the output. Distord and GainEq hand the signal over in 64-sample calls. Mesure1k and GainEq
 * leave out the start, so only settled output is measured, using Goertzel amplitudes at the
 * fundamental and the third harmonic. The cases check that unknown types bypass, gain and harmonic
 * ranges for each curve, exact output scaling, that settings are held in range, that stereo
 * channels are kept apart, and that silence leaves no subnormal samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CDistortion.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "EQBand.h"

namespace
{
// Takes x by value and processes it in place, in 64-sample calls with a shorter last call when the
// length is not a multiple of 64. A new CDistortion on each run means no filter history carries
// from one run to the next.
std::vector<float> Distord(const ParamDistortion& p, std::vector<float> x)
{
    CDistortion dist;
    dist.Init(kFe);
    dist.Parametrage(&p, CDistortion::kCodeDistortion);
    for (std::size_t i = 0; i < x.size(); i += 64)
        dist.Traitement(&x[i], static_cast<long>(std::min<std::size_t>(64, x.size() - i)));
    return x;
}

// Only type and drive vary between tests; the band-pass and output gain are the same in every
// case.
ParamDistortion ReglageDistorsion(long type, float drive)
{
    ParamDistortion p;
    p.type = type;
    p.drive = drive;
    p.freqFiltre = 2000.0f;  // band-pass centred on 1 kHz
    p.qFiltre = 0.35f;       // Q 0.7: wide enough to keep the third harmonic
    p.gainDb = 0.0f;
    return p;
}

// Gain at the fundamental and third-harmonic level, after the first 0.1 s.
struct Mesure
{
    double gainDb, harmonique3Db;
};
Mesure Mesure1k(const ParamDistortion& p, double amplitude)
{
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, kFe, amplitude);
    const std::vector<float> y = Distord(p, x);
    // Input and output are cut at the same sample, so GainDb compares aligned windows.
    const std::vector<float> xs(x.begin() + 4410, x.end()), ys(y.begin() + 4410, y.end());
    const double a1 = dsptest::AmplitudeGoertzel(ys, kFe, 1000.0);
    // The third harmonic is divided by the fundamental amplitude a1 before conversion, so the h3
    // limits in the cases are relative to the fundamental, not absolute.
    return {dsptest::GainDb(xs, ys, kFe, 1000.0), dsptest::VersDb(dsptest::AmplitudeGoertzel(ys, kFe, 3000.0) / a1)};
}
}  // namespace

TEST(CDistortionTest, UnknownTypesBypass)
{
    const std::vector<float> x = dsptest::Sinus(440.0, kFe, 4410, 0.8);
    // EXPECT_EQ on whole vectors demands bit-identical output, so types 0, 16 and 19 must leave
    // every sample untouched.
    for (long type : {0L, 16L, 19L})
        EXPECT_EQ(Distord(ReglageDistorsion(type, 1.0f), x), x) << type;
}

TEST(CDistortionTest, DriveBendsTheCurveAndTheBandPassKeepsTheCentre)
{
    struct Cas
    {
        long type;
        float drive;
        double amplitude;
        double gainMin, gainMax;  // dB at 1 kHz
        double h3Min, h3Max;      // third harmonic against the fundamental, dB
    };
    const Cas cas[] = {
        {17, 0.0f, 0.5, -0.1, 0.05, -200.0, -80.0},  // square law at no drive is linear
        {17, 1.0f, 0.5, 1.0, 8.0, -30.0, -5.0},      // |x|^0.1 lifts and squares the wave
        {18, 1.0f, 0.1, -0.1, 0.05, -200.0, -80.0},  // below the knee (0.2) the log law is linear
        {18, 1.0f, 4.0, -8.0, -5.0, -30.0, -10.0},   // far above 1, it compresses
    };
    for (const Cas& c : cas)
    {
        const Mesure m = Mesure1k(ReglageDistorsion(c.type, c.drive), c.amplitude);
        EXPECT_GT(m.gainDb, c.gainMin) << c.type << " drive " << c.drive;
        EXPECT_LT(m.gainDb, c.gainMax) << c.type << " drive " << c.drive;
        EXPECT_GT(m.harmonique3Db, c.h3Min) << c.type << " drive " << c.drive;
        EXPECT_LT(m.harmonique3Db, c.h3Max) << c.type << " drive " << c.drive;
    }
}

TEST(CDistortionTest, OutputGainFollowsTheDecibelSetting)
{
    ParamDistortion p = ReglageDistorsion(17, 0.3f);
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 8820, 0.5);
    const std::vector<float> a = Distord(p, x);
    p.gainDb = -6.0f;
    const std::vector<float> b = Distord(p, x);
    // -6 dB is 10^(-6/20) ≈ 0.501187, so from sample 100 on, each output must equal the 0 dB
    // output times that factor, to within 1e-6.
    for (std::size_t i = 100; i < x.size(); ++i)
        ASSERT_NEAR(b[i], a[i] * 0.501187f, 1e-6f) << i;
}

TEST(CDistortionTest, SilenceThroughTheLogLawStaysFreeOfSubnormals)
{
    ParamDistortion p = ReglageDistorsion(18, 0.5f);
    std::vector<float> x = dsptest::Sinus(300.0, kFe, 4410, 0.5);
    // Resizing pads with zeros: 4410 samples of sine are followed by silence up to 3*kFe samples,
    // the stretch where a decaying state could turn subnormal.
    x.resize(3 * kFe);
    const std::vector<float> y = Distord(p, x);
    // PremierSubnormal is expected to give -1 when no sample in y is subnormal.
    EXPECT_EQ(dsptest::PremierSubnormal(y), -1);
}

namespace
{
// Runs a band over a sine in 64-sample calls (the settings glide per call)
// and measures its gain once settled.
double GainEq(EQBand& eq, double hz)
{
    const std::vector<float> x = dsptest::Sinus(hz, kFe, kFe, 0.25);
    std::vector<float> y(x.size());
    // Process gets a copy of the input, so x stays the reference the gain is measured against.
    std::vector<float> e = x;
    for (std::size_t i = 0; i < x.size(); i += 64)
        eq.Process(&e[i], &y[i], static_cast<int>(std::min<std::size_t>(64, x.size() - i)));
    // Only the part from sample 22050 on is measured, leaving out the start while the settings
    // glide.
    const std::vector<float> xs(x.begin() + 22050, x.end()), ys(y.begin() + 22050, y.end());
    return dsptest::GainDb(xs, ys, kFe, hz);
}
}  // namespace

TEST(EQBandTest, EachTypeShapesTheSpectrum)
{
    struct Cas
    {
        int type;
        float gainDb, freq, largeur;
        double sonde;
        double min, max;  // dB
    };
    // Each probe frequency checks one side of a shape: peaks at and away from their centre, pass
    // filters on either side of 1 kHz, shelves far below and far above. The last two cases ask for
    // 12 dB yet must measure within 0.01 dB of unity.
    const Cas cas[] = {
        {EQBand::kPic, 6.0f, 1000.0f, 1.0f, 1000.0, 5.95, 6.02},
        {EQBand::kPic, -9.0f, 300.0f, 1.0f, 300.0, -9.02, -8.95},
        {EQBand::kPic, 6.0f, 1000.0f, 1.0f, 5000.0, -0.1, 0.5},
        {EQBand::kPasseBas, 0.0f, 1000.0f, 1.0f, 100.0, -0.1, 0.1},
        {EQBand::kPasseBas, 0.0f, 1000.0f, 1.0f, 10000.0, -60.0, -30.0},
        {EQBand::kPasseHaut, 0.0f, 1000.0f, 1.0f, 100.0, -60.0, -30.0},
        {EQBand::kPasseHaut, 0.0f, 1000.0f, 1.0f, 10000.0, -0.1, 0.1},
        {EQBand::kPasseBande, 0.0f, 1000.0f, 1.0f, 1000.0, -0.05, 0.05},
        {EQBand::kPasseBande, 0.0f, 1000.0f, 1.0f, 8000.0, -40.0, -10.0},
        {EQBand::kPlateauGrave, 6.0f, 300.0f, 1.0f, 20.0, 5.5, 6.05},
        {EQBand::kPlateauGrave, 6.0f, 300.0f, 1.0f, 10000.0, -0.05, 0.1},
        {EQBand::kPlateauAigu, 6.0f, 3000.0f, 1.0f, 18000.0, 5.5, 6.05},
        {EQBand::kPlateauAigu, 6.0f, 3000.0f, 1.0f, 100.0, -0.05, 0.1},
        {3, 12.0f, 1000.0f, 1.0f, 1000.0, -0.01, 0.01},  // no design: the band passes
        {9, 12.0f, 1000.0f, 1.0f, 1000.0, -0.01, 0.01},
    };
    for (const Cas& c : cas)
    {
        EQBand eq;
        // Initialize takes the sample period, not the rate.
        eq.Initialize(1.0f / kFe);
        eq.SetType(c.type);
        eq.SetGainDb(c.gainDb);
        eq.SetFreq(c.freq);
        eq.SetQ(c.largeur);
        const double g = GainEq(eq, c.sonde);
        EXPECT_GT(g, c.min) << "type " << c.type << " at " << c.sonde;
        EXPECT_LT(g, c.max) << "type " << c.type << " at " << c.sonde;
    }
}

TEST(EQBandTest, SettingsAreHeldWithinTheirRanges)
{
    struct Cas
    {
        float freq, largeur;
        float freqLimite, largeurLimite;
    };
    // Each case pairs an out-of-range frequency or width with a limit: 10 and 20000 for frequency,
    // 0.7 and 4 for width. Identical outputs show the setting was held at that limit.
    const Cas cas[] = {{5.0f, 1.0f, 10.0f, 1.0f}, {50000.0f, 1.0f, 20000.0f, 1.0f}, {500.0f, 0.1f, 500.0f, 0.7f},
                       {500.0f, 9.0f, 500.0f, 4.0f}};
    const std::vector<float> x = dsptest::Sinus(700.0, kFe, 8192, 0.5);
    for (const Cas& c : cas)
    {
        // Both bands keep their default type and get the same 8 dB gain, so only the frequency or
        // width can make them differ.
        EQBand a, b;
        std::vector<float> ya(x.size()), yb(x.size());
        for (EQBand* eq : {&a, &b})
        {
            eq->Initialize(1.0f / kFe);
            eq->SetGainDb(8.0f);
        }
        a.SetFreq(c.freq);
        a.SetQ(c.largeur);
        b.SetFreq(c.freqLimite);
        b.SetQ(c.largeurLimite);
        std::vector<float> e = x;
        // 8192 samples split into whole 64-sample calls, so both bands see identical blocks.
        for (std::size_t i = 0; i < x.size(); i += 64)
        {
            a.Process(&e[i], &ya[i], 64);
            b.Process(&e[i], &yb[i], 64);
        }
        EXPECT_EQ(ya, yb) << c.freq << " " << c.largeur;
    }
}

TEST(EQBandTest, StereoChannelsShareTheSettingsButNotTheirHistory)
{
    EQBand eq;
    eq.Initialize(1.0f / kFe);
    eq.SetGainDb(10.0f);
    eq.SetFreq(2000.0f);
    // The left channel carries a 2 kHz sine and the right is all zeros; og and od receive the two
    // outputs.
    std::vector<float> g = dsptest::Sinus(2000.0, kFe, kFe, 0.5), d(g.size()), og(g.size()), od(g.size());
    for (std::size_t i = 0; i < g.size(); i += 64)
        eq.Process(&g[i], &d[i], &og[i], &od[i], static_cast<int>(std::min<std::size_t>(64, g.size() - i)));
    const std::vector<float> gs(g.begin() + 22050, g.end()), ogs(og.begin() + 22050, og.end());
    // With the default type, the left channel must lift 2 kHz by the full 10 dB, within 0.05 dB.
    EXPECT_NEAR(dsptest::GainDb(gs, ogs, kFe, 2000.0), 10.0, 0.05);
    EXPECT_LT(dsptest::Crete(od), 1e-15);  // a silent channel stays at the dither's level
    EXPECT_EQ(dsptest::PremierSubnormal(od), -1);
}
