#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CRingMod.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "PiloteModule.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace
{
class CRingModTest : public ::testing::Test
{
protected:
    void SetUp() override { Prepare(sinus.data()); }
    // A null table leaves the module to build its own.
    void Prepare(const float* tableSinus)
    {
        param.tableSinus = tableSinus;
        param.nbrPointsSinus = TablesPartagees::kTailleSinus;
        InitMoteur(ring, param, 2);
        param.voie = 0;
        param.mode = kEtatVoieSonne;
        ring.Parametrage(&param, CRingMod::kCodeEtatVoie);
        ring.SetAdrBufferInput(CRingMod::kEntreeAudio, &audio.buffer, 0);
        sortie = ring.GetAdrOutput(CRingMod::kSortie, 0);
    }
    void TearDown() override { ring.Fin(); }
    void Reglages(float frequence, float profondeur, bool surEchantillonnage)
    {
        param.frequence = frequence;
        param.valeur = profondeur;
        param.mode = surEchantillonnage ? 1 : 0;
        ring.Parametrage(&param, CRingMod::kCodeReglages);
    }
    // Renders a signal through input 1 and returns the output after the
    // first `saut` blocks (depth glide and filter start-up).
    std::vector<float> Rend(const std::vector<float>& entree, long saut = 4)
    {
        std::vector<float> y;
        const long blocs = static_cast<long>(entree.size()) / 44;
        for (long n = 0; n < blocs; ++n)
        {
            audio.Copie(entree, n);
            ring.GestionRingMod();
            if (n >= saut)
                Enregistre(sortie, y);
        }
        return y;
    }

    const std::vector<float> sinus = TablesPartagees::ConstruitSinus();
    ParamRingMod param;
    CRingMod ring;
    SourceBloc audio;
    BufferAudio* sortie = nullptr;
};

// Level in dB (full-scale sine = 0 dB) of the component at f: the energy of
// the Hann main lobe (three bins each side) is 1.5 for a full-scale sine
// wherever it falls between bins, so no scalloping enters the figure.
double NiveauDb(const std::vector<float>& x, double f, double fe = kFe)
{
    const auto s = dsptest::Spectre(x);
    const double pas = fe / static_cast<double>(2 * (s.size() - 1));
    const long centre = std::lround(f / pas);
    double energie = 0.0;
    for (long k = std::max(0L, centre - 3); k <= centre + 3 && k < static_cast<long>(s.size()); ++k)
        energie += s[k] * s[k];
    return 10.0 * std::log10(energie / 1.5);
}
}  // namespace

TEST_F(CRingModTest, SineCarrierGivesSumAndDifferenceOnly)
{
    for (bool surEch : {false, true})
    {
        SetUp();
        Reglages(300.0f, 1.0f, surEch);
        const auto y = Rend(dsptest::Sinus(1000.0, kFe, 44 * 400, 1.0));
        const double bande = surEch ? 0.1 : 0.01;  // the 2x chain's passband ripple and gain
        EXPECT_NEAR(NiveauDb(y, 700.0), -6.02, bande + 0.05) << (surEch ? "2x" : "1x");
        EXPECT_NEAR(NiveauDb(y, 1300.0), -6.02, bande + 0.05);
        EXPECT_LT(NiveauDb(y, 300.0), -60.0) << "carrier";
        EXPECT_LT(NiveauDb(y, 1000.0), -60.0) << "input";
        TearDown();
    }
}

TEST_F(CRingModTest, DepthZeroPassesTheInputInEveryMode)
{
    SourceBloc mult;
    mult.Constante(0.7f);
    for (int k = 0; k < 4; ++k)
    {
        SetUp();
        if (k >= 2)
            ring.SetAdrBufferInput(CRingMod::kEntreeMultiplicateur, &mult.buffer, 0);
        Reglages(440.0f, 0.0f, k % 2 == 1);
        const auto x = dsptest::Sinus(1234.0, kFe, 44 * 20, 0.8);
        const auto y = Rend(x, 0);
        EXPECT_TRUE(std::equal(y.begin() + 44 * 3, y.end(), x.begin() + 44 * 3)) << "mode " << k;
        TearDown();
    }
}

TEST_F(CRingModTest, DepthOneWithoutOversamplingIsInputTimesSine)
{
    Reglages(441.0f, 1.0f, false);
    audio.Constante(0.5f);
    std::vector<float> y;
    for (int n = 0; n < 10; ++n)
    {
        ring.GestionRingMod();
        Enregistre(sortie, y);
    }
    // 8192 x 441 / 44100 = 81.92 points per sample, read between table points.
    float phase = 0.0f;
    for (size_t i = 0; i < y.size(); ++i)
    {
        phase += 81.92f;
        while (phase > 8191.0f)
            phase -= 8192.0f;
        const long j = static_cast<long>(phase);
        const float f = phase - static_cast<float>(j);
        const float s = (1.0f - f) * sinus[j] + f * sinus[j + 1];
        ASSERT_EQ(y[i], 0.0f * 0.5f + 0.5f * (s * 1.0f)) << i;
    }
}

// 20 kHz times 5 kHz: the 25 kHz sum folds to 19.1 kHz at the base rate.
// At twice the rate it falls in the decimator's stopband; only the
// interpolator's 24.1 kHz image leaks to 19.1 kHz.
TEST_F(CRingModTest, OversamplingKeepsTheSumFromFoldingBack)
{
    struct Cas
    {
        bool surEch;
        double alias, aliasTolerance;
    };
    for (const Cas& c : {Cas{false, -6.0, 0.5}, Cas{true, -200.0, 0.0}})
    {
        SetUp();
        Reglages(5000.0f, 1.0f, c.surEch);
        const auto y = Rend(dsptest::Sinus(20000.0, kFe, 44 * 400, 1.0));
        const double alias = NiveauDb(y, 19100.0);
        if (c.surEch)
        {
            EXPECT_LT(alias, -70.0);
            EXPECT_NEAR(NiveauDb(y, 15000.0), -19.0, 1.5) << "the 20 kHz input lies in the filter's transition band";
            RecordProperty("alias_19k1_2x_dB", std::to_string(alias));
            RecordProperty("bande_15k_2x_dB", std::to_string(NiveauDb(y, 15000.0)));
        }
        else
        {
            EXPECT_NEAR(alias, c.alias, c.aliasTolerance);
            EXPECT_NEAR(NiveauDb(y, 15000.0), -6.02, 0.1);
        }
        TearDown();
    }
}

TEST_F(CRingModTest, DepthModulationFollowsItsLawAndClamps)
{
    SourceBloc mult, dm;
    mult.Constante(0.0f);  // the product vanishes: the output is (1 - D) x input
    ring.SetAdrBufferInput(CRingMod::kEntreeMultiplicateur, &mult.buffer, 0);
    ring.SetAdrBufferInput(CRingMod::kEntreeProfondeur, &dm.buffer, 0);
    Reglages(100.0f, 0.0f, false);
    audio.Constante(1.0f);
    struct Cas
    {
        float lecture, amount, profondeur;
    };
    // (0 + 0.01) x 10^(2 d): d = 0.5 gives 0.1; d = 1.5 gives 10, clamped to 1.
    for (const Cas& c : {Cas{0.5f, 1.0f, 0.1f}, Cas{0.75f, 2.0f, 1.0f}, Cas{-5.0f, 1.0f, 1e-12f}, Cas{0.0f, 1.0f, 0.0f}})
    {
        dm.Constante(c.lecture);
        param.valeur = c.amount;
        ring.Parametrage(&param, CRingMod::kCodeAmountProfondeur);
        for (int n = 0; n < 4; ++n)
            ring.GestionRingMod();
        EXPECT_NEAR(sortie->adrEch[43], 1.0f - c.profondeur, 1e-6f) << "reading " << c.lecture;
    }
}

TEST_F(CRingModTest, OscillatorFrequencyIsModulatedAndClamped)
{
    SourceBloc fm;
    struct Cas
    {
        float base;
        bool module;
        float lecture;
        double attendu;
    };
    const Cas cas[] = {
        {8000.0f, false, 0.0f, 5000.0},  // above the ceiling
        {1000.0f, true, 0.5f, 5000.0},   // 1000 x 64^0.5 = 8000, clamped
        {1000.0f, true, -0.5f, 125.0},   // 1000 / 8
        {1000.0f, true, 0.0f, 1000.0},   // a reading of 0 leaves the base
    };
    for (const Cas& c : cas)
    {
        SetUp();
        if (c.module)
            ring.SetAdrBufferInput(CRingMod::kEntreeFM, &fm.buffer, 0);
        fm.Constante(c.lecture);
        Reglages(c.base, 1.0f, false);
        const auto y = Rend(std::vector<float>(44 * 400, 1.0f));
        EXPECT_NEAR(dsptest::FrequenceDominante(y, kFe, 20.0), c.attendu, c.attendu * 0.002) << c.base << " " << c.lecture;
        TearDown();
    }
    // A base of 0 runs at 0.01 Hz: a quarter of a second moves the phase by a
    // fortieth of a degree, so the output stays near zero.
    SetUp();
    Reglages(0.0f, 1.0f, false);
    const auto y = Rend(std::vector<float>(44 * 250, 1.0f), 0);
    EXPECT_GT(dsptest::Crete(y), 0.0);
    EXPECT_LT(dsptest::Crete(y), 2.0 * 3.1416 * 0.01 * 0.26);
}

TEST_F(CRingModTest, RateChangeKeepsTheOscillatorFrequency)
{
    ring.ChgtFreq(48000.0f);
    Reglages(100.0f, 1.0f, false);
    const auto y = Rend(std::vector<float>(44 * 1200, 1.0f));
    EXPECT_NEAR(dsptest::FrequenceDominante(y, 48000.0, 20.0), 100.0, 0.2);
}

TEST_F(CRingModTest, ReleasedOutputIsZeroedOnceThenLeftAlone)
{
    Reglages(300.0f, 0.5f, true);
    audio.Constante(0.5f);
    dsptest::CompteurAllocations compteur;
    for (int n = 0; n < 5; ++n)
        ring.GestionRingMod();
    EXPECT_EQ(compteur.Compte(), 0u);
    ASSERT_NE(sortie->adrEch[43], 0.0f);
    ring.LibereAdrOutput(CRingMod::kSortie, 0);
    EXPECT_FALSE(ring.OnOff());
    ring.GestionRingMod();
    EXPECT_EQ(dsptest::Crete(std::vector<float>(sortie->adrEch - 9, sortie->adrEch + 44)), 0.0);
    sortie->adrEch[5] = 3.0f;
    ring.GestionRingMod();
    EXPECT_EQ(sortie->adrEch[5], 3.0f);
}

TEST_F(CRingModTest, IdleVoiceIsClearedAndBuildsItsOwnSineWithoutATable)
{
    ring.Fin();
    Prepare(nullptr);
    Reglages(441.0f, 1.0f, false);
    audio.Constante(1.0f);
    ring.GestionRingMod();
    EXPECT_NEAR(sortie->adrEch[0], 0.08f * sinus[81] + 0.92f * sinus[82], 1e-6f)
        << "the module's own table matches the shared one";
    param.voie = 0;
    param.mode = kEtatVoieRepos;
    ring.Parametrage(&param, CRingMod::kCodeEtatVoie);
    ring.GestionRingMod();
    EXPECT_EQ(dsptest::Crete(std::vector<float>(sortie->adrEch - 9, sortie->adrEch + 44)), 0.0);
}
