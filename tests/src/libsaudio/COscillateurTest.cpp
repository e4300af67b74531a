#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "AllocationCounter.h"
#include "BancOscillateur.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"

using banc::BancOscillateur;
using banc::SourceTest;
using namespace banc::sorties;

namespace
{
bool ToutFini(const std::vector<float>& x)
{
    return std::all_of(x.begin(), x.end(), [](float v) { return std::isfinite(v); });
}

// The pitch the oscillator can actually make: its period is a whole number
// of step-table points.
double FrequenceReelle(double f, double rate, double P)
{
    return rate * P / std::trunc(rate * P / f + 0.5);
}

struct Repliement
{
    double pireSousLimite;  // strongest alias below the limit, dB re fundamental
    double pirePleineBande; // strongest alias anywhere below Nyquist, dB
    double puissancePleineBande;  // all alias power, dB re fundamental
};

// Sorts the spectrum into harmonics of f0 (within 8 bins) and everything
// else, which for a periodic waveform is aliasing.
Repliement MesureRepliement(const std::vector<float>& x, double rate, double f0, double limiteHz)
{
    const std::vector<double> spectre = dsptest::Spectre(x);
    const double bin = rate / (2.0 * static_cast<double>(spectre.size() - 1));
    double fondamentale = 0.0, pireLimite = 0.0, pire = 0.0, puissance = 0.0, puissanceFond = 0.0;
    for (size_t k = 1; k < spectre.size(); ++k)
    {
        const double hz = static_cast<double>(k) * bin;
        const double rang = std::round(hz / f0);
        const bool harmonique = rang >= 1.0 && std::fabs(hz - rang * f0) <= 8.0 * bin;
        const double m = spectre[k];
        if (harmonique && rang == 1.0)
        {
            fondamentale = std::max(fondamentale, m);
            puissanceFond += m * m;
        }
        if (harmonique || hz < 20.0)
            continue;
        puissance += m * m;
        pire = std::max(pire, m);
        if (hz < limiteHz)
            pireLimite = std::max(pireLimite, m);
    }
    return {dsptest::VersDb(pireLimite / fondamentale), dsptest::VersDb(pire / fondamentale),
            10.0 * std::log10(puissance / puissanceFond)};
}
}  // namespace

// ---------------------------------------------------------------------------
// Geometry, streams and sample-rate changes

TEST(COscillateur, InitSetsGeometryFromStepTable)
{
    const struct
    {
        long rate;
        long garde;
    } cas[] = {{22050, 9}, {44100, 9}, {48000, 9}, {96000, 5}};
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.rate);
        BancOscillateur b(c.rate);
        EXPECT_EQ(b.osc.GetNbrEchGarde(), c.garde);
        EXPECT_EQ(b.osc.GetNbrEchSynthese(), 44);
        EXPECT_EQ(b.osc.OnOff(), 0);
        for (long port : {kScie, kCarre, kTriangle, kSinus, kSynchro, kTrigger})
        {
            const BufferAudio* buf = b.osc.GetAdrOutput(port, 31);
            ASSERT_NE(buf, nullptr);
            EXPECT_EQ(buf->nbrEchGarde, c.garde);
            EXPECT_EQ(buf->nbrEchSynthese, 44);
            EXPECT_EQ(buf->lente, 0);
            EXPECT_EQ(buf->sourceCommune, 0);
        }
        const BufferAudio* synchro = b.osc.GetAdrOutput(kSynchro, 7);
        EXPECT_EQ(synchro->typeFlux, kFluxSynchro);
        EXPECT_FLOAT_EQ(synchro->frequence, 10.0f);
        EXPECT_FLOAT_EQ(synchro->periode, 0.1f);
        for (long i = -c.garde; i < 44; ++i)
            EXPECT_EQ(synchro->adrFlux[i], kFluxVide);
        const BufferAudio* trigger = b.osc.GetAdrOutput(kTrigger, 7);
        EXPECT_EQ(trigger->typeFlux, kFluxTrigger);
        EXPECT_FLOAT_EQ(trigger->frequence, 10.0f);
        EXPECT_EQ(trigger->adrFlux[0], 0);
        EXPECT_EQ(b.osc.GetAdrOutput(5, 0), nullptr);
        // Fin frees once; the rig's destructor calls it a third time.
        b.osc.Fin();
        b.osc.Fin();
        EXPECT_EQ(b.osc.OnOff(), 0);
    }
}

TEST(COscillateur, RateChangeKeepsGuardAndLeadAndFollowsNewRate)
{
    for (float nouveau : {48000.0f, 96000.0f})
    {
        SCOPED_TRACE(nouveau);
        BancOscillateur b(44100);
        BancOscillateur temoin(44100);
        for (BancOscillateur* o : {&b, &temoin})
        {
            o->osc.ChgtFreq(nouveau);
            o->notes[0].frequence = 2000.0f;
            o->notes[0].largeur = 0.0f;
        }
        EXPECT_EQ(b.osc.GetNbrEchGarde(), 9);
        EXPECT_EQ(b.osc.GetAdrOutput(kScie, 0)->nbrEchGarde, 9);
        temoin.Prend(kScie);

        const auto sorties = b.RendPorts({kScie, kSinus}, 0, 3000);
        const double P = nouveau > 48000.0f ? 2048.0 : 1024.0;
        EXPECT_NEAR(dsptest::FrequenceDominante(sorties[0], nouveau, 1800, 2200),
                    FrequenceReelle(2000.0, nouveau, P), 0.1);
        EXPECT_NEAR(dsptest::FrequenceDominante(sorties[1], nouveau, 1800, 2200), 2000.0, 0.1);

        // The writer stays a lead of 50 samples ahead: a pitch change sent
        // before a block is heard from the next block on, as at 44.1 kHz
        // (only the heads of the new steps reach back into the block being
        // read, never its first 16 samples).
        BufferAudio* s = b.Prend(kScie);
        BufferAudio* t = temoin.Prend(kScie);
        for (long n = 0; n < 3000; ++n)
            temoin.Bloc();
        b.notes[0].frequence = 3000.0f;
        b.Bloc();
        temoin.Bloc();
        EXPECT_TRUE(std::equal(s->adrEch, s->adrEch + 16, t->adrEch));
        b.Bloc();
        temoin.Bloc();
        EXPECT_FALSE(std::equal(s->adrEch, s->adrEch + 44, t->adrEch));
    }
}

TEST(COscillateur, ChangedRateReachesARunningVoice)
{
    // Drift is off, so the set pitch never changes: the voice's cycle
    // parameters must still be recomputed for the new rate.
    BancOscillateur b(44100);
    b.notes[0].frequence = 1000.0f;
    b.notes[0].largeur = 0.3f;
    b.RendPorts({kScie, kSinus}, 0, 50);
    BufferAudio* scie = b.Prend(kScie);
    BufferAudio* sinus = b.Prend(kSinus);
    b.osc.ChgtFreq(48000.0f);
    std::vector<float> vs, vn;
    for (long n = 0; n < 3000; ++n)
    {
        b.Bloc();
        vs.insert(vs.end(), scie->adrEch, scie->adrEch + 44);
        vn.insert(vn.end(), sinus->adrEch, sinus->adrEch + 44);
    }
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(vs, 1 << 17), 48000, 900, 1100), 1000.0, 0.5);
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(vn, 1 << 17), 48000, 900, 1100), 1000.0, 0.1);
}

// ---------------------------------------------------------------------------
// Output bookkeeping

TEST(COscillateur, OutputUsersSwitchTheModule)
{
    BancOscillateur b;
    struct Pas
    {
        bool prend;
        long port, voie;
        long onOffApres;
    };
    const Pas pas[] = {
        {true, kScie, 0, 1},   {true, kScie, 0, 1},  {true, kSynchro, 4, 1}, {false, kScie, 0, 1},
        {false, kSynchro, 4, 1}, {false, kScie, 0, 0}, {false, kScie, 0, 0},   {true, kTrigger, 31, 1},
        {false, kTrigger, 31, 0},
    };
    for (const Pas& p : pas)
    {
        if (p.prend)
            EXPECT_NE(b.osc.GetAdrOutput(p.port, p.voie), nullptr);
        else
            b.osc.LibereAdrOutput(p.port, p.voie);
        EXPECT_EQ(b.osc.OnOff(), p.onOffApres);
    }
    EXPECT_NE(b.osc.GetAdrOutput(kScie, 0), b.osc.GetAdrOutput(kScie, 1));
    EXPECT_NE(b.osc.GetAdrOutput(kScie, 0), b.osc.GetAdrOutput(kCarre, 0));
}

TEST(COscillateur, ClearsOnceWhenLastUserGoesAndSparesSlotsAboveCount)
{
    BancOscillateur b(44100, 3);
    for (long v = 0; v < 3; ++v)
        b.notes[v].frequence = 200.0f * (v + 1);
    std::vector<BufferAudio*> scie, synchro;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        scie.push_back(b.osc.GetAdrOutput(kScie, v));
        synchro.push_back(b.osc.GetAdrOutput(kSynchro, v));
    }
    for (long n = 0; n < 20; ++n)
        b.Bloc(3);
    EXPECT_NE(scie[1]->adrEch[10], 0.0f);
    std::fill(scie[5]->adrEch - 9, scie[5]->adrEch + 44, 0.25f);
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        b.osc.LibereAdrOutput(kScie, v);
        b.osc.LibereAdrOutput(kSynchro, v);
    }
    ASSERT_EQ(b.osc.OnOff(), 0);

    b.Bloc(3);
    for (long v = 0; v < 3; ++v)
    {
        EXPECT_TRUE(std::all_of(scie[v]->adrEch - 9, scie[v]->adrEch + 44, [](float x) { return x == 0.0f; }));
        EXPECT_TRUE(std::all_of(synchro[v]->adrFlux - 9, synchro[v]->adrFlux + 44,
                                [](int64_t x) { return x == kFluxVide; }));
    }
    EXPECT_TRUE(std::all_of(scie[5]->adrEch - 9, scie[5]->adrEch + 44, [](float x) { return x == 0.25f; }));

    // Cleared once: later blocks of the idle module write nothing.
    scie[0]->adrEch[3] = 0.5f;
    b.Bloc(3);
    b.Bloc(3);
    EXPECT_EQ(scie[0]->adrEch[3], 0.5f);
}

TEST(COscillateur, SharedSourceIsReadFromSlotZero)
{
    BancOscillateur b(44100, 2);
    SourceTest commune, propre;
    commune.buffer.sourceCommune = 1;
    commune.Remplit(0.25f);
    propre.Remplit(0.0f);
    b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1, &commune.buffer, 0);
    b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1, &propre.buffer, 1);
    b.notes[0].frequence = b.notes[1].frequence = 300.0f;
    BufferAudio* y = b.osc.GetAdrOutput(kSynchro, 1);
    b.osc.GetAdrOutput(kSynchro, 0);
    for (long n = 0; n < 4; ++n)
        b.Bloc(2);
    EXPECT_FLOAT_EQ(y->frequence, 600.0f);
}

// ---------------------------------------------------------------------------
// Pitch

TEST(COscillateur, PitchIsAccurate)
{
    // Below 1500 Hz each jump's height carries a small random error (up to
    // 0.6 % below 32 Hz). The phase still rises by the exact height, so the
    // sawtooth and the pulse keep the sine's pitch: within a tenth of a cent
    // (the period is a whole number of table points: 0.012 cent at key 93),
    // with no wobble from cycle to cycle.
    for (long touche : {21L, 45L, 69L, 93L})
    {
        SCOPED_TRACE(touche);
        const double hz = 440.0 * std::pow(2.0, static_cast<double>(touche - 69) / 12.0);
        BancOscillateur b;
        b.notes[0].frequence = static_cast<float>(hz);
        b.notes[0].largeur = 0.3f;
        const auto sorties = b.RendPorts({kScie, kCarre, kSinus}, 0, 5 * 44100 / 44);
        const double sinus = dsptest::FrequenceParPhase(sorties[2], 44100, hz);
        EXPECT_NEAR(sinus / hz - 1.0, 0.0, 1e-5);
        for (size_t k = 0; k < 2; ++k)
        {
            const double cents = 1200.0 * std::log2(dsptest::FrequenceParPhase(sorties[k], 44100, hz) / sinus);
            std::printf("  %s at key %ld: %+.4f cents\n", k == 0 ? "saw" : "pulse", touche, cents);
            EXPECT_NEAR(cents, 0.0, 0.1) << (k == 0 ? "saw" : "pulse");
        }
    }
}

TEST(COscillateur, PitchClampsAtLimits)
{
    const struct
    {
        float demandee;
        float attendue;
    } cas[] = {
        {30000.0f, 20000.0f},
        {20000.0f, 20000.0f},
        {0.001f, 0.0107f},
        {-5.0f, 0.0107f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0107f},
    };
    for (const auto& c : cas)
    {
        SCOPED_TRACE(c.demandee);
        BancOscillateur b;
        b.notes[0].frequence = c.demandee;
        const auto sorties = b.RendPorts({kScie, kCarre, kTriangle, kSinus}, 0, 10);
        BufferAudio* y = b.Prend(kSynchro);
        b.Bloc();
        EXPECT_FLOAT_EQ(y->frequence, c.attendue);
        EXPECT_FLOAT_EQ(y->periode, 1.0f / c.attendue);
        for (const auto& s : sorties)
            EXPECT_TRUE(ToutFini(s));
    }
    BancOscillateur b;
    b.notes[0].frequence = 30000.0f;
    const auto sinus = b.Rend(kSinus, 0, 1500);
    EXPECT_NEAR(dsptest::FrequenceDominante(sinus, 44100, 100, 22000), 20000.0, 1.0);
}

// ---------------------------------------------------------------------------
// Waveforms

TEST(COscillateur, SawAndPulseAreBandLimited)
{
    // Harmonics of 3.5 kHz above 34.1 kHz fold below 10 kHz at 44.1 kHz; a
    // naive sawtooth leaves them about 20 dB down.
    struct Cas
    {
        long rate;
        long P;
        long port;
        float largeur;
        const char* nom;
    };
    const Cas cas[] = {
        {44100, 512, kScie, 0.0f, "saw"},      {44100, 512, kScie, 0.3f, "saw w=0.3"},
        {44100, 512, kCarre, 0.5f, "square"},  {44100, 512, kCarre, 0.3f, "pulse w=0.3"},
        {48000, 1024, kScie, 0.0f, "saw"},     {48000, 1024, kCarre, 0.5f, "square"},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        BancOscillateur b(c.rate);
        b.notes[0].frequence = 3500.0f;
        b.notes[0].largeur = c.largeur;
        const auto x = Queue(b.Rend(c.port, 0, 1550), 1 << 16);
        const Repliement r = MesureRepliement(x, c.rate, FrequenceReelle(3500.0, c.rate, c.P), 10000.0);
        std::printf("  %s @%ld: worst alias below 10 kHz %.1f dB; full band worst %.1f dB, total %.1f dB\n", c.nom,
                    c.rate, r.pireSousLimite, r.pirePleineBande, r.puissancePleineBande);
        EXPECT_LT(r.pireSousLimite, -40.0);
    }

    std::vector<float> naive(1 << 16);
    const double f0 = FrequenceReelle(3500.0, 44100, 512);
    double phase = 0.0;
    for (float& x : naive)
    {
        x = static_cast<float>(0.5 - phase);
        phase += f0 / 44100.0;
        phase -= std::floor(phase);
    }
    EXPECT_GT(MesureRepliement(naive, 44100, f0, 10000.0).pireSousLimite, -25.0);
}

TEST(COscillateur, WidthShapesSawAndPulse)
{
    const float f = 441.0f;
    {
        SCOPED_TRACE("width 0: plain falling ramp, pulse resting at -0.5");
        BancOscillateur b;
        b.notes[0].frequence = f;
        b.notes[0].largeur = 0.0f;
        const auto s = b.RendPorts({kScie, kCarre}, 0, 200);
        const auto scie = Queue(s[0], 4000), carre = Queue(s[1], 4000);
        EXPECT_NEAR(dsptest::Moyenne(scie), 0.0, 0.01);
        EXPECT_NEAR(*std::max_element(scie.begin(), scie.end()), 0.55, 0.06);
        EXPECT_NEAR(*std::min_element(scie.begin(), scie.end()), -0.55, 0.06);
        const long auRepos =
            std::count_if(carre.begin(), carre.end(), [](float x) { return std::fabs(x + 0.5f) < 0.01f; });
        EXPECT_GT(auRepos, 0.9 * static_cast<double>(carre.size()));
        EXPECT_NEAR(dsptest::FrequenceDominante(scie, 44100, 200, 2000), f, 1.0);
    }
    {
        SCOPED_TRACE("width 0.5: sawtooth at twice the pitch, square at the pitch");
        BancOscillateur b;
        b.notes[0].frequence = f;
        b.notes[0].largeur = 0.5f;
        const auto s = b.RendPorts({kScie, kCarre}, 0, 200);
        EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[0], 8192), 44100, 200, 2000), 2.0 * f, 3.0);
        EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[1], 8192), 44100, 200, 2000), f, 3.0);
        EXPECT_NEAR(dsptest::Moyenne(Queue(s[1], 4000)), 0.0, 0.01);
    }
    for (float w : {0.1f, 0.25f, 0.4f})
    {
        SCOPED_TRACE(w);
        BancOscillateur b;
        b.notes[0].frequence = f;
        b.notes[0].largeur = w;
        const auto s = b.RendPorts({kScie, kCarre}, 0, 200);
        // Two ramps of equal slope: the second falls by 1 over (1 - w) of
        // the period, so nearly every step between samples is that slope.
        const auto scie = Queue(s[0], 4000);
        std::vector<float> pentes;
        for (size_t i = 1; i < scie.size(); ++i)
            pentes.push_back(scie[i] - scie[i - 1]);
        std::nth_element(pentes.begin(), pentes.begin() + pentes.size() / 2, pentes.end());
        EXPECT_NEAR(pentes[pentes.size() / 2], -f / ((1.0 - w) * 44100.0), 2e-4);
        EXPECT_GT(dsptest::AmplitudeGoertzel(scie, 44100, f), 0.1);
        // The pulse is high for the first w of the cycle.
        EXPECT_NEAR(dsptest::Moyenne(Queue(s[1], 4000)), w - 0.5, 0.01);
    }
}

TEST(COscillateur, TriangleAndSineFollowThePitch)
{
    BancOscillateur b;
    b.notes[0].frequence = 441.0f;
    b.notes[0].largeur = 0.5f;
    const auto s = b.RendPorts({kTriangle, kSinus}, 0, 400);
    const auto tri = Queue(s[0], 8192), sinus = Queue(s[1], 8192);
    EXPECT_NEAR(dsptest::FrequenceDominante(tri, 44100, 100, 5000), 441.0, 3.0);
    EXPECT_NEAR(dsptest::Moyenne(tri), 0.0, 0.02);
    EXPECT_GT(dsptest::Crete(tri), 0.2);
    EXPECT_LT(dsptest::Crete(tri), 1.0);
    // A triangle's third harmonic is 1/9 of its fundamental; a square's 1/3.
    EXPECT_LT(dsptest::AmplitudeGoertzel(tri, 44100, 3 * 441.0), 0.2 * dsptest::AmplitudeGoertzel(tri, 44100, 441.0));
    EXPECT_NEAR(dsptest::FrequenceDominante(sinus, 44100, 100, 5000), 441.0, 0.5);
    EXPECT_NEAR(dsptest::Rms(sinus), std::sqrt(0.5), 0.01);
}

TEST(COscillateur, StoppedVoiceFallsSilentAndRestartsAtNewPhase)
{
    BancOscillateur b;
    b.record.phaseAleatoire = 1;
    b.Commande(COscillateur::kCmdPhaseAleatoire);
    b.notes[0].frequence = 220.0f;
    BufferAudio* scie = b.Prend(kScie);
    BufferAudio* y = b.Prend(kSynchro);
    b.Bloc();
    const std::vector<float> premiere(scie->adrEch, scie->adrEch + 44);
    for (long n = 0; n < 20; ++n)
        b.Bloc();
    b.notes[0].etat = kEtatVoieRepos;
    b.Bloc();
    EXPECT_TRUE(std::all_of(scie->adrEch - 9, scie->adrEch + 44, [](float x) { return x == 0.0f; }));
    EXPECT_TRUE(std::all_of(y->adrFlux - 9, y->adrFlux + 44, [](int64_t x) { return x == kFluxVide; }));
    b.Bloc();
    EXPECT_TRUE(std::all_of(scie->adrEch, scie->adrEch + 44, [](float x) { return x == 0.0f; }));

    b.notes[0].etat = kEtatVoieSonne;
    b.Bloc();
    const std::vector<float> reprise(scie->adrEch, scie->adrEch + 44);
    EXPECT_GT(std::fabs(reprise[0] - premiere[0]), 0.01f);
    // The rings were cleared: the new note is a clean sawtooth from its start.
    EXPECT_LT(dsptest::Crete(reprise), 0.6);
}

// ---------------------------------------------------------------------------
// Real-time behaviour

TEST(COscillateur, RenderingAllocatesNothing)
{
    BancOscillateur b(44100, 8, 3, true);
    BancOscillateur maitre(44100, 8, 4);
    for (long port : {kScie, kCarre, kTriangle, kSinus, kSynchro, kTrigger})
        b.PrendTout(port);
    SourceTest fm(0), pwm(1);
    fm.Remplit(0.1f);
    pwm.Remplit(0.2f);
    for (long v = 0; v < 8; ++v)
    {
        b.notes[v].frequence = 100.0f + 150.0f * v;
        b.notes[v].modeSynchro = v % 3;
        maitre.notes[v].frequence = 300.0f;
    }
    maitre.Bloc(8);  // warm up before counting
    b.Bloc(8);

    dsptest::CompteurAllocations compteur;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        b.osc.SetAdrBufferModulation(COscillateur::kEntreeSynchro, maitre.osc.GetAdrOutput(kSynchro, v), v);
        b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm2, &fm.buffer, v);
        b.osc.SetAdrBufferModulation(COscillateur::kEntreePwm1, &pwm.buffer, v);
    }
    for (long n = 0; n < 200; ++n)
    {
        maitre.Bloc(8);
        b.Bloc(8);
        if (n == 100)
        {
            b.record.gammeBasse = 1;
            b.Commande(COscillateur::kCmdGammeBasse);
            b.Commande(COscillateur::kCmdToutesVoies);
            b.notes[2].etat = kEtatVoieRepos;
        }
    }
    b.osc.ChgtFreq(48000.0f);
    b.Bloc(8);
    for (long v = 0; v < kNbrVoiesMax; ++v)
        b.osc.LibereAdrInput(COscillateur::kEntreeFm2, v);
    EXPECT_EQ(compteur.Compte(), 0u);
}

TEST(COscillateur, NoSubnormalsAfterLongSilence)
{
    // Notes that stop and rest, a low-range voice crawling at the lowest
    // pitch, a triangle whose gain was just reset: scan every output.
    BancOscillateur b(44100, 3);
    for (long port : {kScie, kCarre, kTriangle, kSinus})
        b.PrendTout(port);
    b.notes[0].frequence = 110.0f;
    b.notes[1].frequence = 0.0107f;
    b.notes[1].lenteVoie = 1;
    b.notes[2].frequence = 20000.0f;
    long premier = -1;
    for (long n = 0; n < 8000 && premier < 0; ++n)
    {
        if (n == 200)
            b.notes[0].etat = b.notes[2].etat = kEtatVoieRepos;
        if (n == 300)
        {
            b.record.gammeBasse = 1;
            b.Commande(COscillateur::kCmdGammeBasse);
        }
        b.Bloc(3);
        for (long port : {kScie, kCarre, kTriangle, kSinus})
            for (long v = 0; v < 3; ++v)
            {
                const BufferAudio* buf = b.osc.GetAdrOutput(port, v);
                b.osc.LibereAdrOutput(port, v);
                premier = std::max(premier, dsptest::PremierSubnormal(buf->adrEch - 9, 53));
            }
    }
    EXPECT_EQ(premier, -1);
}

// ---------------------------------------------------------------------------
// Faults mended

TEST(COscillateur, ExtremeRatesAndWidthsStayFinite)
{
    // Below 19.5 Hz of sample rate the period of a 20 kHz note rounds to 0
    // points; at width 0.95 the width point rounds onto the period's end;
    // a width that rounds to 0 points made the low-range slope divide by 0;
    // a pitch above twice the rate made the triangle's integrator diverge.
    struct Cas
    {
        float rate;
        float hz;
        float largeur;
        long lenteVoie;
    };
    const Cas cas[] = {
        {10.0f, 20000.0f, 0.5f, 0},  {10.0f, 20000.0f, 0.3f, 0},  {300.0f, 20000.0f, 0.5f, 0},
        {300.0f, 20000.0f, 0.95f, 0}, {8000.0f, 20000.0f, 0.95f, 0}, {44100.0f, 20000.0f, 0.0001f, 1},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz rate, " << c.hz << " Hz, width " << c.largeur);
        BancOscillateur b;
        b.osc.ChgtFreq(c.rate);
        b.record.gammeBasse = c.lenteVoie;
        b.Commande(COscillateur::kCmdGammeBasse);
        b.notes[0].frequence = c.hz;
        b.notes[0].largeur = c.largeur;
        b.notes[0].lenteVoie = c.lenteVoie;
        for (const auto& s : b.RendPorts({kScie, kCarre, kTriangle, kSinus}, 0, 20))
        {
            EXPECT_TRUE(ToutFini(s));
            EXPECT_LT(dsptest::Crete(s), 1000.0);
        }
    }
}

TEST(COscillateur, PulseLevelHoldsAtLowPitch)
{
    // Below 32 Hz each jump's height errs by up to 0.6 %. Accumulated as a
    // random walk, the pulse wandered by about 0.08 of DC within 500 cycles.
    BancOscillateur b;
    b.notes[0].frequence = 31.0f;
    b.notes[0].largeur = 0.3f;
    BufferAudio* carre = b.Prend(kCarre);
    const long parCycle = static_cast<long>(44100 / 31) + 1;
    std::vector<float> fenetre;
    double pire = 0.0;
    for (long n = 0; n < 32000; ++n)
    {
        b.Bloc();
        fenetre.insert(fenetre.end(), carre->adrEch, carre->adrEch + 44);
        if (n % 4000 == 3999)
        {
            const double dc = dsptest::Moyenne(Queue(fenetre, 20 * parCycle));
            pire = std::max(pire, std::fabs(dc - (0.3 - 0.5)));
            fenetre.clear();
        }
    }
    EXPECT_LT(pire, 0.02);
}

TEST(COscillateur, OutputTakenLaterStartsClean)
{
    // While only the pulse is taken the generator still writes the sawtooth
    // ring, and only the sine's phase step is kept up while only the sine is
    // taken: an output taken later must neither start from sums of many ring
    // turns nor sit still for want of cycle parameters.
    BancOscillateur b;
    b.notes[0].frequence = 441.0f;
    b.notes[0].largeur = 0.2f;
    b.Rend(kCarre, 0, 2000);
    const auto scie = b.Rend(kScie, 0, 300);
    EXPECT_LT(dsptest::Crete(scie), 0.7);
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(scie, 8192), 44100, 200, 2000), 441.0, 3.0);

    BancOscillateur c;
    c.notes[0].frequence = 441.0f;
    c.notes[0].largeur = 0.2f;
    BufferAudio* sinus = c.Prend(kSinus);
    for (long n = 0; n < 50; ++n)
        c.Bloc();
    const auto scie2 = c.Rend(kScie, 0, 300);
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(scie2, 8192), 44100, 200, 2000), 441.0, 3.0);
    EXPECT_GT(dsptest::Rms(Queue(scie2, 8192)), 0.2);
    (void)sinus;
}
