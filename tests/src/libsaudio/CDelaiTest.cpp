#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "CDelai.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"

namespace
{
ParamDelaiSte ReglageDelai()
{
    ParamDelaiSte p;
    p.tempsGauche = 1000.0f;
    p.tempsDroit = 1000.0f;
    p.reinjectionGauche = -200.0f;
    p.reinjectionDroite = -200.0f;
    p.croiseeDroite = -200.0f;
    p.croiseeGauche = -200.0f;
    p.synchroTempo = 0;
    p.tempo = 120.0f;
    p.niveauEffet = 0.0f;
    p.niveauDirect = -200.0f;
    return p;
}

struct Delai
{
    explicit Delai(const ParamDelaiSte* p = nullptr, long fe = kFe)
    {
        delai.Init(fe);
        delai.Engage();
        if (p)
            delai.Parametrage(p, CDelai::kCodeDelai);
    }
    ~Delai() { delai.Fin(); }

    // In place on the pair, as the engine calls it.
    void Traite(std::vector<float>& g, std::vector<float>& d)
    {
        for (std::size_t i = 0; i < g.size(); i += kBloc)
        {
            const long n = static_cast<long>(std::min<std::size_t>(kBloc, g.size() - i));
            delai.TraitementStereo(&g[i], &d[i], &g[i], &d[i], n);
        }
    }
    void Silence(std::size_t n)
    {
        std::vector<float> g(n), d(n);
        Traite(g, d);
    }

    CDelai delai;
};

// Sum and centre of an echo between two sample indices.
struct Echo
{
    double somme = 0.0;
    double centre = 0.0;
};
Echo MesureEcho(const std::vector<float>& y, long debut, long fin)
{
    Echo e;
    double moment = 0.0;
    for (long i = std::max(0L, debut); i < std::min<long>(fin, static_cast<long>(y.size())); ++i)
    {
        e.somme += y[i];
        moment += static_cast<double>(i) * y[i];
    }
    e.centre = e.somme != 0.0 ? moment / e.somme : -1.0;
    return e;
}

// Times glide with a 10000-sample time constant: 5 s takes any change within
// the lines to well under a millionth of a millisecond.
constexpr long kReglageTemps = 5 * kFe;
}  // namespace

TEST(CDelaiTest, TempoSyncedAndFreeTimesPlaceTheEchoes)
{
    struct Cas
    {
        long synchro;
        float tempo;
        long diviseurG, diviseurD;
        float tempsG, tempsD;
        double msG, msD;
    };
    const Cas cas[] = {
        {1, 120.0f, 1, -4, 0.0f, 0.0f, 500.0, 125.0},    // one beat, a quarter beat
        {1, 120.0f, 8, 0, 0.0f, 0.0f, 3000.0, 0.0},      // 4000 ms held at 3000; 0 gives 0 ms
        {0, 120.0f, 1, 1, 250.0f, 40.0f, 250.0, 40.0},   // free times
        {1, 0.0f, 1, 1, 20.0f, 30.0f, 20.0, 30.0},       // no tempo: the free times
        {0, 120.0f, 1, 1, 5000.0f, -7.0f, 3000.0, 0.0},
    };
    for (const Cas& c : cas)
    {
        ParamDelaiSte p = ReglageDelai();
        p.synchroTempo = c.synchro;
        p.tempo = c.tempo;
        p.diviseurGauche = c.diviseurG;
        p.diviseurDroit = c.diviseurD;
        p.tempsGauche = c.tempsG;
        p.tempsDroit = c.tempsD;
        Delai d(&p);
        d.Silence(kReglageTemps);

        const long n = static_cast<long>(std::max(c.msG, c.msD) * 44.1) + 100;
        std::vector<float> g(n), dr(n);
        g[0] = dr[0] = 1.0f;
        d.Traite(g, dr);
        // Read before write: one sample; the spline read: half a sample more.
        const Echo eg = MesureEcho(g, 0, n), ed = MesureEcho(dr, 0, n);
        EXPECT_NEAR(eg.somme, 1.0, 1e-6) << c.msG;
        EXPECT_NEAR(ed.somme, 1.0, 1e-6) << c.msD;
        EXPECT_NEAR(eg.centre, c.msG * 44.1 + 1.5, 0.01) << c.msG;
        EXPECT_NEAR(ed.centre, c.msD * 44.1 + 1.5, 0.01) << c.msD;
        if (c.msG == 500.0)
        {
            // The echo of one beat at 120 BPM: two halves.
            EXPECT_EQ(g[22051], 0.5f);
            EXPECT_EQ(g[22052], 0.5f);
        }
    }
}

TEST(CDelaiTest, FeedbackIsLimitedSoEveryLineDecays)
{
    struct Cas
    {
        float gaucheDb, croiseeDroiteDb;
        bool impulsionDroite;
        double echo1, echo2, echo3;  // sums of the left output's echoes 1, 2, 3
    };
    const Cas cas[] = {
        // 0 dB is held at 0.99.
        {0.0f, -200.0f, false, 1.0, 0.99, 0.99 * 0.99},
        // Left 0.5 and right-to-left 0.7: the cross path is cut to 0.49.
        {-6.0206f, -3.0980f, true, 0.0, 0.49, 0.49 * 0.5},
        // A feedback of -200 dB silences its path.
        {-200.0f, -200.0f, false, 1.0, 0.0, 0.0},
    };
    for (const Cas& c : cas)
    {
        ParamDelaiSte p = ReglageDelai();
        p.reinjectionGauche = c.gaucheDb;
        p.croiseeDroite = c.croiseeDroiteDb;
        Delai d(&p);
        d.Silence(4410);  // the gains settle; the times stay at 1000 ms
        const long n = 3 * 44101 + 100;
        std::vector<float> g(n), dr(n);
        (c.impulsionDroite ? dr : g)[0] = 1.0f;
        d.Traite(g, dr);
        const double attendus[] = {c.echo1, c.echo2, c.echo3};
        for (int k = 1; k <= 3; ++k)
            EXPECT_NEAR(MesureEcho(g, k * 44101 - 20, k * 44101 + 20).somme, attendus[k - 1], 1e-5)
                << "echo " << k << " left feedback " << c.gaucheDb;
    }
}

TEST(CDelaiTest, BeforeTheFirstCommandEchoesDoNotRecirculate)
{
    Delai d;
    std::vector<float> g(2 * 44101 + 100), dr(2 * 44101 + 100);
    g[0] = 1.0f;
    dr[0] = 1.0f;
    d.Traite(g, dr);
    EXPECT_NEAR(MesureEcho(g, 44101 - 20, 44101 + 20).somme, 1.0, 1e-6);
    EXPECT_EQ(MesureEcho(g, 44101 + 20, static_cast<long>(g.size())).somme, 0.0);
    EXPECT_EQ(MesureEcho(dr, 44101 + 20, static_cast<long>(dr.size())).somme, 0.0);
}

TEST(CDelaiTest, WetSilencedWithDryAtZeroDbPassesTheBus)
{
    ParamDelaiSte p = ReglageDelai();
    p.niveauDirect = 0.0f;
    p.niveauEffet = -200.0f;
    p.reinjectionGauche = -3.0f;
    Delai d(&p);
    d.Silence(4410);
    std::mt19937 gen(1);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    std::vector<float> g(88200), dr(88200);
    for (std::size_t i = 0; i < g.size(); ++i)
        g[i] = u(gen), dr[i] = u(gen);
    const std::vector<float> g0 = g, d0 = dr;
    d.Traite(g, dr);
    for (std::size_t i = 0; i < g.size(); ++i)
    {
        ASSERT_NEAR(g[i], g0[i], 1e-6f) << i;
        ASSERT_NEAR(dr[i], d0[i], 1e-6f) << i;
    }
}

TEST(CDelaiTest, ATimeChangeMovesTheEchoGradually)
{
    ParamDelaiSte p = ReglageDelai();
    p.tempsGauche = 500.0f;  // from the 1000 ms of Init
    Delai d;
    std::vector<float> g(44100), dr(44100);
    for (std::size_t i = 0; i < g.size(); ++i)
        g[i] = static_cast<float>(i);
    d.Traite(g, dr);  // fills the line with a ramp at 1000 ms
    d.delai.Parametrage(&p, CDelai::kCodeDelai);

    const long n = 30000;
    std::vector<float> y(n), yd(n);
    for (long i = 0; i < n; ++i)
        y[i] = static_cast<float>(44100 + i);
    d.Traite(y, yd);
    // The lag of the echo behind the ramp follows the glide of the time.
    double precedent = 1e9;
    for (long i = 0; i < n; ++i)
    {
        const double lag = (44100.0 + i) - y[i];
        const double temps = 500.0 + 500.0 * std::pow(1.0 - 1e-4, i + 1);
        ASSERT_NEAR(lag, static_cast<float>(temps) * 44.1f + 1.5, 0.05) << i;
        ASSERT_LE(lag, precedent + 0.01) << i;
        precedent = lag;
    }
}

TEST(CDelaiTest, TheLongestTimeIsReadWholeAtEveryRate)
{
    // 3000 ms is as long at every rate the plug-in plays at: the lines hold
    // it whole, and the echo lands 3000 ms late (and the spline's 1.5
    // samples).
    for (long fe : {96000L, 192000L})
    {
        SCOPED_TRACE(fe);
        ParamDelaiSte p = ReglageDelai();
        p.tempsGauche = CDelai::kTempsMaxMs;
        Delai d(&p, fe);
        d.Silence(5 * fe);
        const long retard = static_cast<long>(CDelai::kTempsMaxMs) * fe / 1000;
        const long n = retard + 100;
        std::vector<float> g(n), dr(n);
        g[0] = 1.0f;
        d.Traite(g, dr);
        const Echo e = MesureEcho(g, 1000, n);
        EXPECT_NEAR(e.somme, 1.0, 1e-6);
        EXPECT_NEAR(e.centre, retard + 1.5, 1e-6);
    }
}

TEST(CDelaiTest, LongFeedbackTailsEndInExactZerosWithoutSubnormals)
{
    // Loop gains of about 0.35 and 0.45 per trip: the tails cross the
    // subnormal range after a second or so. The cross-feeds are audible in
    // one case and at -200 dB in the other, where a tiny echo times the tiny
    // gain lands below the normal range; the input first carries a floor of
    // noise near 1e-30, like a filter bank's, then stops.
    for (float croisee : {-20.0f, -200.0f})
    {
        SCOPED_TRACE(croisee);
        ParamDelaiSte p = ReglageDelai();
        p.tempsGauche = 10.0f;
        p.tempsDroit = 7.0f;
        p.reinjectionGauche = -12.0f;
        p.reinjectionDroite = -9.0f;
        p.croiseeDroite = croisee;
        p.croiseeGauche = croisee;
        p.niveauDirect = 0.0f;
        Delai d(&p);
        d.Silence(2 * kFe);
        std::vector<float> g(6 * kFe), dr(6 * kFe);
        std::mt19937 alea(7);
        std::uniform_real_distribution<float> bruit(-1e-30f, 1e-30f);
        for (long i = 0; i < kFe; ++i)
            g[i] = dr[i] = bruit(alea);
        g[0] = 1.0f;
        d.Traite(g, dr);
        EXPECT_EQ(dsptest::PremierSubnormal(g), -1);
        EXPECT_EQ(dsptest::PremierSubnormal(dr), -1);
        EXPECT_EQ(dsptest::Crete(std::vector<float>(g.end() - kFe, g.end())), 0.0);
        EXPECT_EQ(dsptest::Crete(std::vector<float>(dr.end() - kFe, dr.end())), 0.0);
    }
}

TEST(CDelaiTest, ReStartSilencesBothLines)
{
    ParamDelaiSte p = ReglageDelai();
    p.tempsGauche = 30.0f;
    p.reinjectionGauche = -1.0f;
    Delai d(&p);
    std::vector<float> g(44100, 0.5f), dr(44100, 0.5f);
    d.Traite(g, dr);
    d.delai.ReStart();
    std::vector<float> g2(44100), d2(44100);
    d.Traite(g2, d2);
    EXPECT_EQ(dsptest::Crete(g2), 0.0);
    EXPECT_EQ(dsptest::Crete(d2), 0.0);
}

TEST(CDelaiTest, MonoInputAddsOnlyTheWetTaps)
{
    ParamDelaiSte p = ReglageDelai();
    p.tempsGauche = p.tempsDroit = 1000.0f;
    Delai d(&p);
    const long n = 44200;
    std::vector<float> in(n), g(n, 0.25f), dr(n, -0.25f);
    in[0] = 1.0f;
    for (long i = 0; i < n; i += kBloc)
        d.delai.TraitementMono(&in[i], &g[i], &dr[i], std::min(kBloc, n - i));
    EXPECT_EQ(g[100], 0.25f);  // no dry scaling of what the outputs held
    EXPECT_EQ(dr[100], -0.25f);
    EXPECT_NEAR(MesureEcho(g, 44000, n).somme - 0.25 * 200, 1.0, 1e-5);
    EXPECT_NEAR(MesureEcho(dr, 44000, n).somme + 0.25 * 200, 1.0, 1e-5);
}

TEST(CDelaiTest, CommandsAndBlocksAllocateNothing)
{
    ParamDelaiSte p = ReglageDelai();
    Delai d(&p);
    std::vector<float> g(kBloc, 0.1f), dr(kBloc, 0.2f);
    dsptest::CompteurAllocations compteur;
    p.synchroTempo = 1;
    p.diviseurGauche = -3;
    d.delai.Parametrage(&p, CDelai::kCodeDelai);
    for (int k = 0; k < 200; ++k)
        d.delai.TraitementStereo(g.data(), dr.data(), g.data(), dr.data(), kBloc);
    d.delai.ChgtFreq(48000.0f);
    d.delai.TraitementStereo(g.data(), dr.data(), g.data(), dr.data(), kBloc);
    EXPECT_EQ(compteur.Compte(), 0u);
}
