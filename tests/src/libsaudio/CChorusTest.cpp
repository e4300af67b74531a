#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CChorus.h"
#include "CGestionFifo.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"

namespace
{
constexpr double kEchParMs = 44.1;

ParamChorus ReglageChorus()
{
    ParamChorus p;
    p.frequenceEch = kFe;
    p.voix = 0;
    p.vitesse = 3.0f;
    p.profondeur = 0.0f;
    p.vitesseStereo = 0.5f;
    p.largeurStereo = 0.0f;
    p.delai = 7.0f;
    p.niveauEffet = 0.0f;
    p.niveauDirect = -200.0f;
    return p;
}

struct Chorus
{
    explicit Chorus(const ParamChorus* p = nullptr, float frequence = kFe)
    {
        ParamChorus init;
        init.frequenceEch = frequence;
        chorus.Init(&init);
        chorus.Engage();
        if (p)
            chorus.Parametrage(p, CChorus::kCodeChorus);
    }
    ~Chorus() { chorus.Fin(); }

    // Mono feeds the lines; left and right are the bus pair, overwritten.
    void Traite(std::vector<float>& mono, std::vector<float>& g, std::vector<float>& d)
    {
        for (std::size_t i = 0; i < mono.size(); i += kBloc)
        {
            const long n = static_cast<long>(std::min<std::size_t>(kBloc, mono.size() - i));
            chorus.Traitement(&mono[i], &g[i], &d[i], n);
        }
    }
    void Silence(std::size_t n)
    {
        std::vector<float> m(n), g(n), d(n);
        Traite(m, g, d);
    }

    CChorus chorus;
};

// Feeds a ramp 0, 1, 2 ... so that each side's output tells how far back its
// taps read: the taps' summed lag in samples, one value per sample.
void LagsSurRampe(Chorus& c, long nbrTaps, std::size_t n, std::vector<double>& lagG, std::vector<double>& lagD)
{
    std::vector<float> m(n), g(n), d(n);
    for (std::size_t i = 0; i < n; ++i)
        m[i] = static_cast<float>(i);
    c.Traite(m, g, d);
    lagG.resize(n);
    lagD.resize(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        lagG[i] = nbrTaps * static_cast<double>(i) - g[i];
        lagD[i] = nbrTaps * static_cast<double>(i) - d[i];
    }
}

double Amplitude(const std::vector<double>& x, double hz)
{
    std::vector<float> f(x.size());
    double moyenne = 0.0;
    for (double v : x)
        moyenne += v / x.size();
    for (std::size_t i = 0; i < x.size(); ++i)
        f[i] = static_cast<float>(x[i] - moyenne);
    return dsptest::AmplitudeGoertzel(f, kFe, hz);
}
}  // namespace

TEST(CChorusTest, BeforeTheFirstCommandOnlyTheTapsSound)
{
    Chorus c;
    std::vector<float> m(4410), g(4410, 1.0f), d(4410, 1.0f);
    c.Traite(m, g, d);
    EXPECT_EQ(dsptest::Crete(g), 0.0);
    EXPECT_EQ(dsptest::Crete(d), 0.0);

    std::vector<float> m2 = BruitUniforme(4410, 1), g2(4410), d2(4410);
    c.Traite(m2, g2, d2);
    EXPECT_GT(dsptest::Rms(g2), 0.1);
}

TEST(CChorusTest, DryAtZeroDbWithWetSilencedPassesTheBus)
{
    ParamChorus p = ReglageChorus();
    p.niveauDirect = 0.0f;
    p.niveauEffet = -200.0f;
    p.profondeur = 1.0f;
    p.largeurStereo = 1.0f;
    Chorus c(&p);
    c.Silence(8820);
    std::vector<float> m = BruitUniforme(44100, 2), g = BruitUniforme(44100, 3), d = BruitUniforme(44100, 4);
    const std::vector<float> g0 = g, d0 = d;
    c.Traite(m, g, d);
    for (std::size_t i = 0; i < g.size(); ++i)
    {
        ASSERT_NEAR(g[i], g0[i], 1e-5f) << i;
        ASSERT_NEAR(d[i], d0[i], 1e-5f) << i;
    }
}

TEST(CChorusTest, AtZeroDepthAndWidthEveryTapReadsExactlyTheDelay)
{
    struct Cas
    {
        long voix;
        float taps;
    };
    // Voices 5 is any other value: three taps, like 2.
    const Cas cas[] = {{0, 1.0f}, {1, 2.0f}, {2, 3.0f}, {5, 3.0f}};
    for (const Cas& cs : cas)
    {
        ParamChorus p = ReglageChorus();
        p.voix = cs.voix;
        Chorus c(&p);
        CGestionFifo reference;
        reference.Init(kFe, 1000.0f);
        reference.Engage();

        const std::vector<float> x = BruitUniforme(3 * 44100, 5);
        std::vector<float> m = x, g(x.size()), d(x.size());
        c.Traite(m, g, d);
        for (std::size_t i = 0; i < x.size(); ++i)
        {
            reference.EntreeFifo(x[i]);
            const float attendu = cs.taps * reference.SortieFifo(p.delai);
            // From 0.5 s on, depth, width and delay have settled.
            if (i >= 22050)
            {
                ASSERT_EQ(g[i], attendu) << "voices " << cs.voix << " sample " << i;
                ASSERT_EQ(d[i], attendu) << "voices " << cs.voix << " sample " << i;
            }
        }
        reference.Fin();
    }
}

TEST(CChorusTest, EachVoiceAddsATapSweptAtItsOwnRate)
{
    // Rates chosen so that 17, 17/sqrt 2 and half that are close to whole
    // cycles in the one-second window.
    const double r = 17.0;
    struct Cas
    {
        long voix;
        bool lfo2, lfo3;
    };
    const Cas cas[] = {{0, false, false}, {1, true, false}, {2, true, true}};
    for (const Cas& cs : cas)
    {
        ParamChorus p = ReglageChorus();
        p.voix = cs.voix;
        p.vitesse = static_cast<float>(r);
        p.profondeur = 0.2f;
        p.delai = 5.0f;
        Chorus c(&p);
        std::vector<double> lagG, lagD;
        LagsSurRampe(c, cs.voix == 0 ? 1 : cs.voix == 1 ? 2 : 3, 44100, lagG, lagD);
        // A tap of 5 ms swept by 4^(0.2 sin) moves about 60 samples each way.
        EXPECT_GT(Amplitude(lagG, r), 40.0) << cs.voix;
        EXPECT_EQ(Amplitude(lagG, r * 0.707106) > 20.0, cs.lfo2) << cs.voix;
        EXPECT_EQ(Amplitude(lagG, r * 0.707106 * 0.5) > 20.0, cs.lfo3) << cs.voix;
    }
}

TEST(CChorusTest, StereoOffsetsSwingInOppositeDirectionsOverTheWidth)
{
    ParamChorus p = ReglageChorus();
    p.largeurStereo = 1.0f;  // offsets within 0 .. 25 ms
    p.vitesseStereo = 4.0f;
    p.delai = 10.0f;
    Chorus c(&p);
    std::vector<double> lagG, lagD;
    LagsSurRampe(c, 1, 3 * 44100, lagG, lagD);
    double minG = 1e9, maxG = -1e9;
    for (std::size_t i = 44100; i < lagG.size(); ++i)
    {
        // The spline read lags half a sample on each side.
        ASSERT_NEAR(lagG[i] + lagD[i], 2 * (10.0 + 12.5) * kEchParMs + 1.0, 0.05) << i;
        minG = std::min(minG, lagG[i]);
        maxG = std::max(maxG, lagG[i]);
    }
    EXPECT_NEAR(minG, 10.0 * kEchParMs + 0.5, 0.2);
    EXPECT_NEAR(maxG, 35.0 * kEchParMs + 0.5, 0.2);
}

TEST(CChorusTest, TheLongestReadIsAsLongInMillisecondsAtEveryRate)
{
    // The centre delay at its longest, swept to the swing table's top, with
    // the stereo offset near its widest: a read about 140 ms back, which the
    // lines must hold whole at every rate the plug-in plays at.
    ParamChorus p = ReglageChorus();
    p.delai = ParamChorus::kDelaiMaxMs;
    p.profondeur = 1.0f;
    p.vitesse = 0.5f;
    p.largeurStereo = ParamChorus::kLargeurMax;
    p.vitesseStereo = 0.3f;
    constexpr double kDureeS = 1.0;  // the sweep's top at 0.5 s
    double reference = 0.0;
    for (float fe : {44100.0f, 96000.0f, 192000.0f, CGestionFifo::kFrequenceEchMax})
    {
        Chorus c(&p, fe);
        const double echParMs = fe / 1000.0;
        std::vector<double> lagG, lagD;
        LagsSurRampe(c, 1, static_cast<std::size_t>(kDureeS * fe), lagG, lagD);
        // The tap's delay in ms, the spline's half sample taken away.
        const double plusLongue = (*std::max_element(lagG.begin(), lagG.end()) - 0.5) / echParMs;
        if (reference == 0.0)
        {
            reference = plusLongue;
            EXPECT_GT(reference, 140.0) << "the longest read is reached";
        }
        EXPECT_NEAR(plusLongue, reference, 0.1) << fe;
    }
}

TEST(CChorusTest, ReStartSilencesTheWetSignalAtOnce)
{
    ParamChorus p = ReglageChorus();
    p.profondeur = 0.7f;
    p.largeurStereo = 0.5f;
    p.voix = 2;
    Chorus c(&p);
    std::vector<float> m = BruitUniforme(22050, 6), g(22050), d(22050);
    c.Traite(m, g, d);
    c.chorus.ReStart();
    std::vector<float> m2(4410), g2(4410), d2(4410);
    c.Traite(m2, g2, d2);
    EXPECT_EQ(dsptest::Crete(g2), 0.0);
    EXPECT_EQ(dsptest::Crete(d2), 0.0);
}

TEST(CChorusTest, CommandsAndBlocksAllocateNothing)
{
    ParamChorus p = ReglageChorus();
    Chorus c(&p);
    std::vector<float> m = BruitUniforme(kBloc, 7), g(kBloc), d(kBloc);
    dsptest::CompteurAllocations compteur;
    p.voix = 2;
    p.profondeur = 0.5f;
    c.chorus.Parametrage(&p, CChorus::kCodeChorus);
    for (int k = 0; k < 200; ++k)
        c.chorus.Traitement(m.data(), g.data(), d.data(), kBloc);
    c.chorus.ChgtFreq(48000.0f);
    c.chorus.Traitement(m.data(), g.data(), d.data(), kBloc);
    EXPECT_EQ(compteur.Compte(), 0u);
}
