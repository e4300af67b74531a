/*
 * Google Test cases drive COscillateur through BancOscillateur rigs, plugging SourceTest buffers
 * or another rig's outputs into its modulation inputs and reading back blocks of 44 samples per
 * channel. The frequency-modulation and pulse-width cases check the pitch reported on the sync
 * stream, the dominant frequency or the pulse's mean level. The hard-sync cases use Synchro, which
 * renders a master rig before its slave in each block. They judge the result from cycle lengths
 * read off the slave's position stream by Cycles, or from the share of energy on the master's
 * harmonics given by PartHarmonique. The voice-mode cases cover the low range, shared slot-zero
 * voices, rendering idle voices, and a sample-rate change after an init at 96 kHz.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BancOscillateur.h"
#include "DspTestSupport.h"
#include "SignauxTest.h"
#include "TablesPartagees.h"

using banc::BancOscillateur;
using banc::SourceTest;
using namespace banc::sorties;

namespace
{
// A finite sentinel is used because NaN is itself one of the input values under test, and NaN
// would never compare equal to anything.
constexpr float kLibre = 1e30f;  // marks an unplugged input in the tables below

// Share of the signal's energy (DC aside) that lies on harmonics of f0.
double PartHarmonique(const std::vector<float>& x, double rate, double f0)
{
    const std::vector<double> spectre = dsptest::Spectre(x);
    // The spectrum's last point is taken as Nyquist, so for 16385 points the bin width is 44100 /
    // 32768, about 1.35 Hz.
    const double bin = rate / (2.0 * static_cast<double>(spectre.size() - 1));
    double harmonique = 0.0, total = 0.0;
    // Starting at bin 4 keeps DC and its leakage out of both sums.
    for (size_t k = 4; k < spectre.size(); ++k)
    {
        const double hz = static_cast<double>(k) * bin;
        // Bins below f0 / 2 round to rank 0, so they count only toward the total, never as
        // harmonic energy.
        const double rang = std::round(hz / f0);
        const double e = spectre[k] * spectre[k];
        total += e;
        // A bin is harmonic when it lies within 4 bins of its nearest multiple of f0; for example,
        // 441.5 Hz counts toward f0 = 440.
        if (rang >= 1.0 && std::fabs(hz - rang * f0) <= 4.0 * bin)
            harmonique += e;
    }
    // The result is a fraction between 0 and 1 of the energy above bin 3.
    return harmonique / total;
}

// A master oscillator rendered before its slave in every block, as the
// engine orders its oscillators.
struct Synchro
{
    // Both rigs run at 44.1 kHz; pulse width 0.3 is set on both so the waveforms are not plain
    // ramps.
    Synchro(float hzMaitre, float hzEsclave, long mode) : maitre(44100, 1, 1), esclave(44100, 1, 2)
    {
        maitre.notes[0].frequence = hzMaitre;
        maitre.notes[0].largeur = 0.3f;
        esclave.notes[0].frequence = hzEsclave;
        esclave.notes[0].largeur = 0.3f;
        esclave.notes[0].modeSynchro = mode;
        // The master's position stream in slot 0 feeds the slave's sync input; the slave's mode 0,
        // 1 or 2 decides how it reacts to resets in that stream.
        flux = maitre.Prend(kSynchro);
        esclave.osc.SetAdrBufferModulation(COscillateur::kEntreeSynchro, flux, 0);
    }
    // The master must render first so that the slave reads this block's positions rather than the
    // previous block's.
    void Bloc()
    {
        maitre.Bloc();
        esclave.Bloc();
    }
    // Slave's sawtooth and its own position stream.
    void Rend(long nbrBlocs, std::vector<float>& scie, std::vector<int64_t>& positions)
    {
        // Outputs are taken before rendering so that the blocks write into them.
        BufferAudio* s = esclave.Prend(kScie);
        BufferAudio* p = esclave.Prend(kSynchro);
        for (long n = 0; n < nbrBlocs; ++n)
        {
            Bloc();
            // Each block contributes 44 samples, so N blocks yield 44 * N values in each vector.
            scie.insert(scie.end(), s->adrEch, s->adrEch + 44);
            positions.insert(positions.end(), p->adrFlux, p->adrFlux + 44);
        }
    }
    BancOscillateur maitre, esclave;
    BufferAudio* flux;
};

// Sample distances between the starts of the slave's cycles, read where its
// position counter falls back.
std::vector<long> Cycles(const std::vector<int64_t>& positions)
{
    // The result holds one fewer entry than the number of restarts found.
    std::vector<long> cycles;
    long dernier = -1;
    for (size_t i = 1; i < positions.size(); ++i)
    {
        // Blocks without a position (kFluxVide) neither start nor end a cycle.
        if (positions[i - 1] == kFluxVide || positions[i] == kFluxVide)
            continue;
        // Only a fall of more than 512 counts as a restart, so small backward moves are ignored;
        // for example, restarts at samples 100, 280 and 460 give cycles {180, 180}.
        if (positions[i] < positions[i - 1] - 512)
        {
            if (dernier >= 0)
                cycles.push_back(static_cast<long>(i) - dernier);
            dernier = static_cast<long>(i);
        }
    }
    return cycles;
}
}  // namespace

// ---------------------------------------------------------------------------
// Frequency modulation

TEST(COscillateurModulation, ExponentialSumOfAQuarterIsOneOctave)
{
    // An FM1 value of 0.25 is a quarter, one octave up, so a set pitch of 300 Hz should sound at
    // 600 Hz on both the sine and the saw.
    BancOscillateur b;
    SourceTest fm(1);
    fm.Remplit(0.25f);
    b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1, &fm.buffer, 0);
    b.notes[0].frequence = 300.0f;
    b.notes[0].largeur = 0.0f;
    const auto s = b.RendPorts({kSinus, kScie}, 0, 800);
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[0], 1 << 15), 44100, 100, 2000), 600.0, 0.5);
    // The saw gets a looser tolerance than the sine.
    EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[1], 1 << 15), 44100, 100, 2000), 600.0, 1.0);
}

TEST(COscillateurModulation, InputsAndDepthsCombine)
{
    // The sum 4 lies beyond +3, so the pitch is expected to be the last entry of this power table
    // times a set pitch of 1 Hz.
    const float fin16 = TablesPartagees::ConstruitPuissance(16.0).back();
    struct Cas
    {
        const char* nom;
        float fm[5];        // value of each FM input, or kLibre
        float depths[5];
        float consigne;
        double attendue;
    };
    const float x = kLibre;
    const float nan = std::nanf("");
    // Exponential inputs scale by depth and sum in quarters per octave: 0.5 * 0.5 = 0.25 gives 600
    // Hz, and -0.25 gives 150 Hz. Linear FM3 adds 100 Hz per 0.01 after the exponential part, so
    // 0.25 plus 0.01 gives 600 + 100 = 700 Hz. A sum of -4 reads the first entry, 8192 Hz becomes
    // 2 Hz, and a negative or NaN linear result clamps to 0.0107 Hz.
    const Cas cas[] = {
        {"FM2 at depth 0.5", {x, 0.5f, x, x, x}, {1, 0.5f, 1, 1, 1}, 300.0f, 600.0},
        {"FM1 + FM5", {0.125f, x, x, x, 0.125f}, {1, 1, 1, 1, 1}, 300.0f, 600.0},
        {"FM4 down", {x, x, x, -0.25f, x}, {1, 1, 1, 1, 1}, 300.0f, 150.0},
        {"linear FM3", {x, x, 0.01f, x, x}, {1, 1, 1, 1, 1}, 300.0f, 400.0},
        {"linear with exponential", {0.25f, x, 0.01f, x, x}, {1, 1, 1, 1, 1}, 300.0f, 700.0},
        {"linear below zero clamps", {x, x, -1.0f, x, x}, {1, 1, 1, 1, 1}, 300.0f, 0.0107},
        {"sum beyond +3: last table entry", {2.0f, x, x, 2.0f, x}, {1, 1, 1, 1, 1}, 1.0f, fin16},
        {"sum beyond -3: first table entry", {-4.0f, x, x, x, x}, {1, 1, 1, 1, 1}, 8192.0f, 2.0},
        {"NaN reads the first table entry", {nan, x, x, x, x}, {1, 1, 1, 1, 1}, 8192.0f, 2.0},
        {"NaN linear input clamps", {x, x, nan, x, x}, {1, 1, 1, 1, 1}, 300.0f, 0.0107},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        BancOscillateur b;
        SourceTest sources[5];
        // Depths reach the oscillator only through the kCmdProfondeurFm command that follows.
        std::copy(c.depths, c.depths + 5, b.record.profondeurFm);
        b.Commande(COscillateur::kCmdProfondeurFm);
        for (long e = 0; e < 5; ++e)
        {
            // Inputs marked kLibre stay unplugged.
            if (c.fm[e] == kLibre)
                continue;
            sources[e].Remplit(c.fm[e]);
            b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1 + e, &sources[e].buffer, 0);
        }
        b.notes[0].frequence = c.consigne;
        // The pitch is read from the sync stream's frequence after two blocks, with a tolerance of
        // 0.1 %.
        BufferAudio* y = b.Prend(kSynchro);
        b.Bloc();
        b.Bloc();
        EXPECT_NEAR(y->frequence, c.attendue, 1e-3 * c.attendue);
    }
}

TEST(COscillateurModulation, OneAudioRateInputMakesEveryFmInputPerSample)
{
    // The modulator is 0 on the first sample of each block and a quarter
    // (one octave) on the 43 others. Read once per block it changes nothing;
    // read per sample it lifts the pitch an octave nearly all the time.
    struct Cas
    {
        const char* nom;
        // 1 makes the modulator block-rate, 0 makes it audio-rate.
        long lenteMotif;
        bool secondeRapide;  // also plug an audio-rate input of zeros on FM2
        double attendue;
    };
    const Cas cas[] = {
        {"block-rate alone", 1, false, 300.0},
        {"audio-rate", 0, false, 600.0},
        {"block-rate beside an audio-rate input", 1, true, 600.0},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        BancOscillateur b;
        SourceTest motif(c.lenteMotif), zero(0);
        motif.Remplit(0.25f);
        // Sample 0 of each block is set to 0, so a once-per-block read sees only that zero.
        motif.buffer.adrEch[0] = 0.0f;
        b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1, &motif.buffer, 0);
        if (c.secondeRapide)
            b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm2, &zero.buffer, 0);
        b.notes[0].frequence = 300.0f;
        const auto s = b.RendPorts({kSinus, kCarre}, 0, 800);
        EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[0], 1 << 15), 44100, 100, 2000), c.attendue,
                    0.03 * c.attendue);
        EXPECT_NEAR(dsptest::FrequenceDominante(Queue(s[1], 1 << 15), 44100, 100, 2000), c.attendue,
                    0.03 * c.attendue);
    }
}

TEST(COscillateurModulation, TriggerFollowsThePulseOnlyWhileFmIsBlockRate)
{
    // The trigger gate must match the presence of positive pulse samples in a block while FM is
    // block-rate, and must stay 0 under audio-rate FM.
    for (long lente : {1L, 0L})
    {
        SCOPED_TRACE(lente);
        BancOscillateur b;
        SourceTest fm(lente);
        b.osc.SetAdrBufferModulation(COscillateur::kEntreeFm3, &fm.buffer, 0);
        // At 90 Hz with width 0.5, a cycle lasts 490 samples, about 11 blocks, so 200 blocks hold
        // well over 50 high and 50 low blocks.
        b.notes[0].frequence = 90.0f;
        b.notes[0].largeur = 0.5f;
        BufferAudio* carre = b.Prend(kCarre);
        BufferAudio* trigger = b.Prend(kTrigger);
        long hauts = 0, bas = 0;
        for (long n = 0; n < 200; ++n)
        {
            b.Bloc();
            const bool positif = std::any_of(carre->adrEch, carre->adrEch + 44, [](float x) { return x > 0.0f; });
            EXPECT_EQ(trigger->adrFlux[kMotGate], lente == 1 && positif ? 1 : 0);
            (trigger->adrFlux[kMotGate] ? hauts : bas)++;
        }
        if (lente == 1)
        {
            EXPECT_GT(hauts, 50);
            EXPECT_GT(bas, 50);
        }
    }
}

TEST(COscillateurModulation, PwmMovesThePulseWidth)
{
    struct Cas
    {
        const char* nom;
        float pwm1, pwm2;  // NaN: unplugged
        float profondeur1, profondeur2;
        float largeur;
        double largeurAttendue;
    };
    // In this table NaN marks an unplugged input.
    const float x = std::nanf("");
    // Each PWM value counts at half its size: width 0.1 plus 0.4 gives 0.3; adding 0.2 on PWM2
    // gives 0.4; with depths 0.5 and 0.25 the result is 0.1 + 0.1 + 0.05 = 0.25. The result is
    // clamped to between 0 and 0.95.
    const Cas cas[] = {
        {"PWM1", 0.4f, x, 1, 1, 0.1f, 0.3},
        {"PWM1 + PWM2", 0.4f, 0.2f, 1, 1, 0.1f, 0.4},
        {"depths", 0.4f, 0.4f, 0.5f, 0.25f, 0.1f, 0.25},
        {"PWM2 alone, negative", x, -0.4f, 1, 1, 0.4f, 0.2},
        {"clamped at 0.95", 4.0f, x, 1, 1, 0.2f, 0.95},
        {"clamped at 0", -4.0f, x, 1, 1, 0.2f, 0.0},
    };
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.nom);
        BancOscillateur b;
        SourceTest p1(1), p2(1);
        b.record.profondeurPwm[0] = c.profondeur1;
        b.record.profondeurPwm[1] = c.profondeur2;
        b.Commande(COscillateur::kCmdProfondeurPwm);
        if (!std::isnan(c.pwm1))
        {
            p1.Remplit(c.pwm1);
            b.osc.SetAdrBufferModulation(COscillateur::kEntreePwm1, &p1.buffer, 0);
        }
        if (!std::isnan(c.pwm2))
        {
            p2.Remplit(c.pwm2);
            b.osc.SetAdrBufferModulation(COscillateur::kEntreePwm2, &p2.buffer, 0);
        }
        b.notes[0].frequence = 441.0f;
        b.notes[0].largeur = c.largeur;
        // The mean equals width - 0.5; for example, a width of 0.3 gives -0.2.
        const auto carre = Queue(b.Rend(kCarre, 0, 200), 4000);
        // The pulse is +0.5 over the width and -0.5 over the rest.
        EXPECT_NEAR(dsptest::Moyenne(carre), c.largeurAttendue - 0.5, 0.01);
    }
}

// ---------------------------------------------------------------------------
// Hard sync

TEST(COscillateurModulation, SyncModeOneGivesTheSlaveItsMastersFundamental)
{
    // Mode 0 leaves the 370 Hz slave free, so its energy should mostly miss the 220 Hz harmonics;
    // mode 1 should put more than 95 % of it on them.
    for (long mode : {0L, 1L})
    {
        SCOPED_TRACE(mode);
        Synchro s(220.0f, 370.0f, mode);
        std::vector<float> scie;
        std::vector<int64_t> positions;
        s.Rend(1000, scie, positions);
        const double part = PartHarmonique(Queue(scie, 1 << 15), 44100, 220.0);
        std::printf("  mode %ld: %.4f of the slave's energy on harmonics of the master\n", mode, part);
        // The master's own step jitter smears its harmonics a little.
        if (mode == 1)
        {
            EXPECT_GT(part, 0.95);
        }
        else
        {
            EXPECT_LT(part, 0.5);
        }
        // The peak stays below 0.7 in both modes, so resets never stack the ramp.
        EXPECT_LT(dsptest::Crete(scie), 0.7);
    }
}

TEST(COscillateurModulation, SyncModeTwoIgnoresResetsInTheFirstThreeQuarters)
{
    // Master every 180 samples, slave every 300: a master reset 180 samples
    // into the slave's cycle (0.6 of it) or 60 samples in is ignored, one at
    // 240 (0.8) restarts it.
    struct Cas
    {
        long mode;
        long cycleMin, cycleMax;
    };
    // Mode 1 follows every reset, so its cycles are 180 samples plus or minus 1; mode 2 gives
    // cycles between 225 and 301 samples.
    const Cas cas[] = {{1, 179, 181}, {2, 225, 301}};
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.mode);
        // 44100 / 245 = 180 samples and 44100 / 147 = 300 samples.
        Synchro s(245.0f, 147.0f, c.mode);
        std::vector<float> scie;
        std::vector<int64_t> positions;
        s.Rend(1000, scie, positions);
        const std::vector<long> cycles = Cycles(positions);
        ASSERT_GT(cycles.size(), 100u);
        for (long n : cycles)
        {
            EXPECT_GE(n, c.cycleMin);
            EXPECT_LE(n, c.cycleMax);
        }
        if (c.mode == 2)
        {
            // At least one cycle must be shortened by an accepted late reset, otherwise mode 2
            // could simply be ignoring sync.
            EXPECT_TRUE(std::any_of(cycles.begin(), cycles.end(), [](long n) { return n < 290; }));
        }
    }
}

TEST(COscillateurModulation, SyncAcceptsOnlyAPositionStream)
{
    Synchro libre(220.0f, 370.0f, 0);
    Synchro faux(220.0f, 370.0f, 1);
    // A sawtooth buffer on the sync input, even in mode 1, must give the same samples as a free
    // slave in mode 0.
    faux.esclave.osc.SetAdrBufferModulation(COscillateur::kEntreeSynchro, faux.maitre.Prend(kScie), 0);
    std::vector<float> a, b;
    std::vector<int64_t> pa, pb;
    libre.Rend(50, a, pa);
    faux.Rend(50, b, pb);
    EXPECT_EQ(a, b);
}

TEST(COscillateurModulation, FastMasterStillSyncsTheSlave)
{
    // A master period (5.5 samples) shorter than the slave's nine-sample
    // sync delay: a reset arriving while a sync jump is pending used to
    // restart the delay, so the slave never jumped and its ramp ran away.
    Synchro s(8000.0f, 1000.0f, 1);
    std::vector<float> scie;
    std::vector<int64_t> positions;
    s.Rend(1000, scie, positions);
    EXPECT_LT(dsptest::Crete(scie), 1.0);
    // The master's achievable pitch, with its period rounded to whole 1/512ths of a sample: 44100
    // * 512 / 8000 = 2822.4 rounds to 2822, giving about 8001.1 Hz.
    const double f0 = 44100.0 * 512.0 / std::trunc(44100.0 * 512.0 / 8000.0 + 0.5);
    EXPECT_GT(PartHarmonique(Queue(scie, 1 << 15), 44100, f0), 0.99);
}

// ---------------------------------------------------------------------------
// Voice modes

TEST(COscillateurModulation, LowRangeIsBlockRateAndRampsTheTriangleIn)
{
    const float hz = 20.0f;
    // 44100 * 512 / 20 = 1128960 points, which is exactly 2205 samples.
    const double periode = std::trunc(44100.0 * 512.0 / hz + 0.5) / 512.0;  // samples
    for (long basse : {0L, 1L})
    {
        SCOPED_TRACE(basse);
        BancOscillateur b;
        // The low range is switched both by command and by the note's lenteVoie.
        b.record.gammeBasse = basse;
        b.Commande(COscillateur::kCmdGammeBasse);
        b.notes[0].frequence = hz;
        b.notes[0].largeur = 0.5f;
        b.notes[0].lenteVoie = basse;
        BufferAudio* tri = b.Prend(kTriangle);
        BufferAudio* synchro = b.Prend(kSynchro);
        std::vector<float> triangle;
        std::vector<int64_t> positions;
        for (long n = 0; n < 3000; ++n)
        {
            b.Bloc();
            if (n == 0)
            {
                // The four audio outputs report block rate exactly when the low range is on; the
                // sync stream stays audio-rate in both cases.
                for (long port : {kScie, kCarre, kTriangle, kSinus})
                    EXPECT_EQ(b.osc.GetAdrOutput(port, 0)->lente, basse);
                EXPECT_EQ(synchro->lente, 0);
            }
            triangle.insert(triangle.end(), tri->adrEch, tri->adrEch + 44);
            positions.insert(positions.end(), synchro->adrFlux, synchro->adrFlux + 44);
        }
        // Mean cycle length from the position stream: exact in both ranges;
        // the audio range's jitter of up to 0.6 % on each jump's height at
        // this pitch shapes the steps, not the period.
        const std::vector<long> cycles = Cycles(positions);
        ASSERT_GT(cycles.size(), 50u);
        double somme = 0.0;
        for (long n : cycles)
            somme += static_cast<double>(n);
        // The mean cycle length must match the period to within 0.01 %.
        const double ecart = somme / static_cast<double>(cycles.size()) / periode - 1.0;
        EXPECT_NEAR(ecart, 0.0, 1e-4);
        if (basse == 1)
        {
            // Width 0.5: a symmetric triangle from -0.5 to +0.5, faded in
            // from gain 0 after the switch.
            EXPECT_LT(std::fabs(triangle[0]), 0.01f);
            const auto fin = Queue(triangle, 8192);
            EXPECT_NEAR(*std::max_element(fin.begin(), fin.end()), 0.5, 0.01);
            EXPECT_NEAR(*std::min_element(fin.begin(), fin.end()), -0.5, 0.01);
            // The ratio of the 60 Hz third harmonic to the 20 Hz fundamental should be near 1/9.
            EXPECT_NEAR(dsptest::AmplitudeGoertzel(Queue(triangle, 44100), 44100, 3.0 * 44100.0 / periode) /
                            dsptest::AmplitudeGoertzel(Queue(triangle, 44100), 44100, 44100.0 / periode),
                        1.0 / 9.0, 0.01);
        }
    }
}

TEST(COscillateurModulation, SharedVoiceRendersSlotZeroForEveryReader)
{
    // Four voices are used; slot 4 lies above that count and so must keep its flag at 0.
    BancOscillateur b(44100, 4);
    for (long port : {kScie, kCarre, kTriangle, kSinus, kSynchro, kTrigger})
        b.PrendTout(port);
    b.record.voie = 0;
    b.record.etat = kEtatVoieRepos;
    b.record.frequence = 330.0f;
    // Voice 0 is set resting and voice 2 sounding before sharing is enabled.
    b.Commande(COscillateur::kCmdVoie);
    b.record.voie = 2;
    b.record.etat = kEtatVoieSonne;
    b.Commande(COscillateur::kCmdVoie);
    b.record.sourceCommune = 1;
    b.Commande(COscillateur::kCmdSourceCommune);
    for (long port : {kScie, kCarre, kTriangle, kSinus, kSynchro, kTrigger})
    {
        for (long v = 0; v < 4; ++v)
            EXPECT_EQ(b.osc.GetAdrOutput(port, v)->sourceCommune, 1);
        EXPECT_EQ(b.osc.GetAdrOutput(port, 4)->sourceCommune, 0);
    }
    for (long n = 0; n < 3; ++n)
        b.osc.Synthese();
    BufferAudio* v0 = b.osc.GetAdrOutput(kScie, 0);
    BufferAudio* v2 = b.osc.GetAdrOutput(kScie, 2);
    // Under sharing, slot 0 sounds even though voice 0 was set resting, while sounding voice 2
    // stays silent.
    EXPECT_GT(dsptest::Crete(std::vector<float>(v0->adrEch, v0->adrEch + 44)), 0.1);
    EXPECT_TRUE(std::all_of(v2->adrEch, v2->adrEch + 44, [](float x) { return x == 0.0f; }));

    // A reader plugged slot by slot hears voice 0 on every voice.
    EntreeModule lecteur;
    for (long v = 0; v < 4; ++v)
        lecteur.Branche(b.osc.GetAdrOutput(kScie, v), v);
    // A reader asking for slot 3 gets slot 0's buffer because the outputs are flagged as shared.
    EXPECT_EQ(lecteur.Lit(3), v0);

    b.record.sourceCommune = 0;
    b.Commande(COscillateur::kCmdSourceCommune);
    EXPECT_EQ(v0->sourceCommune, 0);
    b.osc.Synthese();
    // Once sharing is off, resting voice 0 renders silence after one Synthese.
    EXPECT_TRUE(std::all_of(v0->adrEch, v0->adrEch + 44, [](float x) { return x == 0.0f; }));
}

TEST(COscillateurModulation, RenderEveryVoiceKeepsIdleVoicesRunning)
{
    BancOscillateur b(44100, 2);
    b.PrendTout(kScie);
    b.notes[1].etat = kEtatVoieRepos;
    b.notes[1].frequence = 500.0f;
    BufferAudio* v1 = b.osc.GetAdrOutput(kScie, 1);
    // kCmdToutesVoies renders voice 1 even though it is resting; kCmdVoiesActives silences it
    // again within one block.
    b.Commande(COscillateur::kCmdToutesVoies);
    for (long n = 0; n < 5; ++n)
        b.Bloc(2);
    EXPECT_GT(dsptest::Crete(std::vector<float>(v1->adrEch, v1->adrEch + 44)), 0.1);
    b.Commande(COscillateur::kCmdVoiesActives);
    b.Bloc(2);
    EXPECT_TRUE(std::all_of(v1->adrEch, v1->adrEch + 44, [](float x) { return x == 0.0f; }));
}

TEST(COscillateurModulation, ModulationSurvivesARateChangeAfterInitAt96k)
{
    // Initialised at 96 kHz the guard is 5 samples; at 44.1 kHz the rewind
    // reaches 9 samples back. Reads of the modulation buffers and of the
    // master's stream stay inside the guard (the sanitiser run checks it).
    BancOscillateur maitre(96000, 1, 1), esclave(96000, 1, 2);
    maitre.osc.ChgtFreq(44100.0f);
    esclave.osc.ChgtFreq(44100.0f);
    // The FM source is audio-rate, so it is read sample by sample inside the guard.
    SourceTest fm(0, 5);
    fm.Remplit(0.05f);
    esclave.osc.SetAdrBufferModulation(COscillateur::kEntreeFm1, &fm.buffer, 0);
    esclave.osc.SetAdrBufferModulation(COscillateur::kEntreeSynchro, maitre.Prend(kSynchro), 0);
    maitre.notes[0].frequence = 300.0f;
    esclave.notes[0].frequence = 470.0f;
    esclave.notes[0].modeSynchro = 1;
    BufferAudio* s = esclave.Prend(kScie);
    for (long n = 0; n < 300; ++n)
    {
        maitre.Bloc();
        esclave.Bloc();
        // ASSERT stops at the first block containing a sample of magnitude 1 or more.
        ASSERT_TRUE(std::all_of(s->adrEch, s->adrEch + 44, [](float x) { return std::fabs(x) < 1.0f; }));
    }
}
