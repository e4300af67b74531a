#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "CBodshift.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace
{
constexpr long kMesure = 16384;  // samples measured after the shift has settled
constexpr long kPorts[3] = {CBodshift::kPortA, CBodshift::kPortB, CBodshift::kPortM};

// A shifter with an audio source on every voice and outputs A, B and M of
// every voice taken, as the engine leaves it once patched.
class BancShift
{
public:
    explicit BancShift(long nbrVoies = 1, const TablesPartagees* tables = nullptr, float rate = 44100.0f)
        : nbrVoies_(nbrVoies)
    {
        ParamBodshift p;
        p.nbrVoies = nbrVoies;
        p.nbrEchSynthese = kBloc;
        p.nbrEchGarde = kGarde;
        if (tables != nullptr)
            p.sinus = tables->Sinus();
        s.Init(&p, CBodshift::kCodeNbrVoies, rate);
        for (long v = 0; v < nbrVoies; ++v)
        {
            sources_.push_back(std::make_unique<SourceBloc>(kFluxFlottant, kGarde));
            s.SetAdrBufferInput(CBodshift::kPortAudio, &sources_.back()->buffer, v);
            for (long k = 0; k < 3; ++k)
                sorties_[k].push_back(s.GetAdrOutput(kPorts[k], v));
            Etat(v, kEtatVoieSonne);
        }
    }
    ~BancShift() { s.Fin(); }

    void Etat(long voie, long etat)
    {
        ParamBodshift p;
        p.voie = voie;
        p.etatVoie = etat;
        s.Parametrage(&p, CBodshift::kCodeEtatVoie);
    }
    void Regle(float frequence, long gamme = 1, float mixage = 0.5f)
    {
        ParamBodshift p;
        p.frequence = frequence;
        p.gamme = gamme;
        p.mixage = mixage;
        s.Parametrage(&p, CBodshift::kCodeReglage);
    }
    void Quantites(float q1, float q2, float q3)
    {
        ParamBodshift p;
        p.quantiteMod1 = q1;
        p.quantiteMod2 = q2;
        p.quantiteMod3 = q3;
        s.Parametrage(&p, CBodshift::kCodeQuantites);
    }

    // Renders the same signal into every voice; returns out[port][voice].
    std::vector<std::vector<std::vector<float>>> Rend(const std::vector<float>& x)
    {
        std::vector<std::vector<std::vector<float>>> y(3, std::vector<std::vector<float>>(nbrVoies_));
        for (std::size_t debut = 0; debut < x.size(); debut += kBloc)
        {
            for (auto& src : sources_)
                src->Copie(x, static_cast<long>(debut) / kBloc);
            s.GestionBodshift();
            for (long k = 0; k < 3; ++k)
                for (long v = 0; v < nbrVoies_; ++v)
                    for (long i = 0; i < kBloc && debut + i < x.size(); ++i)
                        y[k][v].push_back(sorties_[k][v]->adrEch[i]);
        }
        return y;
    }
    // Lets the smoothed shift settle on a sine, then renders kMesure samples of it.
    std::vector<std::vector<std::vector<float>>> RendSinus(double hz, double rate = kFe, double amplitude = 0.5)
    {
        const auto x = dsptest::Sinus(hz, rate, 150 * kBloc + kMesure, amplitude);
        Rend(std::vector<float>(x.begin(), x.begin() + 150 * kBloc));
        return Rend(std::vector<float>(x.begin() + 150 * kBloc, x.end()));
    }

    CBodshift s;

private:
    long nbrVoies_;
    std::vector<std::unique_ptr<SourceBloc>> sources_;
    std::vector<BufferAudio*> sorties_[3];
};

// Amplitude of the component at exactly hz under a Hann window: no
// scalloping, and components a few hundred hertz away leak nothing.
double Amplitude(const std::vector<float>& x, double rate, double hz)
{
    const double pi = 3.14159265358979323846;
    std::complex<double> somme = 0.0;
    double poids = 0.0;
    const double n = static_cast<double>(x.size());
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double w = 0.5 - 0.5 * std::cos(2.0 * pi * static_cast<double>(i) / n);
        somme += w * static_cast<double>(x[i]) * std::polar(1.0, -2.0 * pi * hz * static_cast<double>(i) / rate);
        poids += w;
    }
    return 2.0 * std::abs(somme) / poids;
}

// Level of the unwanted sideband against the wanted one, dB.
double RejectionDb(const std::vector<float>& x, double voulu, double indesirable)
{
    return dsptest::VersDb(Amplitude(x, kFe, std::fabs(indesirable)) / Amplitude(x, kFe, voulu));
}

std::vector<float> BruitBodshift(std::size_t n, float amplitude = 0.5f)
{
    return BruitCongruentiel(n, 987654u, amplitude);
}
}  // namespace

TEST(CBodshift, ShiftsUpOnAAndDownOnB)
{
    struct Cas
    {
        float decalage;
        double hzA, hzB;
    };
    // A negative shift swaps the roles of A and B.
    const Cas cas[] = {{200.0f, 1200.0, 800.0}, {-200.0f, 800.0, 1200.0}};
    for (const Cas& c : cas)
    {
        TablesPartagees tables;
        tables.Construit();
        BancShift banc(1, &tables);
        banc.Regle(c.decalage);
        const auto y = banc.RendSinus(1000.0);
        SCOPED_TRACE(testing::Message() << "shift " << c.decalage);
        EXPECT_NEAR(dsptest::FrequenceDominante(y[0][0], kFe), c.hzA, 0.3);
        EXPECT_NEAR(dsptest::FrequenceDominante(y[1][0], kFe), c.hzB, 0.3);
        EXPECT_NEAR(Amplitude(y[0][0], kFe, c.hzA), 0.5, 0.005);
        EXPECT_NEAR(Amplitude(y[1][0], kFe, c.hzB), 0.5, 0.005);
        // Mix 0.5: M holds both sidebands at half amplitude.
        EXPECT_NEAR(Amplitude(y[2][0], kFe, 1200.0), 0.25, 0.003);
        EXPECT_NEAR(Amplitude(y[2][0], kFe, 800.0), 0.25, 0.003);
    }
}

TEST(CBodshift, MixSelectsBetweenAAndB)
{
    const float mixages[] = {0.0f, 1.0f, 0.25f};
    for (float mix : mixages)
    {
        BancShift banc;
        banc.Regle(300.0f, 1, mix);
        const auto y = banc.RendSinus(2000.0);
        for (std::size_t i = 0; i < y[2][0].size(); ++i)
            ASSERT_FLOAT_EQ(y[2][0][i], (1.0f - mix) * y[0][0][i] + mix * y[1][0][i]) << "mix " << mix;
    }
}

TEST(CBodshift, UnwantedSidebandAcrossTheQuadratureBand)
{
    // The all-pass pair holds 90 degrees within 0.6 degree from 0.001 fs up
    // to about 0.363 fs, which puts the other sideband 45 dB down; by
    // 0.38 fs the error has grown past 2 degrees.
    struct Cas
    {
        double hz;
        double maxDb;
        double minDb;
    };
    const Cas cas[] = {
        {300, -45, -200},   {1000, -45, -200},  {3000, -45, -200},  {7000, -45, -200},
        {12000, -45, -200}, {15000, -45, -200}, {0.363 * kFe, -45, -200},
        {0.38 * kFe, -30, -40},
    };
    for (const Cas& c : cas)
    {
        BancShift banc;
        banc.Regle(200.0f);
        const auto y = banc.RendSinus(c.hz);
        const double haut = RejectionDb(y[0][0], c.hz + 200.0, c.hz - 200.0);
        const double bas = RejectionDb(y[1][0], c.hz - 200.0, c.hz + 200.0);
        EXPECT_LE(haut, c.maxDb) << c.hz << " Hz, output A";
        EXPECT_GE(haut, c.minDb) << c.hz << " Hz, output A";
        EXPECT_LE(bas, c.maxDb) << c.hz << " Hz, output B";
        EXPECT_GE(bas, c.minDb) << c.hz << " Hz, output B";
    }
}

TEST(CBodshift, ZeroShiftGivesTheFilteredInputOnAllOutputs)
{
    BancShift banc;
    banc.Regle(0.0f);
    const auto x = BruitBodshift(200 * kBloc);
    banc.Rend(x);
    const auto y = banc.Rend(x);
    EXPECT_EQ(y[0][0], y[1][0]);
    EXPECT_EQ(y[0][0], y[2][0]);

    struct Cas
    {
        double hz;
        double gainDb;
        double tolerance;
    };
    // Flat passband, then the elliptic stopband.
    const Cas cas[] = {{100, 0.0, 0.01}, {1000, 0.0, 0.01}, {10000, 0.0, 0.01}, {15000, 0.0, 0.01},
                       {0.434 * kFe, -90.0, 3.0}, {21000, -100.0, 10.0}};
    for (const Cas& c : cas)
    {
        const auto sinus = dsptest::Sinus(c.hz, kFe, kMesure, 0.5);
        const auto sortie = banc.Rend(sinus);
        const std::vector<float> queue(sortie[0][0].end() - 8192, sortie[0][0].end());
        EXPECT_NEAR(dsptest::VersDb(Amplitude(queue, kFe, c.hz) / 0.5), c.gainDb, c.tolerance) << c.hz << " Hz";
    }
}

TEST(CBodshift, ModulationRanges)
{
    struct Cas
    {
        long gamme;
        float base;
        long port;
        float quantite;
        float valeur;
        double decalage;
    };
    const Cas cas[] = {
        {1, 100, 2, 1.0f, 1.0f, 5000},     // 102400 Hz, limited
        {1, 100, 2, 1.0f, -0.2f, 25},      // 100 / 4
        {1, 100, 3, 1.0f, 0.5f, 3200},
        {2, 100, 2, 1.0f, 2.0f, 110},
        {3, 100, 2, 1.0f, -1.0f, 50},
        {4, 100, 4, 0.5f, 2.0f, 600},
        {5, -4000, 2, 1.0f, -1.0f, -5000},  // -9000 Hz, limited
        {5, 100, 2, 1.0f, 0.5f, 2600},
        {2, 300, 2, 1.0f, std::numeric_limits<float>::quiet_NaN(), 300},  // NaN reads as no modulation
    };
    for (long lente = 0; lente <= 1; ++lente)
    {
        for (const Cas& c : cas)
        {
            BancShift banc;
            banc.Regle(c.base, c.gamme);
            banc.Quantites(c.quantite, c.quantite, c.quantite);
            SourceBloc mod;
            mod.buffer.lente = lente;
            mod.Constante(c.valeur);
            banc.s.SetAdrBufferInput(c.port, &mod.buffer, 0);
            const auto y = banc.RendSinus(7000.0);
            EXPECT_NEAR(dsptest::FrequenceDominante(y[0][0], kFe), 7000.0 + c.decalage, 0.3)
                << "range " << c.gamme << " value " << c.valeur << (lente ? " block-rate" : " audio-rate");
        }
    }
}

TEST(CBodshift, EachVoiceKeepsItsOwnShift)
{
    // Voices modulated to 100 Hz and 300 Hz shift by exactly that, with a
    // clean tone: a shift shared between voices would settle both in between,
    // or restart every audio-rate block from the other voice's value.
    for (long lente = 0; lente <= 1; ++lente)
    {
        BancShift banc(2);
        banc.Regle(0.0f, 4);
        SourceBloc mod0, mod1;
        mod0.buffer.lente = mod1.buffer.lente = lente;
        mod0.Constante(0.2f);
        mod1.Constante(0.6f);
        banc.s.SetAdrBufferInput(CBodshift::kPortMod1, &mod0.buffer, 0);
        banc.s.SetAdrBufferInput(CBodshift::kPortMod1, &mod1.buffer, 1);
        const auto y = banc.RendSinus(1000.0);
        const double attendu[2] = {1100.0, 1300.0};
        for (long v = 0; v < 2; ++v)
        {
            SCOPED_TRACE(testing::Message() << "voice " << v << (lente ? " block-rate" : " audio-rate"));
            EXPECT_NEAR(dsptest::FrequenceDominante(y[0][v], kFe), attendu[v], 0.3);
            // Nearly all the energy is in the wanted tone.
            EXPECT_NEAR(dsptest::VersDb(dsptest::Rms(y[0][v]) * std::sqrt(2.0) / Amplitude(y[0][v], kFe, attendu[v])),
                        0.0, 0.02);
        }
    }
}

TEST(CBodshift, SampleRateChangeKeepsTheShiftInHertz)
{
    BancShift banc;
    banc.Regle(200.0f);
    banc.Rend(BruitBodshift(10 * kBloc));
    banc.s.ChgtFreq(48000.0f);
    const auto y = banc.RendSinus(1000.0, 48000.0);
    EXPECT_NEAR(dsptest::FrequenceDominante(y[0][0], 48000.0), 1200.0, 0.3);
    EXPECT_NEAR(dsptest::FrequenceDominante(y[1][0], 48000.0), 800.0, 0.3);
}

TEST(CBodshift, ExtremeShiftsNeitherHangNorPoison)
{
    // A shift of 1e12 Hz steps the phase by billions of table points per
    // sample, a NaN command and an overflowing modulation of a 0 Hz base
    // must not leave NaN behind.
    BancShift banc;
    const auto x = BruitBodshift(20 * kBloc);
    banc.Regle(1e12f, 2);
    auto y = banc.Rend(x);
    for (long k = 0; k < 3; ++k)
        for (float e : y[k][0])
            ASSERT_TRUE(std::isfinite(e));

    banc.Regle(std::numeric_limits<float>::quiet_NaN(), 1);
    SourceBloc mod;
    mod.buffer.lente = 1;
    mod.Constante(1e30f);
    banc.s.SetAdrBufferInput(CBodshift::kPortMod1, &mod.buffer, 0);
    banc.Rend(BruitBodshift(200 * kBloc));
    banc.s.LibereAdrInput(CBodshift::kPortMod1, 0);
    banc.Regle(200.0f);
    y = banc.RendSinus(1000.0);
    EXPECT_NEAR(dsptest::FrequenceDominante(y[0][0], kFe), 1200.0, 0.3);
}

TEST(CBodshift, SilenceDecaysToZeroWithoutSubnormals)
{
    BancShift banc;
    banc.Regle(200.0f);
    auto x = BruitBodshift(20 * kBloc, 0.9f);
    x.resize(static_cast<std::size_t>(kFe), 0.0f);
    const auto y = banc.Rend(x);
    for (long k = 0; k < 3; ++k)
    {
        EXPECT_EQ(dsptest::PremierSubnormal(y[k][0]), -1);
        EXPECT_EQ(dsptest::Crete(std::vector<float>(y[k][0].end() - 4410, y[k][0].end())), 0.0);
    }
}

TEST(CBodshift, OutputsAndVoicesClearOnce)
{
    BancShift banc(2);
    banc.Regle(200.0f);
    banc.Rend(BruitBodshift(10 * kBloc));
    BufferAudio* a0 = banc.s.GetAdrOutput(CBodshift::kPortA, 0);
    BufferAudio* m1 = banc.s.GetAdrOutput(CBodshift::kPortM, 1);
    banc.s.LibereAdrOutput(CBodshift::kPortA, 0);
    banc.s.LibereAdrOutput(CBodshift::kPortM, 1);
    auto zero = [](const BufferAudio* b) {
        for (long i = -b->nbrEchGarde; i < b->nbrEchSynthese; ++i)
            if (b->adrEch[i] != 0.0f)
                return false;
        return true;
    };
    EXPECT_FALSE(zero(a0));
    EXPECT_FALSE(zero(m1));

    // Ports other than 5, 6, 7 have no buffer and do not switch the module on.
    EXPECT_EQ(banc.s.GetAdrOutput(4, 0), nullptr);
    EXPECT_EQ(banc.s.GetAdrOutput(8, 0), nullptr);

    // An idle voice and a voice without audio input clear their buffers.
    banc.Etat(1, kEtatVoieRepos);
    banc.s.LibereAdrInput(CBodshift::kPortAudio, 0);
    banc.s.GestionBodshift();
    EXPECT_TRUE(zero(a0));
    EXPECT_TRUE(zero(m1));

    // Once no output is taken the next block clears every voice once, then
    // leaves the buffers alone.
    banc.Etat(1, kEtatVoieSonne);
    for (long v = 0; v < 2; ++v)
        for (long port : kPorts)
            banc.s.LibereAdrOutput(port, v);
    EXPECT_EQ(banc.s.OnOff(), 0);
    a0->adrEch[3] = 1.0f;
    m1->adrEch[-2] = 1.0f;
    banc.s.GestionBodshift();
    EXPECT_TRUE(zero(a0));
    EXPECT_TRUE(zero(m1));
    a0->adrEch[3] = 1.0f;
    banc.s.GestionBodshift();
    EXPECT_EQ(a0->adrEch[3], 1.0f);
}

TEST(CBodshift, InputFilterStepAndModulationSum)
{
    BancShift banc;
    // The low-pass on its own: flat at 1 kHz, 90 dB down at 0.434 fs.
    const double hz[] = {1000.0, 0.434 * kFe};
    const double gainDb[] = {0.0, -90.0};
    for (int c = 0; c < 2; ++c)
    {
        const auto x = dsptest::Sinus(hz[c], kFe, kMesure, 0.5);
        std::vector<float> y;
        for (float e : x)
            y.push_back(banc.s.Filtrage_Entree(e, 5));
        const std::vector<float> queue(y.end() - 8192, y.end());
        EXPECT_NEAR(dsptest::VersDb(Amplitude(queue, kFe, hz[c]) / 0.5), gainDb[c], 3.0) << hz[c];
    }

    banc.Quantites(1.0f, 0.5f, -2.0f);
    SourceBloc m1, m3;
    m1.buffer.lente = m3.buffer.lente = 1;
    m1.Constante(0.25f);
    m3.Constante(0.125f);
    banc.s.SetAdrBufferInput(CBodshift::kPortMod1, &m1.buffer, 0);
    EXPECT_FLOAT_EQ(banc.s.TraitBufferModulationFmLente(0), 0.25f);
    banc.s.SetAdrBufferInput(CBodshift::kPortMod1 + 2, &m3.buffer, 0);
    EXPECT_FLOAT_EQ(banc.s.TraitBufferModulationFmLente(0), 0.0f);
}

TEST(CBodshift, ResamplingStepsKeepAHistoryPerPathAndVoice)
{
    // Interpolating and decimating a sine returns it within the filter's
    // passband ripple (1 +/- 0.0063, twice); other paths and voices running
    // alongside change nothing.
    BancShift banc(2);
    BancShift seul;
    const auto x = dsptest::Sinus(1000.0, kFe, 4096, 0.5);
    const auto bruit = BruitBodshift(4096);
    std::vector<float> y, ySeul;
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        float paire[2], autre[2];
        banc.s.SurEchantillonnage2_1(x[i], paire, 0);
        banc.s.SurEchantillonnage2_2(bruit[i], autre, 0);
        banc.s.SousEchantillonnage2_2(autre, 0);
        banc.s.SurEchantillonnage2_1(bruit[i], autre, 1);
        banc.s.SousEchantillonnage2_1(autre, 1);
        y.push_back(banc.s.SousEchantillonnage2_1(paire, 0));
        seul.s.SurEchantillonnage2_1(x[i], paire, 0);
        ySeul.push_back(seul.s.SousEchantillonnage2_1(paire, 0));
    }
    EXPECT_EQ(y, ySeul);
    EXPECT_NEAR(Amplitude(std::vector<float>(y.end() - 2048, y.end()), kFe, 1000.0), 0.5, 0.5 * 0.0127);

    // A voice falling silent clears its histories: silence in, silence out at once.
    banc.Etat(0, kEtatVoieRepos);
    banc.s.GestionBodshift();
    float paire[2];
    banc.s.SurEchantillonnage2_1(0.0f, paire, 0);
    EXPECT_EQ(paire[0], 0.0f);
    EXPECT_EQ(paire[1], 0.0f);
    EXPECT_EQ(banc.s.SousEchantillonnage2_1(paire, 0), 0.0f);
    banc.s.SurEchantillonnage2_1(0.0f, paire, 1);
    EXPECT_NE(paire[0], 0.0f);
}

TEST(CBodshift, BlocksAndCommandsAllocateNothing)
{
    BancShift banc(4);
    SourceBloc mod;
    mod.Constante(0.3f);
    for (long v = 0; v < 4; ++v)
        banc.s.SetAdrBufferInput(CBodshift::kPortMod1 + 1, &mod.buffer, v);
    dsptest::CompteurAllocations compteur;
    for (int bloc = 0; bloc < 20; ++bloc)
    {
        banc.Regle(100.0f * static_cast<float>(bloc), 1 + bloc % 5, 0.3f);
        banc.Quantites(0.1f, 0.2f, 0.3f);
        banc.s.GestionBodshift();
    }
    banc.s.ChgtFreq(96000.0f);
    banc.s.GestionBodshift();
    EXPECT_EQ(compteur.Compte(), 0u);
}

TEST(CBodshift, FinTwiceIsSafe)
{
    CBodshift s;
    ParamBodshift p;
    s.Init(&p, 0, 44100.0f);
    EXPECT_NE(s.GetAdrOutput(CBodshift::kPortB, 0), nullptr);
    s.Fin();
    s.Fin();
}
