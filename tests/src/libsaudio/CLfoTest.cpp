#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CLfo.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "SourceBloc.h"
#include "TablesPartagees.h"

namespace
{
constexpr double kTauxBlocs = static_cast<double>(kFe) / kBloc;  // the outputs' sample rate
constexpr float kSampleInit = 0.1f;  // the sample-and-hold value until its first period ends

// A shared or per-voice block-rate modulation source.
struct SourceModulation : SourcePort
{
    explicit SourceModulation(long commune) : SourcePort(kFluxFlottant, 1, commune) {}
    void Fixe(long voie, float valeur) { (*this)[voie].Constante(valeur); }
};

class CLfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        param = ParamLfo{};
        param.nbrVoies = 3;
        param.nbrEchSynthese = kBloc;
        param.nbrEchGarde = kGarde;
        lfo.Init(&param, CLfo::kCodeNbrVoies, kFe);
    }
    void TearDown() override { lfo.Fin(); }

    void Regle(float rate, float width = 0.5f, float fade = 0.0f, float delai = 0.0f)
    {
        param.rate = rate;
        param.width = width;
        param.fade = fade;
        param.delai = delai;
        lfo.Parametrage(&param, CLfo::kCodeReglages);
    }
    void EtatVoie(long voie, long etat)
    {
        param.voie = voie;
        param.etat = etat;
        lfo.Parametrage(&param, CLfo::kCodeEtatVoie);
    }
    void Retrigg(long voie)
    {
        param.voie = voie;
        lfo.Parametrage(&param, CLfo::kCodeRetrigg);
    }
    // Takes the output for every slot, as the engine plugs a cable.
    void Prend(long port)
    {
        for (long v = 0; v < kNbrVoiesMax; ++v)
            lfo.GetAdrOutput(port, v);
    }
    void Libere(long port)
    {
        for (long v = 0; v < kNbrVoiesMax; ++v)
            lfo.LibereAdrOutput(port, v);
    }
    void Branche(long port, SourceModulation& source)
    {
        for (long v = 0; v < kNbrVoiesMax; ++v)
            lfo.SetAdrBufferModulation(port, source.Buffer(v), v);
    }
    // Reads sample 0 without keeping a user.
    BufferAudio* Buffer(long port, long voie)
    {
        BufferAudio* b = lfo.GetAdrOutput(port, voie);
        lfo.LibereAdrOutput(port, voie);
        return b;
    }
    float Valeur(long port, long voie) { return Buffer(port, voie)->adrEch[0]; }

    // Renders n blocks and returns sample 0 of each block of one output.
    std::vector<float> Rend(long port, long n, long voie = 0)
    {
        const float* ech = Buffer(port, voie)->adrEch;
        std::vector<float> sortie(n);
        for (long i = 0; i < n; ++i)
        {
            lfo.GestionLfo();
            sortie[i] = ech[0];
        }
        return sortie;
    }
    // A sounding voice at full level: fade 0 reaches 1 after one block.
    void VoiePleine(long voie = 0)
    {
        EtatVoie(voie, kEtatVoieSonne);
        lfo.GestionLfo();
    }

    ParamLfo param;
    CLfo lfo;
};

long CompteChangements(const std::vector<float>& x)
{
    long n = 0;
    for (size_t i = 1; i < x.size(); ++i)
        n += x[i] != x[i - 1];
    return n;
}
}  // namespace

TEST_F(CLfoTest, RateFollowsFreeSettingOrTempo)
{
    struct Cas
    {
        long sync;
        float tempo;
        long rapport;
        float rate;
        double attenduHz;
    };
    const Cas cas[] = {
        {0, 120.0f, 0, 3.0f, 3.0},     // free
        {1, 120.0f, 2, 3.0f, 4.0},     // two per beat at 120 BPM
        {1, 120.0f, -4, 3.0f, 0.5},    // one per four beats
        {1, 98.5f, 1, 3.0f, 98.5 / 60.0},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        param.syncTempo = c.sync;
        param.tempo = c.tempo;
        param.rapportTempo = c.rapport;
        Prend(CLfo::kPortSinus);
        Regle(c.rate);
        VoiePleine();
        const auto sinus = Rend(CLfo::kPortSinus, 16384);
        EXPECT_NEAR(dsptest::FrequenceDominante(sinus, kTauxBlocs, 0.1), c.attenduHz, 0.01 * c.attenduHz)
            << "sync " << c.sync << " ratio " << c.rapport;
        EXPECT_NEAR(dsptest::Crete(sinus), 1.0, 1e-3);
        TearDown();
    }
}

TEST_F(CLfoTest, RateNeverFallsBelowItsFloor)
{
    // Ratio 0 gives 0 Hz and a modulation of -100 six-octave steps gives
    // almost nothing: both hold at 1e-5 Hz, a sine that barely leaves zero.
    SourceModulation source(1);
    source.Fixe(0, -100.0f);
    for (int cas = 0; cas < 2; ++cas)
    {
        SetUp();
        param.syncTempo = cas == 0;
        param.tempo = 120.0f;
        param.rapportTempo = 0;
        param.amountFM = 1.0f;
        if (cas == 1)
            Branche(CLfo::kPortModulationFm, source);
        Prend(CLfo::kPortSinus);
        Regle(2.0f);
        VoiePleine();
        const auto sinus = Rend(CLfo::kPortSinus, 10000);
        const double attendu = std::sin(2.0 * M_PI * 1e-5 * 10001 / kTauxBlocs);
        EXPECT_NEAR(sinus.back(), attendu, 2e-6);
        EXPECT_GT(sinus.back(), 0.0f);
        TearDown();
    }
}

TEST_F(CLfoTest, RateModulationIsSixOctavesPerUnit)
{
    struct Cas
    {
        long commune;
        float slot0, slot1;
        bool brancheSlot1;
        double attenduHz;  // from a base rate of 0.5 Hz
    };
    const Cas cas[] = {
        {1, 1.0f, 7.0f, true, 32.0},    // shared: slot 0 alone, x64
        {0, 0.5f, 0.5f, true, 32.0},    // per voice: slots 0 and 1 add
        {0, 1.0f, -0.5f, true, 4.0},    // +0.5: x8
        {1, 1.0f, 1.0f, false, 0.5},    // slot 1 unplugged: no modulation
        {1, 0.0f, 0.0f, true, 0.5},     // plugged at 0: unchanged
    };
    for (const Cas& c : cas)
    {
        SetUp();
        SourceModulation source(c.commune);
        source.Fixe(0, c.slot0);
        source.Fixe(1, c.slot1);
        Branche(CLfo::kPortModulationFm, source);
        if (!c.brancheSlot1)
            lfo.LibereAdrInput(CLfo::kPortModulationFm, 1);
        param.amountFM = 1.0f;
        Prend(CLfo::kPortSinus);
        Regle(0.5f);
        VoiePleine();
        const auto sinus = Rend(CLfo::kPortSinus, 16384);
        EXPECT_NEAR(dsptest::FrequenceDominante(sinus, kTauxBlocs, 0.1), c.attenduHz, 0.01 * c.attenduHz)
            << "shared " << c.commune << " slots " << c.slot0 << " " << c.slot1;
        TearDown();
    }
}

TEST_F(CLfoTest, WidthShapesTriangleSquareAndSaw)
{
    struct Cas
    {
        float width;
        double sciePic;  // dominant frequency of the saw, in periods of the rate
    };
    // Over one period the triangle rises for the fraction `width`, the square
    // is 1 while it rises, and the saw is lifted at both turns: at 0.5 it
    // falls from 1 to -1 twice per period.
    const Cas cas[] = {{0.5f, 2.0}, {0.25f, 1.0}, {0.1f, 1.0}};
    const double rate = 4.0;
    for (const Cas& c : cas)
    {
        SetUp();
        Prend(CLfo::kPortTriangle);
        Prend(CLfo::kPortCarre);
        Prend(CLfo::kPortScie);
        Regle(static_cast<float>(rate), c.width);
        VoiePleine();
        std::vector<float> tri, carre, scie;
        const float* t = Buffer(CLfo::kPortTriangle, 0)->adrEch;
        const float* q = Buffer(CLfo::kPortCarre, 0)->adrEch;
        const float* s = Buffer(CLfo::kPortScie, 0)->adrEch;
        for (long i = 0; i < 16384; ++i)
        {
            lfo.GestionLfo();
            tri.push_back(t[0]);
            carre.push_back(q[0]);
            scie.push_back(s[0]);
        }
        EXPECT_NEAR(dsptest::FrequenceDominante(tri, kTauxBlocs), rate, 0.01 * rate);
        EXPECT_NEAR(dsptest::FrequenceDominante(scie, kTauxBlocs), c.sciePic * rate, 0.01 * rate);
        EXPECT_NEAR(dsptest::Moyenne(carre), c.width, 0.01);
        EXPECT_NEAR(*std::max_element(tri.begin(), tri.end()), 1.0, 0.02);
        EXPECT_NEAR(*std::min_element(tri.begin(), tri.end()), -1.0, 0.02);
        EXPECT_NEAR(*std::max_element(scie.begin(), scie.end()), 1.0, 0.02);
        EXPECT_NEAR(*std::min_element(scie.begin(), scie.end()), -1.0, 0.02);
        // The triangle rises at 2f/b and falls at 2f/(1-b), per block.
        double pente = 0.0;
        for (size_t i = 1; i < tri.size(); ++i)
            if (carre[i] == 1.0f && carre[i - 1] == 1.0f)
                pente = std::max(pente, static_cast<double>(tri[i] - tri[i - 1]));
        EXPECT_NEAR(pente, 2.0 * rate / c.width / kTauxBlocs, 1e-3);
        TearDown();
    }
}

TEST_F(CLfoTest, WidthModulationTakesEffectAtTheNextBottom)
{
    SourceModulation source(1);
    Branche(CLfo::kPortModulationPwm, source);
    param.amountPWM = 1.0f;
    Prend(CLfo::kPortCarre);
    Regle(2.0f, 0.25f);
    VoiePleine();
    auto carre = Rend(CLfo::kPortCarre, 8192);
    EXPECT_NEAR(dsptest::Moyenne(carre), 0.25, 0.01);
    source.Fixe(0, 0.5f);  // +0.25 of width
    carre = Rend(CLfo::kPortCarre, 8192);
    EXPECT_NEAR(dsptest::Moyenne(carre), 0.5, 0.01);
    EXPECT_NEAR(dsptest::FrequenceDominante(carre, kTauxBlocs), 2.0, 0.02);
}

TEST_F(CLfoTest, PhaseMachineKeepsItsShapeAboveOneTurnPerBlock)
{
    // At 700 Hz a symmetric period takes 1.4 turns per block; the triangle,
    // sampled once per block, must show its alias at |f - k * block rate|,
    // and the saw (twice the rate) its own.
    struct Cas
    {
        float rate;
        double aliasTriangle;
    };
    const Cas cas[] = {
        {700.0f, kTauxBlocs - 700.0},
        {1300.0f, 1300.0 - kTauxBlocs},
        {30000.0f, 30000.0 - 30 * kTauxBlocs},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        Prend(CLfo::kPortTriangle);
        Prend(CLfo::kPortScie);
        Regle(c.rate, 0.5f);
        VoiePleine();
        std::vector<float> tri, scie;
        const float* t = Buffer(CLfo::kPortTriangle, 0)->adrEch;
        const float* s = Buffer(CLfo::kPortScie, 0)->adrEch;
        for (long i = 0; i < 8192; ++i)
        {
            lfo.GestionLfo();
            tri.push_back(t[0]);
            scie.push_back(s[0]);
        }
        EXPECT_NEAR(dsptest::FrequenceDominante(tri, kTauxBlocs), std::fabs(c.aliasTriangle), 1.0) << c.rate;
        // A symmetric triangle falls from 1 to -1; q can overshoot -1 by at
        // most the slope of one block, never drift.
        EXPECT_LE(dsptest::Crete(tri), 5.0) << c.rate;
        EXPECT_LE(dsptest::Crete(scie), 5.0) << c.rate;
        EXPECT_GT(dsptest::Rms(tri), 0.3) << c.rate;
        TearDown();
    }
}

TEST_F(CLfoTest, ExtremeWidthsAndRatesStayFinite)
{
    // Width 1 divides the falling slope by zero; modulation pushes the width
    // past 1 and the rate to infinity.
    SourceModulation rate(1), largeur(1);
    rate.Fixe(0, 1000.0f);
    largeur.Fixe(0, 10.0f);
    const float widths[] = {1.0f, 2.0f, 0.0f, -1.0f};
    for (float w : widths)
    {
        SetUp();
        Branche(CLfo::kPortModulationPwm, largeur);
        param.amountPWM = 1.0f;
        for (long port : {CLfo::kPortSinus, CLfo::kPortCarre, CLfo::kPortScie, CLfo::kPortTriangle,
                          CLfo::kPortSample})
            Prend(port);
        Regle(5.0f, w);
        VoiePleine();
        for (int phase = 0; phase < 2; ++phase)
        {
            if (phase == 1)
            {
                Branche(CLfo::kPortModulationFm, rate);
                param.amountFM = 1.0f;
                Regle(5.0f, w);
            }
            for (long i = 0; i < 2000; ++i)
            {
                lfo.GestionLfo();
                for (long port : {CLfo::kPortSinus, CLfo::kPortCarre, CLfo::kPortScie, CLfo::kPortTriangle,
                                  CLfo::kPortSample})
                    ASSERT_TRUE(std::isfinite(Valeur(port, 0))) << "width " << w << " port " << port;
            }
        }
        const float x = Valeur(CLfo::kPortSample, 0);
        EXPECT_GT(x, 0.0f);
        EXPECT_LT(x, 1.0f);
        TearDown();
    }
}

TEST_F(CLfoTest, SampleAndHoldStaysInsideUnitIntervalAndChangesOncePerPeriod)
{
    for (float w : {0.0f, 0.25f, 0.5f, 0.9f})
    {
        SetUp();
        Prend(CLfo::kPortSample);
        Regle(5.0f, w);
        VoiePleine();
        const auto x = Rend(CLfo::kPortSample, 10022);  // 10 s: 50 periods
        EXPECT_NEAR(CompteChangements(x), 50, 1) << "width " << w;
        for (float v : x)
        {
            ASSERT_GT(v, 0.0f) << "width " << w;
            ASSERT_LT(v, 1.0f) << "width " << w;
        }
        TearDown();
    }
}

TEST_F(CLfoTest, OnePulsePerPeriodFromWhateverRuns)
{
    // Only the sine taken: its wraps. Only the group: the bottoms of the phase
    // machine. Only the sample-and-hold: its new values.
    for (long port : {CLfo::kPortSinus, CLfo::kPortScie, CLfo::kPortTrigg, CLfo::kPortSample})
    {
        SetUp();
        Prend(port);
        Regle(2.0f, 0.3f);
        lfo.GetEtat();
        long pulses = 0;
        const long blocs = 10022;  // 10 s: 20 periods
        for (long i = 0; i < blocs; ++i)
        {
            lfo.GestionLfo();
            pulses += lfo.GetEtat();
        }
        EXPECT_NEAR(pulses, 20, 1) << "port " << port;
        TearDown();
    }
}

TEST_F(CLfoTest, PulseFlagReadsOnceThenClears)
{
    Prend(CLfo::kPortSinus);
    Regle(600.0f);  // a wrap within two blocks
    lfo.GestionLfo();
    lfo.GestionLfo();
    EXPECT_EQ(lfo.GetEtat(), 1);
    EXPECT_EQ(lfo.GetEtat(), 0);
}

TEST_F(CLfoTest, TriggerRecordFollowsThePhaseMachine)
{
    // Word 0 is high while the LFO falls (an envelope starts there), word 1
    // while it rises (a sequencer advances there); word 4 stays 0. One record
    // in slot 0 serves every voice.
    Prend(CLfo::kPortTrigg);
    Prend(CLfo::kPortCarre);
    Regle(3.0f, 0.4f);
    VoiePleine();
    const BufferAudio* trigg = Buffer(CLfo::kPortTrigg, 0);
    EXPECT_EQ(trigg->typeFlux, kFluxTrigger);
    EXPECT_EQ(trigg->sourceCommune, 1);
    EXPECT_EQ(trigg->lente, 1);
    long montees = 0;
    for (long i = 0; i < 2000; ++i)
    {
        lfo.GestionLfo();
        const long u = static_cast<long>(Valeur(CLfo::kPortCarre, 0));
        ASSERT_EQ(trigg->adrFlux[0], 1 - u);
        ASSERT_EQ(trigg->adrFlux[1], u);
        ASSERT_EQ(trigg->adrFlux[4], 0);
        montees += u;
    }
    EXPECT_GT(montees, 0);
    EXPECT_EQ(Buffer(CLfo::kPortTrigg, 1)->adrFlux[0], 0);
}

TEST_F(CLfoTest, FadeInFollowsDelayAndBlockRateTimeConstant)
{
    struct Cas
    {
        float fadeMs, delaiMs;
        long premierBloc;  // first block after the retrigger with a nonzero output
        long bloc63;       // first block at 63 % of full level or more
    };
    // The delay counts whole blocks (100 ms = 100.2 blocks -> 100); the fade
    // coefficient, meant per sample, is applied per block: a 10 ms fade takes
    // 441 blocks (0.44 s) to reach 1 - 1/e.
    const Cas cas[] = {
        {0.0f, 0.0f, 1, 1},
        {0.0f, 100.0f, 101, 101},
        {10.0f, 0.0f, 1, 441},
        {10.0f, 50.0f, 51, 50 + 441},
    };
    for (const Cas& c : cas)
    {
        SetUp();
        Prend(CLfo::kPortSample);
        Regle(0.05f, 0.5f, c.fadeMs, c.delaiMs);  // the held value stays kSampleInit for 20 s
        EtatVoie(0, kEtatVoieSonne);
        lfo.GestionLfo();
        lfo.GestionLfo();
        Retrigg(0);
        const auto x = Rend(CLfo::kPortSample, 2000);
        const long premier = std::find_if(x.begin(), x.end(), [](float v) { return v > 0.0f; }) - x.begin();
        const float seuil = (1.0f - std::exp(-1.0f)) * kSampleInit;
        const long bloc63 = std::find_if(x.begin(), x.end(), [&](float v) { return v >= seuil; }) - x.begin();
        EXPECT_EQ(premier, c.premierBloc) << c.fadeMs << " ms fade, " << c.delaiMs << " ms delay";
        EXPECT_NEAR(bloc63, c.bloc63, 1) << c.fadeMs << " ms fade, " << c.delaiMs << " ms delay";
        EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
        EXPECT_LE(x.back(), kSampleInit);
        TearDown();
    }
}

TEST_F(CLfoTest, IdleVoiceRestartsItsFadeAndIsNotRendered)
{
    Prend(CLfo::kPortSample);
    Regle(0.05f, 0.5f);
    EtatVoie(0, kEtatVoieSonne);
    EtatVoie(1, kEtatVoieSonne);
    for (int i = 0; i < 3; ++i)
        lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 1), kSampleInit);
    EtatVoie(1, kEtatVoieRepos);
    Buffer(CLfo::kPortSample, 1)->adrEch[0] = 0.5f;
    lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 1), 0.5f) << "an idle voice keeps its buffer";
    EXPECT_EQ(Valeur(CLfo::kPortSample, 0), kSampleInit);
    EtatVoie(1, kEtatVoieSonne);
    lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 1), 0.0f) << "the fade restarts from 0";
    lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 1), kSampleInit);
    // Voice indices from outside are clamped into the voice count.
    EtatVoie(40, kEtatVoieRepos);
    Buffer(CLfo::kPortSample, 2)->adrEch[0] = 0.5f;
    lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 2), 0.5f);
}

TEST_F(CLfoTest, OutputsFillTheBlockAndKeepHistory)
{
    Prend(CLfo::kPortScie);
    Regle(1.0f);
    VoiePleine();
    const BufferAudio* b = Buffer(CLfo::kPortScie, 0);
    EXPECT_EQ(b->lente, 1);
    EXPECT_EQ(b->sourceCommune, 0);
    lfo.GestionLfo();
    const float avant = b->adrEch[0];
    lfo.GestionLfo();
    for (long i = 1; i < kBloc; ++i)
        ASSERT_EQ(b->adrEch[i], b->adrEch[0]);
    EXPECT_NE(b->adrEch[0], avant);
    for (long i = -kGarde; i < 0; ++i)
        ASSERT_EQ(b->adrEch[i], avant);
}

TEST_F(CLfoTest, ClearsOnceWhenLastOutputIsReleased)
{
    Prend(CLfo::kPortSinus);
    Prend(CLfo::kPortSinus);
    Regle(3.0f);
    VoiePleine();
    for (int i = 0; i < 20; ++i)
        lfo.GestionLfo();
    Libere(CLfo::kPortSinus);
    EXPECT_EQ(lfo.OnOff(), 1);
    lfo.GestionLfo();
    Libere(CLfo::kPortSinus);
    Libere(CLfo::kPortSinus);
    EXPECT_EQ(lfo.OnOff(), 0);
    BufferAudio* b = lfo.GetAdrOutput(CLfo::kPortSinus, 0);
    lfo.LibereAdrOutput(CLfo::kPortSinus, 0);
    EXPECT_NE(b->adrEch[0], 0.0f);
    lfo.GestionLfo();
    for (long i = -kGarde; i < kBloc; ++i)
        ASSERT_EQ(b->adrEch[i], 0.0f);
    b->adrEch[0] = 0.25f;
    lfo.GestionLfo();
    EXPECT_EQ(b->adrEch[0], 0.25f) << "later blocks touch nothing";
}

TEST_F(CLfoTest, SineTableIsLentOrBuilt)
{
    EXPECT_EQ(lfo.GetTailleTableSinus(), 8192);
    const float* propre = lfo.GetAdrTableSinus();
    ASSERT_NE(propre, nullptr);
    EXPECT_EQ(propre[8192], propre[0]);
    EXPECT_FLOAT_EQ(propre[2048], 1.0f);
    lfo.Fin();
    EXPECT_EQ(lfo.GetAdrTableSinus(), nullptr);
    lfo.Fin();

    const auto partagee = TablesPartagees::ConstruitSinus();
    param.tableSinus = partagee.data();
    param.tailleSinus = 8192;
    lfo.Init(&param, 0, kFe);
    EXPECT_EQ(lfo.GetAdrTableSinus(), partagee.data());
    // Not given the engine's geometry, an LFO serves all 32 slots.
    Prend(CLfo::kPortSample);
    Regle(0.05f);
    EtatVoie(31, kEtatVoieSonne);
    lfo.GestionLfo();
    lfo.GestionLfo();
    EXPECT_EQ(Valeur(CLfo::kPortSample, 31), kSampleInit);
}

TEST_F(CLfoTest, BlocksAndCommandsAllocateNothing)
{
    SourceModulation source(0);
    Branche(CLfo::kPortModulationFm, source);
    for (long port : {CLfo::kPortSinus, CLfo::kPortCarre, CLfo::kPortScie, CLfo::kPortTriangle, CLfo::kPortSample,
                      CLfo::kPortTrigg})
        Prend(port);
    dsptest::CompteurAllocations compteur;
    Regle(800.0f, 0.3f, 5.0f, 5.0f);
    EtatVoie(0, kEtatVoieSonne);
    Retrigg(0);
    for (int i = 0; i < 100; ++i)
        lfo.GestionLfo();
    EXPECT_EQ(compteur.Compte(), 0u);
}
