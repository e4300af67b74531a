#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CAdsr.h"
#include "CVca.h"
#include "CWaveShape.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SourceBloc.h"

namespace
{
// An amplifier as the engine sets it up: every output slot taken, audio and
// envelope plugged on all 32 slots, the first voices sounding.
class BancVca
{
public:
    explicit BancVca(long nbrVoies = 4)
    {
        param.nbrVoies = nbrVoies;
        param.nbrEchSynthese = kBloc;
        param.nbrEchGarde = kGarde;
        vca.Init(&param, kCodeVcaNbrVoies, kFe);
        for (long v = 0; v < kNbrVoiesMax; ++v)
        {
            enveloppe[v].Constante(1.0f);
            sortie[v] = vca.GetAdrOutput(kPortVcaSortie, v);
            vca.SetAdrBufferInput(kPortVcaAudio, &audio[v].buffer, v);
            vca.SetAdrModulation(kPortVcaEnveloppe, &enveloppe[v].buffer, v);
        }
        for (long v = 0; v < nbrVoies; ++v)
            Etat(v, kEtatVoieSonne);
    }
    ~BancVca() { vca.Fin(); }

    void Commande(long code) { vca.Parametrage(&param, code); }
    void Etat(long v, long etat)
    {
        param.voie = v;
        param.etat = etat;
        Commande(kCodeVcaEtatVoie);
    }
    void Volume(float db)
    {
        param.volume = db;
        Commande(kCodeVcaVolume);
    }

    // Renders as many blocks as the signals hold (voice v plays signaux[v])
    // and returns every voice's output.
    std::vector<std::vector<float>> Rend(const std::vector<std::vector<float>>& signaux)
    {
        std::vector<std::vector<float>> sorties(signaux.size());
        const size_t n = signaux[0].size();
        for (size_t debut = 0; debut + kBloc <= n; debut += kBloc)
        {
            for (size_t v = 0; v < signaux.size(); ++v)
                std::copy(signaux[v].begin() + debut, signaux[v].begin() + debut + kBloc, audio[v].buffer.adrEch);
            vca.GestionVca();
            for (size_t v = 0; v < signaux.size(); ++v)
                sorties[v].insert(sorties[v].end(), sortie[v]->adrEch, sortie[v]->adrEch + kBloc);
        }
        return sorties;
    }
    std::vector<float> Rend(const std::vector<float>& signal) { return Rend(std::vector<std::vector<float>>{signal})[0]; }

    ParamVca param;
    CVca vca;
    SourceBloc audio[kNbrVoiesMax];
    SourceBloc enveloppe[kNbrVoiesMax];
    SourceBloc modulation[kNbrVoiesMax];
    BufferAudio* sortie[kNbrVoiesMax] = {};
};

std::vector<float> Tranche(const std::vector<float>& x, size_t debut, size_t n)
{
    return std::vector<float>(x.begin() + debut, x.begin() + debut + n);
}
}  // namespace

TEST(CVca, SilentUntilVolumeCommandThenGlidesInTenMilliseconds)
{
    BancVca banc;
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 44 * 200, 0.5);
    EXPECT_EQ(dsptest::Crete(banc.Rend(x)), 0.0);

    banc.Volume(0.0f);
    const std::vector<float> y = banc.Rend(x);
    // The gain moves once per block with k10: after 10 blocks (10 ms), 1 - e^-1.
    const double k10 = 1.0 - std::exp(-44.0 / 441.0);
    for (long b : {0L, 9L, 30L})
    {
        const double attendu = 1.0 - std::pow(1.0 - k10, b + 1);
        const double mesure = dsptest::Crete(Tranche(y, b * kBloc, kBloc)) / 0.5;
        EXPECT_NEAR(mesure, attendu, 0.01 * attendu + 0.003) << "block " << b;
    }
    EXPECT_NEAR(dsptest::GainDb(Tranche(x, 44 * 150, 44 * 50), Tranche(y, 44 * 150, 44 * 50), kFe, 1000.0), 0.0, 0.01);

    banc.Volume(-12.0f);
    const std::vector<float> z = banc.Rend(x);
    EXPECT_NEAR(dsptest::GainDb(Tranche(x, 44 * 150, 44 * 50), Tranche(z, 44 * 150, 44 * 50), kFe, 1000.0), -12.0, 0.01);
}

TEST(CVca, DcBlockerCutsNearSixHertz)
{
    struct Cas
    {
        double hz;
        double gainDb;
        double tolerance;
    };
    // a = 10^(-16 / 44100): the -3 dB point is near (1 - a) * rate / 2 pi = 5.86 Hz.
    const Cas cas[] = {{5.86, -3.01, 0.1}, {100.0, 0.0, 0.02}, {1.0, -15.4, 0.3}};
    for (const Cas& c : cas)
    {
        BancVca banc;
        banc.Volume(0.0f);
        const long n = 44 * 6000;  // 6 s; the gain is measured over the last 3
        const std::vector<float> x = dsptest::Sinus(c.hz, kFe, n, 0.5);
        const std::vector<float> y = banc.Rend(x);
        EXPECT_NEAR(dsptest::GainDb(Tranche(x, n / 2, n / 2), Tranche(y, n / 2, n / 2), kFe, c.hz), c.gainDb,
                    c.tolerance)
            << c.hz << " Hz";
    }

    // A constant input decays (time constant 1 / (1 - a) = 1197 samples). The
    // single-precision state stops short of the input by the step its update
    // can no longer make, half an ulp over 1 - a: 3.6e-5 at this level.
    BancVca banc;
    banc.Volume(0.0f);
    const std::vector<float> y = banc.Rend(std::vector<float>(44 * 3000, 0.8f));
    EXPECT_NEAR(y[44 * 40], 0.8 * std::exp(-(44.0 * 40 + 1) * 8.354e-4), 0.01);
    EXPECT_LT(std::abs(y.back()), 5e-5f);
}

TEST(CVca, AmplitudeModulationIsExponentialInDepth)
{
    struct Cas
    {
        float profondeur;
        float m;
        long lente;
        double gainDb;
    };
    const Cas cas[] = {
        {0.5f, 1.0f, 0, 20.0},  {0.5f, -1.0f, 1, -20.0}, {1.0f, 1.0f, 1, 40.0},
        {0.0f, 0.7f, 0, 0.0},   {0.25f, 0.5f, 0, 5.0},
        {1e6f, 1e6f, 0, 160.0},  // the exponent stops at 8 decades instead of overflowing
    };
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 44 * 100, 1e-3);
    for (const Cas& c : cas)
    {
        BancVca reference;
        reference.Volume(0.0f);
        const std::vector<float> y0 = reference.Rend(x);

        BancVca banc;
        banc.Volume(0.0f);
        banc.param.amountAM = c.profondeur;
        banc.Commande(kCodeVcaAmountAM);
        banc.modulation[0].Constante(c.m);
        banc.modulation[0].buffer.lente = c.lente;
        banc.vca.SetAdrModulation(kPortVcaModulation, &banc.modulation[0].buffer, 0);
        const std::vector<float> y = banc.Rend(x);
        const std::vector<float> fin0 = Tranche(y0, 44 * 50, 44 * 50), fin = Tranche(y, 44 * 50, 44 * 50);
        EXPECT_NEAR(dsptest::VersDb(dsptest::Rms(fin) / dsptest::Rms(fin0)), c.gainDb, 0.01)
            << c.profondeur << " " << c.m;
        if (c.profondeur == 0.0f)
        {
            // The single-precision glide towards 1 stalls once (1 - g) * c1
            // falls below half an ulp, 1.3e-6 short of 1 (-1.2e-5 dB).
            for (size_t i = 0; i < fin.size(); ++i)
                ASSERT_NEAR(fin[i] / fin0[i], 1.0, 2e-6) << i;
        }
    }
}

// A modulation source marked shared modulates every voice from slot 0.
TEST(CVca, SharedModulationSourceDrivesEveryVoiceFromSlotZero)
{
    BancVca banc;
    banc.Volume(0.0f);
    banc.param.amountAM = 0.5f;
    banc.Commande(kCodeVcaAmountAM);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        banc.modulation[v].Constante(v == 0 ? 1.0f : -1.0f);
        banc.modulation[v].buffer.sourceCommune = 1;
        banc.vca.SetAdrModulation(kPortVcaModulation, &banc.modulation[v].buffer, v);
    }
    const std::vector<float> x = dsptest::Sinus(1000.0, kFe, 44 * 200, 1e-3);
    const auto y = banc.Rend({x, x, x, x});
    for (long v = 0; v < 4; ++v)
        EXPECT_NEAR(dsptest::GainDb(Tranche(x, 44 * 100, 44 * 100), Tranche(y[v], 44 * 100, 44 * 100), kFe, 1000.0),
                    20.0, 0.01)
            << v;
}

// The amplifier follows a real envelope, and without one the voice is silent
// even though its audio input is connected.
TEST(CVca, FollowsItsEnvelopeAndFallsSilentWithoutIt)
{
    ParamAdsr pa;
    pa.nbrVoies = 1, pa.nbrEchSynthese = kBloc, pa.nbrEchGarde = kGarde;
    CAdsr adsr;
    adsr.Init(&pa, kCodeAdsrNbrVoies, kFe);
    pa.tempsAttaque = 5.0f, pa.tempsDecay = 20.0f, pa.niveauSustain = 0.25f, pa.tempsRelease = 30.0f;
    adsr.Parametrage(&pa, kCodeAdsrParametres);
    SourceBloc trigg(kFluxTrigger);
    adsr.SetAdrBufferTrigg(&trigg.buffer, 0);

    BancVca banc(1);
    banc.Volume(0.0f);
    banc.vca.SetAdrModulation(kPortVcaEnveloppe, adsr.GetAdrOutput(kPortAdsrSortie, 0), 0);
    const std::vector<float> x = dsptest::Sinus(2000.0, kFe, 44 * 1000, 0.5);
    std::vector<float> y;
    for (long b = 0; b < 1000; ++b)
    {
        trigg.Gate(b < 600 ? 1 : 0);
        // As the engine does, an idle envelope is switched off, which zeroes
        // the release tail it would otherwise keep repeating.
        if (adsr.SortieEtat(0) == kEtatAdsrRepos)
            adsr.Parametrage(&pa, kCodeAdsrResetVoie);
        adsr.GestionAdsr();
        const std::vector<float> bloc = banc.Rend(Tranche(x, b * kBloc, kBloc));
        y.insert(y.end(), bloc.begin(), bloc.end());
    }
    // Sustain at 0.25 (-12 dB), then the release to silence.
    EXPECT_NEAR(dsptest::GainDb(Tranche(x, 44 * 400, 44 * 150), Tranche(y, 44 * 400, 44 * 150), kFe, 2000.0),
                -12.04, 0.05);
    EXPECT_EQ(dsptest::Crete(Tranche(y, 44 * 950, 44 * 50)), 0.0);

    banc.vca.LibereAdrModulation(kPortVcaEnveloppe, 0);
    const std::vector<float> z = banc.Rend(Tranche(x, 0, 44 * 10));
    EXPECT_EQ(dsptest::Crete(z), 0.0);
    adsr.Fin();
}

// In poly mode a free voice keeps its buffer and starts its next block with
// a cleared DC state; in mono mode every voice is rendered.
TEST(CVca, FreeVoiceKeepsItsBlockAndRestartsWithClearedDcState)
{
    BancVca banc;
    banc.Volume(0.0f);
    const std::vector<float> un(44 * 3000, 1.0f);
    banc.Rend(un);  // the DC state has caught up with the constant input
    const float avant = banc.sortie[0]->adrEch[kBloc - 1];
    EXPECT_LT(std::abs(avant), 5e-5f);

    banc.sortie[0]->adrEch[3] = 0.125f;  // a mark the free voice must not overwrite
    banc.Etat(0, kEtatVoieRepos);
    banc.Rend(std::vector<float>(kBloc, 1.0f));
    EXPECT_EQ(banc.sortie[0]->adrEch[3], 0.125f);

    banc.Etat(0, kEtatVoieSonne);
    const std::vector<float> y = banc.Rend(std::vector<float>(kBloc, 1.0f));
    const float a = std::pow(10.0f, -16.0f / kFe);
    EXPECT_NEAR(y[0], 1.0f - (1.0f - a), 1e-6);

    banc.Commande(kCodeVcaMonoOn);
    banc.Etat(0, kEtatVoieRepos);
    banc.sortie[0]->adrEch[3] = 0.125f;
    banc.Rend(std::vector<float>(kBloc, 1.0f));
    EXPECT_NE(banc.sortie[0]->adrEch[3], 0.125f);
}

// With the clip flag every sounding voice is saturated through its own
// history: each voice matches its unclipped output run through a shaper
// channel of its own.
TEST(CVca, ClipSaturatesEachVoiceWithItsOwnHistory)
{
    const long n = 44 * 60;
    const std::vector<std::vector<float>> x = {
        dsptest::Sinus(220.0, kFe, n, 3.0), dsptest::Sinus(330.0, kFe, n, 1.0),
        dsptest::Sinus(440.0, kFe, n, 0.3), dsptest::Sinus(550.0, kFe, n, 8.0)};

    BancVca propre;
    propre.Volume(0.0f);
    auto attendu = propre.Rend(x);
    CWaveShape ws;
    ws.Init(kFe);
    for (long v = 0; v < 4; ++v)
        ws.Traitement(attendu[v].data(), n, v);

    BancVca banc;
    banc.Volume(0.0f);
    banc.param.clip = 1;
    banc.Commande(kCodeVcaClip);
    const auto y = banc.Rend(x);
    for (long v = 0; v < 4; ++v)
        EXPECT_EQ(y[v], attendu[v]) << v;
    EXPECT_LT(dsptest::Crete(y[3]), 1.5);
    ws.Fin();
}

TEST(CVca, RunsOnlyWithInputAndUserAndClearsOnceWhenSwitchedOff)
{
    BancVca banc;
    banc.Volume(0.0f);
    EXPECT_EQ(banc.vca.OnOff(), 1);
    banc.Rend(dsptest::Sinus(500.0, kFe, 44 * 10, 0.5));
    EXPECT_NE(banc.sortie[0]->adrEch[kBloc - 1], 0.0f);

    for (long v = 0; v < kNbrVoiesMax; ++v)
        banc.vca.LibereAdrInput(kPortVcaAudio, v);
    banc.vca.LibereAdrInput(kPortVcaAudio, 0);  // one too many: the count stays at zero
    EXPECT_EQ(banc.vca.OnOff(), 0);
    banc.vca.GestionVca();
    for (long v = 0; v < 4; ++v)
        for (long i = -kGarde; i < kBloc; ++i)
            ASSERT_EQ(banc.sortie[v]->adrEch[i], 0.0f);
    banc.sortie[1]->adrEch[0] = 0.5f;
    banc.vca.GestionVca();
    EXPECT_EQ(banc.sortie[1]->adrEch[0], 0.5f);

    // One plug is enough to switch it on again; without users it stays off.
    banc.vca.SetAdrBufferInput(kPortVcaAudio, &banc.audio[0].buffer, 0);
    EXPECT_EQ(banc.vca.OnOff(), 1);
    for (long v = 0; v < kNbrVoiesMax; ++v)
        banc.vca.LibereAdrOutput(kPortVcaSortie, v);
    EXPECT_EQ(banc.vca.OnOff(), 0);
}

TEST(CVca, SilenceStaysFreeOfSubnormalsAndBlocksAllocateNothing)
{
    // Without the saturator, whose table maps tiny values to 0, so that the
    // DC state's decay reaches the output unmasked.
    BancVca banc(4);
    banc.Volume(0.0f);
    banc.param.amountAM = 0.5f;
    banc.Commande(kCodeVcaAmountAM);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        banc.modulation[v].Constante(0.3f);
        banc.vca.SetAdrModulation(kPortVcaModulation, &banc.modulation[v].buffer, v);
        std::copy_n(dsptest::Sinus(300.0 + v, kFe, kBloc, 0.9).begin(), kBloc, banc.audio[v].buffer.adrEch);
    }
    banc.vca.GestionVca();
    for (long v = 0; v < kNbrVoiesMax; ++v)
        banc.audio[v].Constante(0.0f);

    dsptest::CompteurAllocations compteur;
    for (long b = 0; b < 3000; ++b)
    {
        banc.vca.GestionVca();
        for (long v : {0L, 3L})
            ASSERT_EQ(dsptest::PremierSubnormal(banc.sortie[v]->adrEch - kGarde, kGarde + kBloc), -1)
                << "voice " << v << " block " << b;
    }
    EXPECT_EQ(compteur.Compte(), 0u);
    // The +/-1e-25 guard rounds the DC state to its grid (about 6e-33), on
    // which the decay stalls near 1e-29: far from subnormal, far below hearing.
    EXPECT_LT(std::abs(banc.sortie[3]->adrEch[0]), 1e-28f);
}
