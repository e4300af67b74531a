/*
 * Tests a stereo phaser through a small wrapper that sets the test rate, applies one parameter set
 * and feeds a mono signal in engine-sized blocks into left and right outputs. Pose lets the
 * settings glide to their targets and then calls ReStart, so each measurement starts from cleared
 * sections. NombreEncoches evaluates the magnitude response of an impulse response and counts its
 * deep notches. The tests cover notch count per stage setting, clamping of out-of-range settings,
 * bounded feedback, stereo width, silence after ReStart, the absence of subnormals and the absence
 * of allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "AllocationCounter.h"
#include "CPhaser.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"

namespace
{
// With depth 0 the sweep stands still at frequence, so each test changes one setting against a
// fixed filter.
ParamPhaser ReglagePhaser()
{
    ParamPhaser p;
    p.frequenceEch = kFe;
    p.nbrEtages = 6;
    p.frequence = 1000.0f;
    p.vitesse = 0.7f;
    p.profondeur = 0.0f;
    p.reinjection = 0.0f;
    p.largeurStereo = 0.0f;
    p.niveauEffet = 0.0f;
    p.niveauDirect = -200.0f;
    return p;
}

struct Phaser
{
    // Init receives a separate struct carrying only the rate; the settings under test then arrive
    // through Parametrage with the phaser code.
    explicit Phaser(const ParamPhaser& p)
    {
        ParamPhaser init;
        init.frequenceEch = kFe;
        phaser.Init(&init);
        phaser.Parametrage(&p, CPhaser::kCodePhaser);
    }
    ~Phaser() { phaser.Fin(); }

    // The bus pair starts silent, so the output is the wet signal alone.
    void Traite(std::vector<float> mono, std::vector<float>& g, std::vector<float>& d)
    {
        g.assign(mono.size(), 0.0f);
        d.assign(mono.size(), 0.0f);
        for (std::size_t i = 0; i < mono.size(); i += kBloc)
        {
            // n equals kBloc except on the final, shorter block, which takes only the samples that
            // remain.
            const long n = static_cast<long>(std::min<std::size_t>(kBloc, mono.size() - i));
            phaser.Traitement(&mono[i], &g[i], &d[i], n);
        }
    }
    // Lets every setting glide to its target, then clears the sections.
    void Pose()
    {
        std::vector<float> g, d;
        Traite(std::vector<float>(22050), g, d);
        phaser.ReStart();
    }

    CPhaser phaser;
};

// Counts the deep notches of an impulse response: local minima of its
// magnitude, on a fine logarithmic grid, at least 30 dB under the maximum.
int NombreEncoches(const std::vector<float>& h)
{
    const int points = 1500;
    std::vector<double> db(points);
    double max = -1e9;
    for (int k = 0; k < points; ++k)
    {
        // Log grid: k = 0 gives 20 Hz and k = 1499 gives 20 × 1000 = 20 kHz.
        const double hz = 20.0 * std::pow(1000.0, k / (points - 1.0));
        // pas is e^(-jωT), so the loop sums h[n]·z^n, which is the transfer function evaluated at
        // hz.
        const std::complex<double> pas = std::polar(1.0, -2.0 * kPi * hz / kFe);
        std::complex<double> z = 1.0, somme = 0.0;
        for (float v : h)
        {
            somme += static_cast<double>(v) * z;
            z *= pas;
        }
        // The tiny offset keeps log10 finite when the sum is exactly zero.
        db[k] = 20.0 * std::log10(std::abs(somme) + 1e-300);
        max = std::max(max, db[k]);
    }
    int n = 0;
    for (int k = 1; k + 1 < points; ++k)
        if (db[k] < db[k - 1] && db[k] <= db[k + 1] && db[k] < max - 30.0)
            ++n;
    return n;
}
}  // namespace

TEST(CPhaserTest, StagesSetTheNumberOfNotches)
{
    struct Cas
    {
        long etages;
        int encoches;
    };
    // Any value other than 6 takes twelve sections.
    const Cas cas[] = {{6, 3}, {12, 6}, {7, 6}};
    for (const Cas& c : cas)
    {
        ParamPhaser p = ReglagePhaser();
        p.nbrEtages = c.etages;
        p.frequence = 300.0f;
        Phaser ph(p);
        ph.Pose();
        std::vector<float> impulsion(2048), g, d;
        impulsion[0] = 1.0f;
        ph.Traite(impulsion, g, d);
        EXPECT_EQ(NombreEncoches(g), c.encoches) << c.etages << " stages";
        // Depth and width are both 0, so the two outputs must match bit for bit.
        EXPECT_EQ(g, d);  // depth 0: both sides stand at the same frequency
    }
}

TEST(CPhaserTest, OutOfRangeSettingsActLikeTheirLimits)
{
    struct Cas
    {
        const char* nom;
        void (*hors)(ParamPhaser&);
        void (*limite)(ParamPhaser&);
    };
    const Cas cas[] = {
        {"feedback 1.5", [](ParamPhaser& p) { p.reinjection = 1.5f; }, [](ParamPhaser& p) { p.reinjection = 0.99f; }},
        {"feedback -1.5", [](ParamPhaser& p) { p.reinjection = -1.5f; },
         [](ParamPhaser& p) { p.reinjection = -0.99f; }},
        {"frequency 10 Hz", [](ParamPhaser& p) { p.frequence = 10.0f; }, [](ParamPhaser& p) { p.frequence = 20.0f; }},
        {"frequency 30 kHz", [](ParamPhaser& p) { p.frequence = 30000.0f; },
         [](ParamPhaser& p) { p.frequence = 22000.0f; }},
        {"stages 7", [](ParamPhaser& p) { p.nbrEtages = 7; }, [](ParamPhaser& p) { p.nbrEtages = 12; }},
    };
    // The same noise feeds every case, so the two outputs can be compared sample by sample.
    const std::vector<float> x = BruitUniforme(22050, 1);
    for (const Cas& c : cas)
    {
        ParamPhaser a = ReglagePhaser(), b = ReglagePhaser();
        // Both sides start from the same nonzero feedback, and the feedback cases then override
        // it.
        a.reinjection = b.reinjection = 0.5f;
        c.hors(a);
        c.limite(b);
        Phaser pa(a), pb(b);
        pa.Pose();
        pb.Pose();
        std::vector<float> ga, da, gb, db;
        pa.Traite(x, ga, da);
        pb.Traite(x, gb, db);
        // Vector equality demands bit-exact output, so an out-of-range value must map to exactly
        // its limit, not merely close to it.
        EXPECT_EQ(ga, gb) << c.nom;
        EXPECT_EQ(da, db) << c.nom;
    }
}

TEST(CPhaserTest, StrongFeedbackOfEitherSignStaysBounded)
{
    // ±1.5 lie beyond the range and ±0.99 sit at its limits. The 100 bound catches a runaway loop.
    for (float r : {1.5f, -1.5f, -0.99f, 0.99f})
    {
        ParamPhaser p = ReglagePhaser();
        p.reinjection = r;
        p.profondeur = 1.0f;
        p.vitesse = 3.0f;
        p.nbrEtages = 12;
        Phaser ph(p);
        std::vector<float> g, d;
        ph.Traite(BruitUniforme(5 * 44100, 2), g, d);
        EXPECT_LT(dsptest::Crete(g), 100.0) << r;
        EXPECT_LT(dsptest::Crete(d), 100.0) << r;
    }
}

TEST(CPhaserTest, StereoWidthSeparatesTheSweeps)
{
    for (float largeur : {0.0f, 1.0f})
    {
        ParamPhaser p = ReglagePhaser();
        p.profondeur = 1.0f;
        p.vitesse = 2.0f;
        p.largeurStereo = largeur;
        Phaser ph(p);
        std::vector<float> g, d;
        ph.Traite(BruitUniforme(44100, 3), g, d);
        std::vector<float> ecart(g.size());
        for (std::size_t i = 0; i < g.size(); ++i)
            ecart[i] = g[i] - d[i];
        // At width 0 the left-right difference must vanish to under 1e-4 of the left RMS. At width
        // 1 it must reach at least 10 %.
        if (largeur == 0.0f)
            EXPECT_LT(dsptest::Rms(ecart), 1e-4 * dsptest::Rms(g));
        else
            EXPECT_GT(dsptest::Rms(ecart), 0.1 * dsptest::Rms(g));
    }
}

TEST(CPhaserTest, SilentRightAfterReStart)
{
    ParamPhaser p = ReglagePhaser();
    p.reinjection = 0.9f;
    p.profondeur = 0.8f;
    Phaser ph(p);
    std::vector<float> g, d;
    ph.Traite(BruitUniforme(22050, 4), g, d);
    // After noise through strong feedback, ReStart must leave nothing for the silence that
    // follows.
    ph.phaser.ReStart();
    ph.Traite(std::vector<float>(4410), g, d);
    EXPECT_EQ(dsptest::Crete(g), 0.0);
    EXPECT_EQ(dsptest::Crete(d), 0.0);
}

TEST(CPhaserTest, SilenceAfterSoundEndsWithoutSubnormals)
{
    struct Cas
    {
        float frequence, reinjection;
        long etages;
    };
    // The cases cover low and high frequencies, both feedback signs, both section counts and a
    // case without feedback.
    const Cas cas[] = {{200.0f, 0.9f, 6}, {2000.0f, -0.9f, 12}, {15000.0f, 0.9f, 6}, {200.0f, 0.0f, 12}};
    for (const Cas& c : cas)
    {
        ParamPhaser p = ReglagePhaser();
        p.frequence = c.frequence;
        p.reinjection = c.reinjection;
        p.nbrEtages = c.etages;
        p.profondeur = 1.0f;
        p.vitesse = 0.5f;
        p.largeurStereo = 0.5f;
        p.niveauDirect = 0.0f;
        Phaser ph(p);
        std::vector<float> x = BruitUniforme(4410, 5);
        // resize pads with zeros, so 4410 noise samples are followed by silence up to 6 × 44100
        // samples.
        x.resize(6 * 44100);
        std::vector<float> g, d;
        ph.Traite(x, g, d);
        EXPECT_EQ(dsptest::PremierSubnormal(g), -1) << c.frequence << " " << c.reinjection;
        EXPECT_EQ(dsptest::PremierSubnormal(d), -1) << c.frequence << " " << c.reinjection;
        // The last 4410 samples must be exact zeros, not a decaying tail.
        EXPECT_EQ(dsptest::Crete(std::vector<float>(g.end() - 4410, g.end())), 0.0);
    }
}

TEST(CPhaserTest, CommandsAndBlocksAllocateNothing)
{
    ParamPhaser p = ReglagePhaser();
    Phaser ph(p);
    std::vector<float> m = BruitUniforme(kBloc, 6), g(kBloc), d(kBloc);
    // Counting starts after construction, so only the commands, the blocks and the rate change are
    // measured.
    dsptest::CompteurAllocations compteur;
    // Switching from 6 to 12 sections through Parametrage must reuse existing storage.
    p.nbrEtages = 12;
    p.profondeur = 0.5f;
    ph.phaser.Parametrage(&p, CPhaser::kCodePhaser);
    for (int k = 0; k < 200; ++k)
        ph.phaser.Traitement(m.data(), g.data(), d.data(), kBloc);
    // A rate change followed by one block must also run without allocating.
    ph.phaser.ChgtFreq(48000.0f);
    ph.phaser.Traitement(m.data(), g.data(), d.data(), kBloc);
    EXPECT_EQ(compteur.Compte(), 0u);
}
