#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "AllocationCounter.h"
#include "CResonnateur.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"

namespace
{
void Regle(CResonnateur& banc, long bande, float qualite, float gainDb)
{
    ParamResonnateur p;
    p.bande = bande;
    p.qualite = qualite;
    p.gainDb = gainDb;
    banc.Parametrage(&p, CResonnateur::kCodeBande);
}

// Runs the bank over a signal in engine-sized blocks.
std::vector<float> Traite(CResonnateur& banc, std::vector<float> x)
{
    for (std::size_t i = 0; i < x.size(); i += kBloc)
        banc.Traitement(&x[i], static_cast<long>(std::min<std::size_t>(kBloc, x.size() - i)));
    return x;
}

// Reference: the analog prototype of a band, evaluated at the frequency the
// bilinear transform maps onto hz (where the digital response equals it).
double GainAnalogiqueDb(long bande, float qualite, float gainDb, double hz)
{
    const double frequences[] = {80, 125, 175, 250, 350, 500, 700, 1000, 1400, 2000, 2800, 4000, 5600, 6400};
    const double diviseurs[] = {0, 95, 125, 175, 250, 350, 500, 700, 1000, 1400, 2000, 2800, 2400, 0};
    const double a = qualite > 0.5 ? (qualite - 0.5) * 20 + 1 : 1;
    const double b = qualite > 0.5 ? 1 : (0.5 - qualite) * 20 + 1;
    const double q = (bande == 0 || bande == 13) ? 0.707 : a * frequences[bande] / (b * diviseurs[bande]);
    const double w0 = 2 * kFe * std::tan(kPi * frequences[bande] / kFe);
    const std::complex<double> s(0.0, 2 * kFe * std::tan(kPi * hz / kFe));
    const double g = std::pow(10.0, std::fabs(gainDb) / 20);
    const std::complex<double> den = s * s + (w0 / q) * s + w0 * w0;
    std::complex<double> num;
    if (bande == 0)
        num = s * s + std::sqrt(g) * (w0 / q) * s + g * w0 * w0;
    else if (bande == 13)
        num = g * s * s + std::sqrt(g) * (w0 / q) * s + w0 * w0;
    else
        num = s * s + g * (w0 / q) * s + w0 * w0;
    const double db = 20 * std::log10(std::abs(num / den));
    return gainDb >= 0 ? db : -db;
}

class CResonnateurTest : public ::testing::Test
{
protected:
    void SetUp() override { banc.Init(kFe); }
    CResonnateur banc;
};
}  // namespace

TEST_F(CResonnateurTest, BandsAtZeroDbAndUnknownBandsLeaveTheBlockBitExact)
{
    const std::vector<float> x = BruitUniforme(4410, 1);
    EXPECT_EQ(Traite(banc, x), x);

    // Out-of-range bands and foreign codes are ignored.
    for (long bande : {-1L, 14L, 1000L})
        Regle(banc, bande, 0.5f, 12.0f);
    ParamResonnateur p;
    p.bande = 7;
    p.gainDb = 12.0f;
    banc.Parametrage(&p, 2);
    EXPECT_EQ(Traite(banc, x), x);

    // A band switched on and back off stops at once.
    Regle(banc, 7, 0.5f, 6.0f);
    Traite(banc, x);
    Regle(banc, 7, 0.5f, 0.0f);
    EXPECT_FALSE(banc.BandeActive(7));
    EXPECT_EQ(Traite(banc, x), x);
}

TEST_F(CResonnateurTest, SettledBandsMatchTheirAnalogPrototypes)
{
    struct Cas
    {
        long bande;
        float qualite;
        float gainDb;
        double hz;
    };
    const Cas cas[] = {
        {7, 0.5f, 6.0f, 1000.0},    // +6 dB at the centre
        {7, 0.5f, 6.0f, 1300.0},
        {7, 1.0f, 6.0f, 1100.0},    // eleven times narrower
        {7, 0.0f, 6.0f, 3000.0},    // eleven times wider
        {12, 0.5f, 12.0f, 6500.0},  // the narrow top peak (Q 2.33)
        {1, 0.75f, 12.0f, 160.0},
        {4, 0.2f, -12.0f, 350.0},
        {0, 0.5f, 12.0f, 20.0},     // low shelf lifts the bass...
        {0, 0.5f, 12.0f, 2000.0},   // ...and leaves the mids
        {13, 0.5f, 12.0f, 18000.0},
        {13, 0.5f, 12.0f, 200.0},
        {13, 0.5f, -12.0f, 15000.0},
    };
    for (const Cas& c : cas)
    {
        CResonnateur b;
        b.Init(kFe);
        Regle(b, c.bande, c.qualite, c.gainDb);
        Traite(b, std::vector<float>(4410));  // let the coefficients settle
        const std::vector<float> x = dsptest::Sinus(c.hz, kFe, kFe, 0.5);
        const std::vector<float> y = Traite(b, x);
        const std::vector<float> xs(x.begin() + 4410, x.end()), ys(y.begin() + 4410, y.end());
        EXPECT_NEAR(dsptest::GainDb(xs, ys, kFe, c.hz), GainAnalogiqueDb(c.bande, c.qualite, c.gainDb, c.hz), 0.02)
            << "band " << c.bande << " quality " << c.qualite << " gain " << c.gainDb << " at " << c.hz;
    }
    // The figures the knob promises, independently of the reference above.
    EXPECT_NEAR(GainAnalogiqueDb(7, 0.5f, 6.0f, 1000.0), 6.0, 1e-6);
    EXPECT_NEAR(GainAnalogiqueDb(0, 0.5f, 12.0f, 20.0), 12.0, 0.3);
    EXPECT_NEAR(GainAnalogiqueDb(0, 0.5f, 12.0f, 2000.0), 0.0, 0.1);
}

TEST_F(CResonnateurTest, CutUndoesTheBoostOfTheSameSize)
{
    CResonnateur coupe;
    coupe.Init(kFe);
    for (long bande : {0L, 5L, 12L, 13L})
    {
        Regle(banc, bande, 0.3f, 12.0f);
        Regle(coupe, bande, 0.3f, -12.0f);
    }
    Traite(coupe, Traite(banc, std::vector<float>(8820)));
    const std::vector<float> x = BruitUniforme(44100, 2);
    const std::vector<float> y = Traite(coupe, Traite(banc, x));
    double ecart = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        ecart = std::max(ecart, static_cast<double>(std::fabs(y[i] - x[i])));
    EXPECT_LT(ecart, 1e-4);
}

TEST_F(CResonnateurTest, ChangesGlideInsteadOfJumping)
{
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 8820, 0.5);
    Traite(banc, x);
    Regle(banc, 7, 0.5f, 12.0f);
    const std::vector<float> y = Traite(banc, x);
    // The 1.74 ms glide: after one block the gain is well on its way but not
    // there; after 50 ms it has arrived.
    const auto gainSur = [&](std::size_t debut, std::size_t n) {
        const std::vector<float> xs(x.begin() + debut, x.begin() + debut + n);
        const std::vector<float> ys(y.begin() + debut, y.begin() + debut + n);
        return dsptest::VersDb(dsptest::Rms(ys) / dsptest::Rms(xs));
    };
    EXPECT_LT(gainSur(0, 44), 9.0);
    EXPECT_NEAR(gainSur(4410, 4410), 12.0, 0.05);
}

TEST_F(CResonnateurTest, SilenceAfterSoundHoldsNoSubnormals)
{
    for (long bande = 0; bande < CResonnateur::kNbrBandes; ++bande)
        Regle(banc, bande, bande * 0.07f, (bande % 2) ? 12.0f : -9.0f);
    Traite(banc, BruitUniforme(4410, 3));
    const std::vector<float> y = Traite(banc, std::vector<float>(5 * kFe));
    EXPECT_EQ(dsptest::PremierSubnormal(y), -1);
    // Once the bands have rung out, the noise floor does not carry on into
    // the silence: the last second is exact zeros.
    EXPECT_EQ(dsptest::Crete(std::vector<float>(y.end() - kFe, y.end())), 0.0);
}

TEST_F(CResonnateurTest, RestartForgetsTheRinging)
{
    Regle(banc, 7, 1.0f, 12.0f);
    Traite(banc, BruitUniforme(4410, 5));
    banc.ReStart();
    const std::vector<float> y = Traite(banc, std::vector<float>(kBloc));
    EXPECT_EQ(dsptest::Crete(y), 0.0);
    // The band is still designed and running.
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 8820, 0.1);
    const std::vector<float> z = Traite(banc, x);
    EXPECT_NEAR(dsptest::VersDb(dsptest::Rms(std::vector<float>(z.begin() + 4410, z.end())) /
                                dsptest::Rms(std::vector<float>(x.begin() + 4410, x.end()))),
                12.0, 0.1);
}

TEST_F(CResonnateurTest, CommandsAndBlocksAllocateNothing)
{
    std::vector<float> x = BruitUniforme(kBloc, 4);
    dsptest::CompteurAllocations compteur;
    for (long bande = 0; bande < CResonnateur::kNbrBandes; ++bande)
        Regle(banc, bande, 0.5f, 3.0f);
    for (int k = 0; k < 100; ++k)
        banc.Traitement(x.data(), kBloc);
    banc.ChgtFreq(48000.0f);
    banc.Traitement(x.data(), kBloc);
    EXPECT_EQ(compteur.Compte(), 0u);
}
