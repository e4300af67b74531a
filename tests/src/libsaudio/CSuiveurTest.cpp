/*
 * Tests a per-voice envelope follower that drives a gate with hysteresis. The fixture starts the
 * engine with two sounding voices and plugs one signal block per voice, and sometimes a control
 * block. Each GestionSuiveur call processes one block, after which the test reads the envelope
 * samples and the gate records from the outputs. Settings go through Parametrage with the settings
 * code, and voice states go through EtatVoie. The tests trace thresholds, the time constant, the
 * control override, idle voices, rate flags, on/off counting, the voice 0 summary words, shared
 * inputs, and the absence of subnormals and allocations.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CSuiveur.h"
#include "DspTestSupport.h"
#include "PiloteModule.h"
#include "SourceBloc.h"

namespace
{
class CSuiveurTest : public ::testing::Test
{
protected:
    // Both voices are set sounding so that every voice is processed; the threshold test calls this
    // again after each Fin to rebuild the engine.
    void SetUp() override
    {
        InitMoteur(suiveur, param, 2);
        for (long v = 0; v < 2; ++v)
            Etat(v, kEtatVoieSonne);
    }
    void TearDown() override { suiveur.Fin(); }
    void Etat(long v, long etat) { EtatVoie(suiveur, param, v, etat); }
    // All three fields are written before the command is sent, so a call without suiviLente resets
    // it to 0. By the arithmetic in the time-constant test, temps 10 gives 4410 samples at 44100
    // Hz.
    void Reglages(float temps, float seuilDb, long suiviLente = 0)
    {
        param.temps = temps;
        param.seuil = seuilDb;
        param.suiviLente = suiviLente;
        suiveur.Parametrage(&param, CSuiveur::kCodeReglages);
    }
    // Plugs source v into slot v of the signal port, for the first nbrVoies voices.
    void BrancheSignal(long nbrVoies = 2)
    {
        for (long v = 0; v < nbrVoies; ++v)
            suiveur.SetAdrBufferInput(CSuiveur::kEntreeSignal, &signal[v].buffer, v);
    }
    // Gate outputs carry int64 record words rather than samples; this reads word mot of the
    // output's flux.
    int64_t Mot(const BufferAudio* b, long mot) const { return b->adrFlux[mot]; }

    ParamSuiveur param;
    CSuiveur suiveur;
    SourceBloc signal[2];
    SourceBloc controle[2];
};
}  // namespace

// Each step holds the input at one level for a block; with the default
// instant follower the envelope equals the rectified level.
TEST_F(CSuiveurTest, GateOpensAboveAndClosesBelowTheHysteresisThresholds)
{
    struct Pas
    {
        float niveau;
        int64_t gate;
    };
    struct Cas
    {
        bool regle;
        float seuilDb;
        std::vector<Pas> pas;
    };
    // In both cases the opening bound is the threshold times 1.122 and the closing bound is the
    // threshold divided by 1.122. With the 0.5 default, -0.446 rectifies to 0.446 and keeps the
    // gate open, 0.55 after closing stays shut, and -0.6 reopens it.
    const Cas cas[] = {
        // Default threshold 0.5: opens above 0.56100923, closes below 0.44562545.
        {false, 0.0f, {{0.3f, 0}, {0.56f, 0}, {0.562f, 1}, {0.5f, 1}, {-0.446f, 1}, {0.445f, 0}, {0.55f, 0}, {-0.6f, 1}}},
        // 0 dB: thresholds 1/1.122 and 1.122.
        {true, 0.0f, {{0.0f, 0}, {1.12f, 0}, {1.123f, 1}, {0.892f, 1}, {0.891f, 0}}},
    };
    for (const Cas& c : cas)
    {
        // Fin at the end of each case tears the engine down, so SetUp restarts it; TearDown then
        // finishes the last case.
        SetUp();
        if (c.regle)
            Reglages(0.0f, c.seuilDb);
        BrancheSignal(1);
        const BufferAudio* gate = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 0);
        const BufferAudio* inverse = suiveur.GetAdrOutput(CSuiveur::kSortieGateInverse, 0);
        for (const Pas& p : c.pas)
        {
            signal[0].Constante(p.niveau);
            suiveur.GestionSuiveur();
            EXPECT_EQ(Mot(gate, kMotGate), p.gate) << "level " << p.niveau;
            // The inverse output holds the complement on every step, and GetEtat reports the same
            // gate state.
            EXPECT_EQ(Mot(inverse, kMotGate), 1 - p.gate) << "level " << p.niveau;
            EXPECT_EQ(suiveur.GetEtat(), p.gate);
        }
        suiveur.Fin();
    }
}

TEST_F(CSuiveurTest, RectifiedEnvelopeRisesWithItsTimeConstant)
{
    // t = 10 gives a time constant of 10 * 44100 / 100 = 4410 samples.
    Reglages(10.0f, -6.0f, 1);
    BrancheSignal();
    // The input -1 rectifies to 1, so the envelope climbs from 0 towards 1. It should cross 1 -
    // e^-1 after about one time constant, and 1000 blocks of 44 samples make 44000 samples, about
    // ten constants (e^-10 is about 4.5e-5 short of 1).
    signal[0].Constante(-1.0f);
    const BufferAudio* env = suiveur.GetAdrOutput(CSuiveur::kSortieEnveloppe, 0);
    std::vector<float> e;
    for (int n = 0; n < 1000; ++n)
    {
        suiveur.GestionSuiveur();
        Enregistre(env, e);
    }
    const auto atteint = std::find_if(e.begin(), e.end(), [](float x) { return x >= 1.0f - std::exp(-1.0f); });
    EXPECT_NEAR(static_cast<double>(atteint - e.begin()), 4410.0, 5.0);
    EXPECT_NEAR(e.back(), 1.0f, 1e-3f);
}

TEST_F(CSuiveurTest, ControlInputDecidesTheGateInsteadOfTheEnvelope)
{
    BrancheSignal(1);
    suiveur.SetAdrBufferInput(CSuiveur::kEntreeControle, &controle[0].buffer, 0);
    const BufferAudio* gate = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 0);
    // The signal at 1.0 would open the gate, but the plugged control at 0 keeps it shut. Then a
    // control of -0.9 with a silent signal opens it, so the control is rectified too.
    signal[0].Constante(1.0f);
    controle[0].Constante(0.0f);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate, kMotGate), 0);
    signal[0].Constante(0.0f);
    controle[0].Constante(-0.9f);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate, kMotGate), 1);
    // Unplugged, the envelope (now 0) rules again.
    suiveur.LibereAdrInput(CSuiveur::kEntreeControle, 0);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate, kMotGate), 0);
}

TEST_F(CSuiveurTest, AudioRateControlIsTestedOnEverySample)
{
    BrancheSignal(1);
    controle[0].Constante(0.0f);
    // Only sample 30 is loud. The gate record follows the last sample, but GetEtat records that
    // the gate opened somewhere in the block. Once the block is flagged block-rate, only sample 0,
    // which is 0, is read.
    controle[0].Bloc()[30] = 0.9f;  // a single loud sample inside the block
    suiveur.SetAdrBufferInput(CSuiveur::kEntreeControle, &controle[0].buffer, 0);
    const BufferAudio* gate = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 0);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate, kMotGate), 0) << "the samples after it close the gate again";
    EXPECT_EQ(suiveur.GetEtat(), 1) << "but the voice was gated in this block";
    controle[0].buffer.lente = 1;  // block-rate: sample 0 alone counts
    suiveur.GestionSuiveur();
    EXPECT_EQ(suiveur.GetEtat(), 0);
}

TEST_F(CSuiveurTest, IdleVoiceClosesItsGatesAndRestartsItsEnvelopeFromZero)
{
    // temps 1 gives a time constant of 441 samples, so 100 blocks (4400 samples) bring the
    // envelope above 0.99.
    Reglages(1.0f, -6.0f);
    BrancheSignal();
    const BufferAudio* env = suiveur.GetAdrOutput(CSuiveur::kSortieEnveloppe, 1);
    const BufferAudio* gate = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 1);
    const BufferAudio* inverse = suiveur.GetAdrOutput(CSuiveur::kSortieGateInverse, 1);
    signal[1].Constante(1.0f);
    for (int n = 0; n < 100; ++n)
        suiveur.GestionSuiveur();
    ASSERT_GT(env->adrEch[43], 0.99f);
    ASSERT_EQ(Mot(gate, kMotGate), 1);

    Etat(1, kEtatVoieRepos);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate, kMotGate), 0);
    EXPECT_EQ(Mot(inverse, kMotGate), 0);
    // The idle voice's envelope is zeroed including the 9 guard samples before index 0.
    for (long i = -9; i < 44; ++i)
        ASSERT_EQ(env->adrEch[i], 0.0f);

    Etat(1, kEtatVoieSonne);
    signal[1].Constante(0.5f);
    suiveur.GestionSuiveur();
    const double c = 1.0 - std::exp(-1.0 / 441.0);
    // The first sample is 0.5 times one step's coefficient, which shows the state restarted from 0
    // rather than from the earlier 1.
    EXPECT_NEAR(env->adrEch[0], 0.5 * c, 1e-8);
}

TEST_F(CSuiveurTest, EnvelopeRateFlagFollowsTheSetting)
{
    BrancheSignal();
    const BufferAudio* env = suiveur.GetAdrOutput(CSuiveur::kSortieEnveloppe, 0);
    signal[0].buffer.lente = 0;
    // With suiviLente at 0 the envelope is flagged block-rate whatever the input says; with 1 it
    // copies the input's flag (0 here).
    Reglages(1.0f, 0.0f, 0);
    suiveur.GestionSuiveur();
    EXPECT_EQ(env->lente, 1) << "marked block-rate";
    Reglages(1.0f, 0.0f, 1);
    suiveur.GestionSuiveur();
    EXPECT_EQ(env->lente, 0) << "takes the input's flag";
}

TEST_F(CSuiveurTest, PluggingTheSignalSwitchesOnAndUnpluggingClearsOnce)
{
    EXPECT_FALSE(suiveur.OnOff());
    BrancheSignal();
    EXPECT_TRUE(suiveur.OnOff());
    signal[0].Constante(1.0f);
    suiveur.GestionSuiveur();
    const BufferAudio* env = suiveur.GetAdrOutput(CSuiveur::kSortieEnveloppe, 0);
    // Releasing an output while a signal is plugged neither switches the follower off nor clears
    // the envelope, which is still 1 from the instant follower.
    suiveur.LibereAdrOutput(CSuiveur::kSortieEnveloppe, 0);
    EXPECT_TRUE(suiveur.OnOff()) << "the plugged signal keeps it on";
    EXPECT_EQ(env->adrEch[0], 1.0f);
    // Unplugging an empty slot must not take a user away.
    suiveur.LibereAdrInput(CSuiveur::kEntreeSignal, 5);
    EXPECT_TRUE(suiveur.OnOff());
    for (long v = 0; v < 2; ++v)
        suiveur.LibereAdrInput(CSuiveur::kEntreeSignal, v);
    // With both signals unplugged it is off; the next block clears the envelope and its 9 guard
    // samples.
    EXPECT_FALSE(suiveur.OnOff());
    suiveur.GestionSuiveur();
    for (long i = -9; i < 44; ++i)
        ASSERT_EQ(env->adrEch[i], 0.0f);
}

// Voice 0's records carry the block-wide summary: word 1 while some voice is
// gated, word 4 from the second gated block on (a sequencer clocked by it
// advances every block while the gate is held).
TEST_F(CSuiveurTest, VoiceZeroRecordsSummariseAllVoices)
{
    BrancheSignal();
    const BufferAudio* gate0 = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 0);
    const BufferAudio* inverse0 = suiveur.GetAdrOutput(CSuiveur::kSortieGateInverse, 0);
    struct Pas
    {
        float niveau1;  // only voice 1 is driven
        int64_t g1, g4, i1, i4;
    };
    // Voice 1 rises on step 3 and falls on step 6. The gate's word 4 turns on at the second gated
    // block, and the inverse's word 4 at the second closed block (step 2); each falls back to 0
    // when the other side takes over.
    const Pas pas[] = {
        {0.0f, 0, 0, 1, 0}, {0.0f, 0, 0, 1, 1}, {1.0f, 1, 0, 0, 0},
        {1.0f, 1, 1, 0, 0}, {1.0f, 1, 1, 0, 0}, {0.0f, 0, 0, 1, 0},
    };
    for (const Pas& p : pas)
    {
        signal[1].Constante(p.niveau1);
        suiveur.GestionSuiveur();
        EXPECT_EQ(Mot(gate0, 1), p.g1);
        EXPECT_EQ(Mot(gate0, 4), p.g4);
        EXPECT_EQ(Mot(inverse0, 1), p.i1);
        EXPECT_EQ(Mot(inverse0, 4), p.i4);
        EXPECT_EQ(Mot(gate0, kMotGate), 0) << "voice 0 itself stays closed";
    }
}

TEST_F(CSuiveurTest, SharedSignalIsReadFromSlotZero)
{
    // Slot 0's buffer is marked shared, so voice 1 reads level 1 from it instead of its own 0, and
    // its gate opens.
    signal[0].buffer.sourceCommune = 1;
    BrancheSignal();
    signal[0].Constante(1.0f);
    signal[1].Constante(0.0f);
    const BufferAudio* gate1 = suiveur.GetAdrOutput(CSuiveur::kSortieGate, 1);
    suiveur.GestionSuiveur();
    EXPECT_EQ(Mot(gate1, kMotGate), 1);
}

TEST_F(CSuiveurTest, SilenceDecaysWithoutSubnormalsOrAllocation)
{
    // temps 0.2 gives a time constant of 88.2 samples; 3000 silent blocks drive the envelope down
    // past where subnormals would appear.
    Reglages(0.2f, -6.0f);
    BrancheSignal();
    const BufferAudio* env = suiveur.GetAdrOutput(CSuiveur::kSortieEnveloppe, 0);
    suiveur.GetAdrOutput(CSuiveur::kSortieGate, 0);
    signal[0].Constante(1.0f);
    // The counter covers the 20 loud blocks as well as the decay.
    dsptest::CompteurAllocations compteur;
    for (int n = 0; n < 20; ++n)
        suiveur.GestionSuiveur();
    signal[0].Constante(0.0f);
    for (int n = 0; n < 3000; ++n)
    {
        suiveur.GestionSuiveur();
        ASSERT_EQ(dsptest::PremierSubnormal(env->adrEch, 44), -1) << "block " << n;
    }
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_LT(env->adrEch[43], 1e-30f);
}
