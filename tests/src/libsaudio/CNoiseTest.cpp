/*
 * Tests the noise module: two white and two pink outputs per voice, a one-pole low-pass and
 * high-pass, idle voices, rate changes and block rendering without allocation. Each test calls
 * Prepare first, which sets up the module and marks its voices sounding. It then sets cutoffs
 * through Coupures, takes input and output buffers, and runs GestionNoise once per block. Rend
 * records the chosen outputs block by block. Welch, PuissanceBande and Correlation reduce those
 * recordings to spectra and correlation figures for the checks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "AllocationCounter.h"
#include "CNoise.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "PiloteModule.h"
#include "SourceBloc.h"

namespace
{
class CNoiseTest : public ::testing::Test
{
protected:
    // Every voice is set sounding because an idle voice is not rendered, as the idle-voice test
    // shows, so an unmarked voice would leave its outputs at zero.
    void Prepare(long nbrVoies, long fe = 44100)
    {
        InitMoteur(noise, param, nbrVoies, fe);
        for (long v = 0; v < nbrVoies; ++v)
            Etat(v, kEtatVoieSonne);
    }
    void Etat(long v, long etat) { EtatVoie(noise, param, v, etat); }
    // Both cutoffs are written before one Parametrage call with kCodeCoupures applies them
    // together; a cutoff of 0 gives the pole p = 1 traced in the zero-cutoff test.
    void Coupures(float bas, float haut)
    {
        param.frequenceBas = bas;
        param.frequenceHaut = haut;
        noise.Parametrage(&param, CNoise::kCodeCoupures);
    }
    void TearDown() override { noise.Fin(); }

    // Renders n blocks and records the listed (port, voice) outputs.
    std::vector<std::vector<float>> Rend(long nbrBlocs, const std::vector<std::pair<long, long>>& sorties)
    {
        // The buffers are taken before the first block, so each port is already in use when
        // GestionNoise runs.
        std::vector<BufferAudio*> b;
        for (auto [port, voie] : sorties)
            b.push_back(noise.GetAdrOutput(port, voie));
        std::vector<std::vector<float>> r(sorties.size());
        for (long n = 0; n < nbrBlocs; ++n)
        {
            noise.GestionNoise();
            for (size_t k = 0; k < b.size(); ++k)
                Enregistre(b[k], r[k]);
        }
        return r;
    }

    ParamNoise param;
    CNoise noise;
};

// Power spectral density averaged over Hann-windowed segments.
std::vector<double> Welch(const std::vector<float>& x, size_t taille)
{
    // A real spectrum of taille points has taille/2 + 1 bins, from DC to half the rate. Segments
    // overlap by half: 4000 blocks of 44 samples give 176000 samples, and with taille 4096 that is
    // 84 segments.
    std::vector<double> moyenne(taille / 2 + 1, 0.0);
    size_t nbr = 0;
    for (size_t debut = 0; debut + taille <= x.size(); debut += taille / 2, ++nbr)
    {
        const auto s = dsptest::Spectre(std::vector<float>(x.begin() + debut, x.begin() + debut + taille));
        for (size_t k = 0; k < moyenne.size(); ++k)
            moyenne[k] += s[k] * s[k];
    }
    // If x is shorter than taille, nbr stays 0 and every average becomes NaN.
    for (double& m : moyenne)
        m /= static_cast<double>(nbr);
    return moyenne;
}

// Returns the mean, not the sum, of the bins whose frequency lies in [bas, haut), so wide and
// narrow bands compare directly. At 44100 Hz with taille 4096 the bins are 10.77 Hz apart, and 125
// to 250 Hz covers bins 12 through 23.
double PuissanceBande(const std::vector<double>& psd, size_t taille, double bas, double haut)
{
    const double pas = kFe / static_cast<double>(taille);
    double somme = 0.0;
    long n = 0;
    for (size_t k = static_cast<size_t>(std::ceil(bas / pas)); k * pas < haut && k < psd.size(); ++k, ++n)
        somme += psd[k];
    return somme / static_cast<double>(n);
}

// This is the Pearson coefficient. It reads b up to a.size(), so both inputs must be at least that
// long.
double Correlation(const std::vector<float>& a, const std::vector<float>& b)
{
    const double ma = dsptest::Moyenne(a), mb = dsptest::Moyenne(b);
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
    {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}
}  // namespace

TEST_F(CNoiseTest, WhiteIsBoundedAndFlatWithinOneDecibelPerOctave)
{
    Prepare(1);
    const auto r = Rend(4000, {{CNoise::kSortieBlancA, 0}, {CNoise::kSortieBlancB, 0}});
    for (const auto& blanc : r)
    {
        EXPECT_LE(dsptest::Crete(blanc), 1.0);
        EXPECT_NEAR(dsptest::Moyenne(blanc), 0.0, 0.01);
        const auto psd = Welch(blanc, 4096);
        // The reference is the mean power from 100 Hz to 20 kHz. Each octave from 125 Hz to 16 kHz
        // (seven octaves) must stay within 1 dB of it, taken as an amplitude ratio.
        const double reference = PuissanceBande(psd, 4096, 100.0, 20000.0);
        for (double bas = 125.0; bas < 16000.0; bas *= 2.0)
            EXPECT_NEAR(dsptest::VersDb(std::sqrt(PuissanceBande(psd, 4096, bas, 2.0 * bas) / reference)), 0.0, 1.0)
                << "octave from " << bas << " Hz";
    }
}

TEST_F(CNoiseTest, PinkFallsThreeDecibelsPerOctaveFrom200HzTo10kHz)
{
    Prepare(1);
    // 10.5 seconds of blocks lets segments of 8192 points, about 5.4 Hz per bin, average enough to
    // resolve the 200 Hz band.
    const long blocs = static_cast<long>(10.5 * kFe) / kNbrEchSynthese;
    const auto r = Rend(blocs, {{CNoise::kSortieRoseA, 0}, {CNoise::kSortieRoseB, 0}});
    for (const auto& rose : r)
    {
        EXPECT_LE(dsptest::Crete(rose), 2.0);
        const auto psd = Welch(rose, 8192);
        // Least-squares slope of the half-octave band levels against octaves.
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        int n = 0;
        // The half-octave bands run from 200 Hz; the eleventh starts at 6400 Hz and ends at 9051
        // Hz, since the next would end at 12800 Hz. The 1.001 allows for rounding in the repeated
        // product.
        for (double bas = 200.0; bas * std::sqrt(2.0) <= 10000.0 * 1.001; bas *= std::sqrt(2.0), ++n)
        {
            // bas times 2^0.25 is the geometric centre of the band [bas, bas·√2], so x is the band
            // centre in octaves.
            const double x = std::log2(bas * std::pow(2.0, 0.25));
            const double y = 10.0 * std::log10(PuissanceBande(psd, 8192, bas, bas * std::sqrt(2.0)));
            sx += x, sy += y, sxx += x * x, sxy += x * y;
        }
        // The least-squares slope of y against x, in dB per octave; pink noise should fall near
        // -3.
        const double pente = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        EXPECT_NEAR(pente, -3.0, 0.5);
        RecordProperty("pente_rose_dB_par_octave", std::to_string(pente));
    }
}

TEST_F(CNoiseTest, ChannelsAndVoiceSlotsAreUncorrelated)
{
    // Three voices make slots 1 and 2 available. Four outputs give six pairs, each required to
    // stay below 0.01 correlation.
    Prepare(3);
    const auto r = Rend(10000, {{CNoise::kSortieBlancA, 0},
                                {CNoise::kSortieBlancB, 0},
                                {CNoise::kSortieBlancA, 1},
                                {CNoise::kSortieBlancB, 2}});
    for (size_t i = 0; i < r.size(); ++i)
        for (size_t j = i + 1; j < r.size(); ++j)
            EXPECT_LT(std::fabs(Correlation(r[i], r[j])), 0.01) << i << " against " << j;
}

TEST_F(CNoiseTest, PinkAloneStillWritesItsWhiteBlockAndIdleVoicesStayStill)
{
    Prepare(2);
    Etat(1, kEtatVoieRepos);
    noise.GetAdrOutput(CNoise::kSortieRoseA, 0);
    noise.GetAdrOutput(CNoise::kSortieRoseA, 1);
    // Ports are counted per port: voice 1's pink is taken as well.
    BufferAudio* blanc0 = noise.GetAdrOutput(CNoise::kSortieBlancA, 0);
    noise.LibereAdrOutput(CNoise::kSortieBlancA, 0);
    noise.GestionNoise();
    EXPECT_GT(dsptest::Rms(std::vector<float>(blanc0->adrEch, blanc0->adrEch + 44)), 0.1);
    // White B and voice 1's pink are fetched only after the block, so they show what that block
    // left there. The loop also covers the nine guard samples before the block.
    BufferAudio* blancB = noise.GetAdrOutput(CNoise::kSortieBlancB, 0);
    noise.LibereAdrOutput(CNoise::kSortieBlancB, 0);
    BufferAudio* rose1 = noise.GetAdrOutput(CNoise::kSortieRoseA, 1);
    noise.LibereAdrOutput(CNoise::kSortieRoseA, 1);
    for (long i = -9; i < 44; ++i)
    {
        EXPECT_EQ(blancB->adrEch[i], 0.0f) << "white B is not generated for pink A";
        EXPECT_EQ(rose1->adrEch[i], 0.0f) << "an idle voice is not rendered";
    }
}

struct CasFiltre
{
    bool passeBas;
    float coupure;
    double frequenceTest;
    long fe = 44100;
};

// Names each case in the test list by what it sets rather than by its raw
// bytes, whose padding differs from one build to the next.
void PrintTo(const CasFiltre& c, std::ostream* os)
{
    *os << (c.passeBas ? "lowpass_" : "highpass_") << c.coupure << "Hz_tone" << c.frequenceTest << "Hz_rate" << c.fe;
}

// Reuses CNoiseTest's setup and teardown, with one CasFiltre per instance.
class CNoiseFiltreTest : public CNoiseTest, public ::testing::WithParamInterface<CasFiltre>
{
};

// The utility filters are one-pole sections with pole p = (2 f / rate - 1)^2:
// low-pass y = x - (x - y) p, high-pass y = p (x - x' + y). The pole stays
// below 1 up to the rate itself: the top of the cutoff curve (22045 Hz) at
// 32 kHz gives p = 0.143, still a filter on both sides.
TEST_P(CNoiseFiltreTest, GainMatchesTheOnePoleResponse)
{
    const CasFiltre cas = GetParam();
    const double fe = static_cast<double>(cas.fe);
    Prepare(1, cas.fe);
    Coupures(cas.passeBas ? cas.coupure : 0.0f, cas.passeBas ? 0.0f : cas.coupure);
    const long entree = cas.passeBas ? CNoise::kEntreePasseBas : CNoise::kEntreePasseHaut;
    const long port = cas.passeBas ? CNoise::kSortiePasseBas : CNoise::kSortiePasseHaut;
    SourceBloc source;
    noise.SetAdrBufferInput(entree, &source.buffer, 0);
    const BufferAudio* sortie = noise.GetAdrOutput(port, 0);

    const long blocs = 400;
    const auto sinus = dsptest::Sinus(cas.frequenceTest, fe, blocs * 44, 0.5);
    std::vector<float> x, y;
    for (long n = 0; n < blocs; ++n)
    {
        source.Copie(sinus, n);
        noise.GestionNoise();
        if (n >= 100)  // coefficient glide (5 ms) and filter transient are over
        {
            x.insert(x.end(), source.Bloc(), source.Bloc() + 44);
            Enregistre(sortie, y);
        }
    }
    // The pole follows the formula above the test. For example, 1000 Hz at 44100 Hz gives u =
    // -0.9546 and p = 0.911.
    const double u = 2.0 * cas.coupure / fe - 1.0, p = u * u;
    const std::complex<double> z = std::polar(1.0, -2.0 * kPi * cas.frequenceTest / fe);
    // The gain comes from the low-pass (1 - p)/(1 - p z) or the high-pass p(1 - z)/(1 - p z), with
    // z = e^{-jω} standing for one sample of delay.
    const std::complex<double> h = cas.passeBas ? (1.0 - p) / (1.0 - p * z) : p * (1.0 - z) / (1.0 - p * z);
    EXPECT_NEAR(dsptest::GainDb(x, y, fe, cas.frequenceTest), dsptest::VersDb(std::abs(h)), 0.05);
}

// The two 32 kHz cases put the cutoff above half the rate, where the pole is 0.143.
INSTANTIATE_TEST_SUITE_P(Cas, CNoiseFiltreTest,
                         ::testing::Values(CasFiltre{true, 1000.0f, 2000.0}, CasFiltre{true, 8000.0f, 5000.0},
                                           CasFiltre{false, 1000.0f, 300.0}, CasFiltre{false, 3000.0f, 6000.0},
                                           CasFiltre{true, 22045.0f, 12000.0, 32000},
                                           CasFiltre{false, 22045.0f, 12000.0, 32000}));

// With p = 1 the low-pass gives y = x - (x - y) = y, so it holds its starting 0. The high-pass
// gives 0.75 - 0 + 0 = 0.75 on the first sample, then 0.75 - 0.75 + 0.75, so the step holds.
TEST_F(CNoiseTest, ZeroCutoffHoldsTheLowPassAndPassesChangesThroughTheHighPass)
{
    Prepare(1);
    Coupures(0.0f, 0.0f);
    SourceBloc source;
    source.Constante(0.75f);
    noise.SetAdrBufferInput(CNoise::kEntreePasseBas, &source.buffer, 0);
    noise.SetAdrBufferInput(CNoise::kEntreePasseHaut, &source.buffer, 0);
    const auto r = Rend(200, {{CNoise::kSortiePasseBas, 0}, {CNoise::kSortiePasseHaut, 0}});
    EXPECT_EQ(dsptest::Crete(r[0]), 0.0);
    EXPECT_EQ(r[1].front(), 0.75f);
    EXPECT_EQ(r[1].back(), 0.75f) << "the step does not decay";
}

TEST_F(CNoiseTest, FilterWithoutInputKeepsItsLastBlock)
{
    Prepare(1);
    Coupures(2000.0f, 0.0f);
    SourceBloc source;
    source.Constante(1.0f);
    noise.SetAdrBufferInput(CNoise::kEntreePasseBas, &source.buffer, 0);
    const BufferAudio* sortie = noise.GetAdrOutput(CNoise::kSortiePasseBas, 0);
    for (int n = 0; n < 3; ++n)
        noise.GestionNoise();
    // The copy spans the nine guard samples as well as the 44 block samples, so the guard must
    // also survive the loss of input.
    const std::vector<float> avant(sortie->adrEch - 9, sortie->adrEch + 44);
    noise.LibereAdrInput(CNoise::kEntreePasseBas, 0);
    noise.GestionNoise();
    EXPECT_EQ(std::vector<float>(sortie->adrEch - 9, sortie->adrEch + 44), avant);
}

// At 16 kHz the top cutoff of the parameter curve (22045 Hz) lies above the
// sample rate, where the unclamped coefficient (2f/fs - 1)^2 is about 3.
TEST_F(CNoiseTest, CutoffAboveTheSampleRateStaysStable)
{
    for (bool parChangement : {false, true})
    {
        // One pass sets 16 kHz from the start, and the other reaches it through ChgtFreq after the
        // cutoffs are set; each must give a stable filter.
        Prepare(1, parChangement ? 44100 : 16000);
        Coupures(22045.0f, 22045.0f);
        if (parChangement)
            noise.ChgtFreq(16000.0f);
        SourceBloc source;
        noise.SetAdrBufferInput(CNoise::kEntreePasseBas, &source.buffer, 0);
        noise.SetAdrBufferInput(CNoise::kEntreePasseHaut, &source.buffer, 0);
        const BufferAudio* bas = noise.GetAdrOutput(CNoise::kSortiePasseBas, 0);
        const BufferAudio* haut = noise.GetAdrOutput(CNoise::kSortiePasseHaut, 0);
        // A full-scale 7 kHz sine, below the 8 kHz half-rate, must not push either output past 1.
        const auto bruit = dsptest::Sinus(7000.0, 16000.0, 500 * 44, 1.0);
        double crete = 0.0;
        for (long n = 0; n < 500; ++n)
        {
            source.Copie(bruit, n);
            noise.GestionNoise();
            for (long i = 0; i < 44; ++i)
                crete = std::max({crete, std::fabs(static_cast<double>(bas->adrEch[i])),
                                  std::fabs(static_cast<double>(haut->adrEch[i]))});
        }
        EXPECT_LE(crete, 1.0) << (parChangement ? "after a rate change" : "set at 16 kHz");
        // Fin runs before the next pass prepares the module again.
        noise.Fin();
    }
}

TEST_F(CNoiseTest, FiltersDecayToZeroWithoutSubnormalsAfterSilence)
{
    Prepare(1);
    // At 10 Hz the pole is about 0.99909. Over 4000 blocks (176000 samples) an undamped tail would
    // shrink to about e^-160, far below the smallest normal float, so the filters must reach 0
    // rather than pass through subnormals.
    Coupures(10.0f, 10.0f);
    SourceBloc source;
    noise.SetAdrBufferInput(CNoise::kEntreePasseBas, &source.buffer, 0);
    noise.SetAdrBufferInput(CNoise::kEntreePasseHaut, &source.buffer, 0);
    const BufferAudio* bas = noise.GetAdrOutput(CNoise::kSortiePasseBas, 0);
    const BufferAudio* haut = noise.GetAdrOutput(CNoise::kSortiePasseHaut, 0);
    source.Constante(1.0f);
    for (int n = 0; n < 200; ++n)
        noise.GestionNoise();
    source.Constante(0.0f);
    for (int n = 0; n < 4000; ++n)
    {
        noise.GestionNoise();
        ASSERT_EQ(dsptest::PremierSubnormal(bas->adrEch, 44), -1) << "block " << n;
        ASSERT_EQ(dsptest::PremierSubnormal(haut->adrEch, 44), -1) << "block " << n;
    }
    EXPECT_EQ(bas->adrEch[43], 0.0f);
    EXPECT_EQ(haut->adrEch[43], 0.0f);
}

TEST_F(CNoiseTest, BlocksAllocateNothingAndOutputsClearOnceWhenReleased)
{
    Prepare(3);
    SourceBloc source;
    source.Constante(0.5f);
    for (long v = 0; v < 3; ++v)
        noise.SetAdrBufferInput(CNoise::kEntreePasseBas, &source.buffer, v);
    std::vector<BufferAudio*> b;
    // The loop takes every port from kSortieBlancA through kSortiePasseBas on voice 2, the highest
    // voice prepared.
    for (long port = CNoise::kSortieBlancA; port <= CNoise::kSortiePasseBas; ++port)
        b.push_back(noise.GetAdrOutput(port, 2));
    {
        // The counter covers rendering and cutoff changes alike, so neither may allocate during a
        // block.
        dsptest::CompteurAllocations compteur;
        for (int n = 0; n < 10; ++n)
        {
            noise.GestionNoise();
            Coupures(100.0f + n, 200.0f);
        }
        EXPECT_EQ(compteur.Compte(), 0u);
    }
    // OnOff stays true while any output is held and turns false once all are released; the next
    // block then zeroes the released buffers, guard included.
    EXPECT_TRUE(noise.OnOff());
    for (long port = CNoise::kSortieBlancA; port <= CNoise::kSortiePasseBas; ++port)
        noise.LibereAdrOutput(port, 2);
    EXPECT_FALSE(noise.OnOff());
    noise.GestionNoise();
    for (BufferAudio* s : b)
        for (long i = -9; i < 44; ++i)
            ASSERT_EQ(s->adrEch[i], 0.0f);
}
