/*
 * Tests a sample-and-hold module that takes its input at a clock or trigger instant and holds it
 * at the output. The fixture lends the module a shared power table, starts two voices and gives
 * each voice its own signal source. Reglages sends settings through Parametrage, and GestionSample
 * renders one 44-sample block. Prises feeds a ramp whose value equals the absolute sample index,
 * so each change in the output shows both when a value was taken and which input sample it holds.
 * SetUp must run before any Reglages, and TearDown ends the module with Fin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CSample.h"
#include "DspTestSupport.h"
#include "PiloteModule.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace
{
class CSampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The module reads the test's own table, so the clamping checks can compare its readings
        // with the table's first and last entries.
        param.tablePuissance64 = table.data();
        param.nbrPointsPuissance64 = static_cast<long>(table.size());
        param.minPuissance64 = TablesPartagees::kPuissanceMin;
        param.maxPuissance64 = TablesPartagees::kPuissanceMax;
        InitMoteur(sample, param, 2);
        for (long v = 0; v < 2; ++v)
        {
            // Each voice is put in the kEtatVoieSonne state before its signal buffer is attached
            // as the kEntreeSignal input.
            EtatVoie(sample, param, v, kEtatVoieSonne);
            sample.SetAdrBufferInput(CSample::kEntreeSignal, &signal[v].buffer, v);
        }
    }
    void TearDown() override { sample.Fin(); }
    // glissementMs is the glide time in milliseconds (10 ms is 441 samples at 44100 Hz), and a
    // syncTrigg of 1 selects trigger mode, as the trigger tests use it. All four fields go out in
    // one kCodeReglages call, so every call overwrites all of them.
    void Reglages(float rate, float glissementMs, long syncTrigg = 0, float amountFM = 0.0f)
    {
        param.rate = rate;
        param.tempsGlissement = glissementMs;
        param.syncTrigg = syncTrigg;
        param.amountFM = amountFM;
        sample.Parametrage(&param, CSample::kCodeReglages);
    }
    // Renders blocks with a ramp input (each sample carries its own index) and
    // returns the indices at which the held output changes, with its values.
    std::vector<long> Prises(long nbrBlocs, std::vector<float>* valeurs = nullptr)
    {
        const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
        std::vector<long> prises;
        // The comparison starts from the last sample already in the output, so a value held over
        // from an earlier call is not counted as a new take.
        float precedente = sortie->adrEch[43];
        for (long n = 0; n < nbrBlocs; ++n, ++bloc)
        {
            for (long i = 0; i < 44; ++i)
                signal[0].Bloc()[i] = static_cast<float>(bloc * 44 + i);
            sample.GestionSample();
            for (long i = 0; i < 44; ++i)
            {
                if (sortie->adrEch[i] != precedente)
                {
                    // The absolute index is recorded, so a held value equal to its own index
                    // proves it was taken at that sample.
                    prises.push_back(bloc * 44 + i);
                    if (valeurs)
                        valeurs->push_back(sortie->adrEch[i]);
                }
                precedente = sortie->adrEch[i];
            }
        }
        return prises;
    }

    const std::vector<float> table = TablesPartagees::ConstruitPuissance(64.0);
    ParamSample param;
    CSample sample;
    SourceBloc signal[2];
    long bloc = 0;
};
}  // namespace

TEST_F(CSampleTest, OneHertzClockTakesAValueEvery44100Samples)
{
    Reglages(1.0f, 0.0f);
    std::vector<float> valeurs;
    // 3100 blocks are 136400 samples: takes fall at 44099, 88199 and 132299, and the fourth, at
    // 176399, lies beyond the render.
    const auto prises = Prises(3100, &valeurs);
    ASSERT_EQ(prises.size(), 3u);
    // The phase counts whole blocks until it is within a block of the period:
    // the first value is taken at sample 44100 - 1 of the phase count.
    EXPECT_EQ(prises[0], 44099);
    EXPECT_EQ(prises[1] - prises[0], 44100);
    EXPECT_EQ(prises[2] - prises[1], 44100);
    for (size_t k = 0; k < prises.size(); ++k)
        EXPECT_EQ(valeurs[k], static_cast<float>(prises[k])) << "holds the input of the sampling instant";
}

TEST_F(CSampleTest, ModulationScalesTheClockThroughThePowerTable)
{
    SourceBloc mod;
    mod.Constante(1.0f);
    sample.SetAdrBufferInput(CSample::kEntreeModulation, &mod.buffer, 0);
    Reglages(10.0f, 0.0f, 0, 0.5f);  // 10 Hz times 64^0.5 = 80 Hz: a period of 551.25 samples
    const auto prises = Prises(200);
    ASSERT_GT(prises.size(), 10u);
    // prises[0] is skipped, and the mean interval runs from the second take to the last over size
    // minus 2 intervals.
    const double periode = static_cast<double>(prises.back() - prises[1]) / static_cast<double>(prises.size() - 2);
    EXPECT_NEAR(periode, 551.25, 0.5);

    // 64 to the power 0.5 is 8, the same factor that turns 10 Hz into 80 Hz above.
    EXPECT_NEAR(sample.Puissance64(0.5f), 8.0f, 1e-3f);
    // Exponents below the table's range, and NaN, read the first entry; those above read the last.
    EXPECT_EQ(sample.Puissance64(-3.0f), table.front());
    EXPECT_EQ(sample.Puissance64(-7.0f), table.front());
    EXPECT_EQ(sample.Puissance64(3.0f), table.back());
    EXPECT_EQ(sample.Puissance64(NAN), table.front());
}

TEST_F(CSampleTest, BuildsItsOwnPowerTableWhenNoneIsLent)
{
    // After Fin, a re-Init with a null table makes the module build its own table. It must read
    // the same as the shared table taken as 8192 points over -3 to 3.
    sample.Fin();
    param.tablePuissance64 = nullptr;
    sample.Init(&param, CSample::kCodeNbrVoies, 44100);
    for (float x : {-3.0f, -1.1f, 0.0f, 0.5f, 2.9f})
        EXPECT_EQ(sample.Puissance64(x), LitTablePuissance({8192, table.data(), -3.0f, 3.0f}, x));
}

TEST_F(CSampleTest, OutputIsMarkedAudioRateAbove250Hz)
{
    const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
    // 250 Hz is still marked slow, so the boundary lies strictly above 250 Hz.
    for (auto [rate, lente] : {std::pair{200.0f, 1L}, std::pair{250.0f, 1L}, std::pair{300.0f, 0L}})
    {
        Reglages(rate, 0.0f);
        sample.GestionSample();
        EXPECT_EQ(sortie->lente, lente) << rate << " Hz";
    }
}

TEST_F(CSampleTest, TriggerModeTakesOneValuePerRisingGateAndPerRetrigger)
{
    Reglages(1.0f, 0.0f, 1);
    SourceBloc trigg(kFluxTrigger);
    sample.SetAdrBufferInput(CSample::kEntreeTrigg, &trigg.buffer, 0);
    const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
    struct Pas
    {
        int64_t gate, retrigg;
        float attendu;  // held value after the block; the input is 10 x the block number
    };
    // Trace: block 1's rising gate takes 10. Block 2's held gate takes nothing. Block 3's
    // retrigger takes 30. The gate falls in block 5 and the output keeps 30, and the new rise in
    // block 6 takes 60.
    const Pas pas[] = {{0, 0, 0.0f}, {1, 0, 10.0f}, {1, 0, 10.0f}, {1, 1, 30.0f},
                       {1, 0, 30.0f}, {0, 0, 30.0f}, {1, 0, 60.0f}};
    for (long n = 0; n < static_cast<long>(std::size(pas)); ++n)
    {
        signal[0].Constante(10.0f * n);
        trigg.Gate(pas[n].gate, pas[n].retrigg);
        sample.GestionSample();
        EXPECT_EQ(sortie->adrEch[43], pas[n].attendu) << "block " << n;
        EXPECT_EQ(sortie->lente, 1);
    }
}

TEST_F(CSampleTest, GlideApproachesTheHeldValueWithItsTimeConstant)
{
    Reglages(1.0f, 10.0f, 1);  // 10 ms: 441 samples
    SourceBloc trigg(kFluxTrigger);
    sample.SetAdrBufferInput(CSample::kEntreeTrigg, &trigg.buffer, 0);
    const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
    signal[0].Constante(1.0f);
    trigg.Gate(1);
    std::vector<float> y;
    for (int n = 0; n < 60; ++n)
    {
        sample.GestionSample();
        Enregistre(sortie, y);
    }
    // 1 - e^-1 is about 0.632, reached after one time constant, so the crossing index should be
    // near 441 samples.
    const auto atteint = std::find_if(y.begin(), y.end(), [](float x) { return x >= 1.0f - std::exp(-1.0f); });
    EXPECT_NEAR(static_cast<double>(atteint - y.begin()), 440.0, 2.0);
}

// With a period below one sample every sample is taken; the phase must stay
// below the period, so that a later slow clock holds for its whole period.
TEST_F(CSampleTest, ClockAboveTheSampleRateKeepsItsPhaseBounded)
{
    Reglages(1e6f, 0.0f);
    std::vector<float> valeurs;
    const auto prises = Prises(2000, &valeurs);
    // 2000 blocks are 88000 samples. Sample 0 carries 0, which matches the held start, so only
    // 87999 changes are seen.
    ASSERT_EQ(prises.size(), 2000u * 44u - 1u);
    EXPECT_EQ(valeurs.back(), static_cast<float>(2000 * 44 - 1)) << "tracks its input sample by sample";

    Reglages(1.0f, 0.0f);
    const auto apres = Prises(1000);
    // 1000 blocks are 44000 samples, less than a 1 Hz period, so a phase kept below the period
    // allows no take here.
    EXPECT_TRUE(apres.empty()) << "first take after the change at " << apres.front();
}

// A rate raised so far that the period falls below the phase counted so
// far (phase about 30000, period 441) catches up one period per sample,
// tracking its input for about 68 samples, then clocks at the new rate.
TEST_F(CSampleTest, PeriodShrunkBelowThePhaseCatchesUpAPeriodPerSample)
{
    Reglages(1.0f, 0.0f);
    ASSERT_TRUE(Prises(682).empty());  // phase 682 x 44 = 30008
    // At 100 Hz the period is 441 samples, and 30008 / 441 is about 68, the expected number of
    // samples taken one by one.
    Reglages(100.0f, 0.0f);
    std::vector<float> valeurs;
    const auto prises = Prises(40, &valeurs);
    ASSERT_FALSE(prises.empty());
    size_t suite = 1;
    while (suite < prises.size() && prises[suite] == prises[suite - 1] + 1)
        ++suite;
    EXPECT_EQ(prises.front(), 682 * 44);
    EXPECT_NEAR(static_cast<double>(suite), 68.0, 1.0);
    for (size_t k = 0; k < suite; ++k)
        ASSERT_EQ(valeurs[k], static_cast<float>(prises[k])) << k;
    ASSERT_GT(prises.size(), suite + 2);
    EXPECT_EQ(prises[suite + 2] - prises[suite + 1], 441) << "then the new period";
}

TEST_F(CSampleTest, SharedSourceRendersVoiceZeroOnlyAndMarksTheOutputs)
{
    Reglages(1000.0f, 0.0f);
    const BufferAudio* s0 = sample.GetAdrOutput(CSample::kSortie, 0);
    const BufferAudio* s1 = sample.GetAdrOutput(CSample::kSortie, 1);
    signal[0].Constante(0.5f);
    signal[1].Constante(0.25f);
    // Marking voice 0's input as shared makes only voice 0 render. Voice 1's output stays 0
    // although its own input carries 0.25.
    signal[0].buffer.sourceCommune = 1;
    for (int n = 0; n < 5; ++n)
        sample.GestionSample();
    EXPECT_EQ(s0->sourceCommune, 1);
    EXPECT_EQ(s1->sourceCommune, 1);
    EXPECT_EQ(s0->adrEch[43], 0.5f);
    EXPECT_EQ(s1->adrEch[43], 0.0f);

    signal[0].buffer.sourceCommune = 0;
    for (int n = 0; n < 5; ++n)
        sample.GestionSample();
    EXPECT_EQ(s0->sourceCommune, 0);
    EXPECT_EQ(s1->sourceCommune, 0);
    EXPECT_EQ(s1->adrEch[43], 0.25f);
}

TEST_F(CSampleTest, GlideToZeroStaysNormalAndBlocksAllocateNothing)
{
    Reglages(1.0f, 1.0f, 1);
    SourceBloc trigg(kFluxTrigger);
    sample.SetAdrBufferInput(CSample::kEntreeTrigg, &trigg.buffer, 0);
    const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
    // The counter starts after the setup, so it counts only what is allocated while blocks are
    // rendered.
    dsptest::CompteurAllocations compteur;
    signal[0].Constante(1.0f);
    trigg.Gate(1);
    for (int n = 0; n < 20; ++n)
        sample.GestionSample();
    signal[0].Constante(0.0f);
    // A retrigger with input 0 starts a 1 ms glide down to 0. Over 3000 blocks the decay would
    // pass through the subnormal range if nothing stopped it.
    trigg.Gate(1, 1);
    for (int n = 0; n < 3000; ++n)
    {
        sample.GestionSample();
        ASSERT_EQ(dsptest::PremierSubnormal(sortie->adrEch, 44), -1) << "block " << n;
    }
    EXPECT_EQ(compteur.Compte(), 0u);
}

TEST_F(CSampleTest, ReleasingTheLastUserClearsTheOutputOnce)
{
    Reglages(5000.0f, 0.0f);
    signal[0].Constante(0.7f);
    const BufferAudio* sortie = sample.GetAdrOutput(CSample::kSortie, 0);
    sample.GestionSample();
    ASSERT_EQ(sortie->adrEch[43], 0.7f);
    // Output 0 is the only output taken, so releasing it switches the module off. The next block
    // clears the output, including the nine samples before index 0.
    sample.LibereAdrOutput(CSample::kSortie, 0);
    EXPECT_FALSE(sample.OnOff());
    sample.GestionSample();
    for (long i = -9; i < 44; ++i)
        ASSERT_EQ(sortie->adrEch[i], 0.0f);
}
