// The parameter road end to end: the plug-in's own engine renders what the
// parameters say.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "KorvanerZelk.h"
#include "ValeurAdmise.h"
#include "ValueCurves.h"

namespace
{
// A plug-in on the default patch, loaded as a program load sends it, with a
// host loop as the shell's audio callback runs it.
struct GreffonJoue
{
    std::unique_ptr<CKorvaner> k = std::make_unique<CKorvaner>();

    GreffonJoue()
    {
        k->KorvanerDefaut();
        k->setProgram(0);
    }
    void Pose(int index, float valeur) { k->setParameter(index, valeur); }
    // n samples, host buffers of 256; `entree` (when given) is the host's input on both sides.
    void Rend(std::vector<float>& g, std::vector<float>& d, long n, const std::vector<float>* entree = nullptr)
    {
        g.assign(static_cast<size_t>(n), 0.0f);
        d.assign(static_cast<size_t>(n), 0.0f);
        CModZelk& z = *k->Zelk();
        for (long debut = 0; debut < n; debut += 256)
        {
            const long taille = std::min(256L, n - debut);
            if (entree)
            {
                float* e = const_cast<float*>(entree->data()) + debut;
                z.EntreeEchantillons(e, e, taille);
            }
            long fait = 0;
            for (;;)
            {
                long count = taille - fait;
                long encore = 0;
                z.SortieEchantillons(g.data() + debut + fait, d.data() + debut + fait, &count, &encore);
                if (count == 0)
                    break;
                fait += count;
            }
        }
    }
    // Patch the host input (left) into VCA1 with the key gate on its
    // envelope, VCA1 at 0 dB, no slope, the output volume at 0 dB.
    void EntreeDansVca1()
    {
        Pose(660, 136.0f); // OUT_EXTERNE_LEFT
        Pose(699, 77.0f);  // OUT_TRIGG_CLAVIER
        Pose(4, 1.0f);     // slope level 1: no slope segment
        Pose(6, 0.75f);    // VCA1 0 dB
        Pose(342, 0.5f);   // output 0 dB
    }
    std::vector<float> RendGauche(long n)
    {
        std::vector<float> g, d;
        Rend(g, d, n);
        return g;
    }
};
} // namespace

// A program load of the default patch leaves the engine holding what the
// record says, through the curves.
TEST(RouteSon, DefaultPatchReachesTheEngine)
{
    GreffonJoue p;
    const CModZelk& z = *p.k->Zelk();
    EXPECT_FLOAT_EQ(z.reglageFiltre[0].frequence, ParamToFreq(0.7f));
    EXPECT_FLOAT_EQ(z.reglageOsc[1].accordage, ParamToFineTune(0.51f));
    EXPECT_FLOAT_EQ(z.reglageOsc[0].largeur, 0.0f);
    EXPECT_NEAR(z.volumeCible, std::pow(10.0, ParamTodBGain(0.8f) / 20.0), 1e-5);
    EXPECT_FLOAT_EQ(z.accordGeneral, 1.0f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(z.gainsPan[i], 0.5f) << i;
    EXPECT_EQ(z.nbrVoiesPoly, 1); // the voice-count knob at 0
}

// The default patch plus two cables plays: oscillator 1's saw into VCA1 and
// the key gate into VCA1's envelope, with zone 2 (which the oscillators
// follow) at a semitone per key around key 60.
TEST(RouteSon, FirstSoundThroughTheRoadPlaysA440)
{
    GreffonJoue p;
    p.Pose(660, 0.0f);
    p.Pose(699, 77.0f);
    p.Pose(475, 0.0f);                   // threshold: no lower limit
    p.Pose(476, 0.25f);                  // slope 1
    p.Pose(477, 60.0f / 127.0f);         // pivot key 60
    p.RendGauche(4410);
    p.k->TraitEvenement(69, 100, 0);
    const auto g = p.RendGauche(16384);
    ASSERT_GT(dsptest::Rms(g), 1e-4); // VCA1 sits at -42 dB in the default patch
    EXPECT_NEAR(dsptest::FrequenceDominante(g, kFe, 100.0, 2000.0), 440.0, 440.0 * 0.005);
}

// In the plain default patch the oscillators follow zone 2, whose threshold
// sits at key 64: every key up to it plays the base frequency.
TEST(RouteSon, DefaultZoneHoldsTheBaseFrequencyUpToKey64)
{
    for (int touche : {48, 60, 64})
    {
        GreffonJoue p;
        p.Pose(660, 0.0f);
        p.Pose(699, 77.0f);
        p.k->TraitEvenement(touche, 100, 0);
        const auto g = p.RendGauche(16384);
        EXPECT_NEAR(dsptest::FrequenceDominante(g, kFe, 100.0, 2000.0), 261.62, 261.62 * 0.005) << touche;
    }
}

// Low-pass filter 1 with its resonance at 0 (a Butterworth Q) between the
// host input and VCA1: the cutoff parameter puts the -3 dB point where its
// curve says.
TEST(RouteSon, FilterCutoffMovesTheMinus3dBPoint)
{
    for (float x : {0.2f, 0.3f, 0.4f})
    {
        GreffonJoue p;
        p.EntreeDansVca1();
        p.Pose(660, 45.0f); // OUT_FILT1_OUTPUT into VCA1
        p.Pose(577, 136.0f); // host input into filter 1
        p.Pose(453, 0.0f);   // biquad family
        p.Pose(409, 0.0f);   // low-pass
        p.Pose(41, 0.0f);    // resonance 0
        p.Pose(40, x);
        p.k->TraitEvenement(60, 100, 0);
        const double fc = ParamToFreq(x);
        const double fRef = fc / 4.0;
        const long n = 32768;
        std::vector<float> e(static_cast<size_t>(n));
        for (long i = 0; i < n; ++i)
            e[static_cast<size_t>(i)] = static_cast<float>(0.25 * std::sin(2.0 * M_PI * fc * i / kFe) +
                                                           0.25 * std::sin(2.0 * M_PI * fRef * i / kFe));
        std::vector<float> g, d;
        p.Rend(g, d, n, &e);
        const std::vector<float> fin(g.begin() + n / 2, g.end());
        const double aC = dsptest::AmplitudeGoertzel(fin, kFe, fc);
        const double aRef = dsptest::AmplitudeGoertzel(fin, kFe, fRef);
        ASSERT_GT(aRef, 1e-3) << x;
        EXPECT_NEAR(dsptest::VersDb(aC / aRef), -3.0, 0.3) << "cutoff " << fc << " Hz ref " << aRef;
    }
}

// The VCA1 envelope rises from the note with the attack parameter's time
// constant: 63 % of the way at ParamToMilliSec(x), never below 0.3 ms. The
// amplifier blocks DC, so the envelope rides on a carrier at a quarter of
// the rate, whose amplitude two neighbouring samples give exactly.
TEST(RouteSon, AttackSetsTheTimeConstantOfTheRise)
{
    for (float x : {0.0f, 0.1f, 0.25f, 0.5f})
    {
        GreffonJoue p;
        p.EntreeDansVca1();
        p.Pose(0, x);
        const double tauMs = std::max(0.3, static_cast<double>(ParamToMilliSec(x)));
        const long n = static_cast<long>(tauMs * 44.1 * 8.0) + 4096;
        std::vector<float> porteuse(static_cast<size_t>(n + 2048));
        for (size_t i = 0; i < porteuse.size(); ++i)
            porteuse[i] = 0.5f * static_cast<float>(std::sin(M_PI * 0.5 * static_cast<double>(i) + 0.3));
        const std::vector<float> prelude(porteuse.begin(), porteuse.begin() + 2048);
        const std::vector<float> suite(porteuse.begin() + 2048, porteuse.end());
        std::vector<float> g, d;
        p.Rend(g, d, 2048, &prelude); // the input is flowing before the note
        p.k->TraitEvenement(60, 100, 0);
        p.Rend(g, d, n, &suite);
        std::vector<double> enveloppe(static_cast<size_t>(n), 0.0);
        for (size_t i = 1; i < enveloppe.size(); ++i)
            enveloppe[i] = std::hypot(g[i], g[i - 1]);
        const double final = enveloppe.back();
        ASSERT_GT(final, 0.05) << x;
        long debut = -1, t63 = -1;
        for (long i = 1; i < n; ++i)
        {
            const double v = enveloppe[static_cast<size_t>(i)];
            if (debut < 0 && v > 1e-6)
                debut = i - 1; // the first sample of the rise is the earlier of the pair
            if (t63 < 0 && v >= (1.0 - std::exp(-1.0)) * final)
                t63 = i;
        }
        ASSERT_GE(debut, 0);
        const double mesureMs = (t63 - debut) / 44.1;
        EXPECT_NEAR(mesureMs, tauMs, 0.05 * tauMs + 1.5 / 44.1) << "attack " << x;
    }
}

// Bus 1's pan sends x to the right and 1 - x to the left; with the bus's
// filter bank switched in (flat, its volume at 0 dB) both gains double.
TEST(RouteSon, PanSplitsTheBusAndDoublesWithTheFilterBank)
{
    auto niveaux = [](float pan, bool banc, double& gauche, double& droite) {
        GreffonJoue p;
        p.EntreeDansVca1();
        p.Pose(189, 0.75f); // filter-bank volume 0 dB
        p.Pose(352, banc ? 0.0f : 1.0f);
        p.Pose(161, pan);
        p.k->TraitEvenement(60, 100, 0);
        const auto e = dsptest::Sinus(1000.0, kFe, 16384, 0.5);
        std::vector<float> g, d;
        p.Rend(g, d, 16384, &e);
        const std::vector<float> fg(g.begin() + 8192, g.end()), fd(d.begin() + 8192, d.end());
        gauche = dsptest::AmplitudeGoertzel(fg, kFe, 1000.0);
        droite = dsptest::AmplitudeGoertzel(fd, kFe, 1000.0);
    };
    double g0, d0;
    niveaux(0.5f, false, g0, d0);
    const double somme = g0 + d0;
    ASSERT_GT(somme, 0.1);
    for (float pan : {0.0f, 0.25f, 1.0f})
        for (bool banc : {false, true})
        {
            double g, d;
            niveaux(pan, banc, g, d);
            const double k = banc ? 2.0 : 1.0;
            EXPECT_NEAR(d, k * pan * somme, 0.01 * somme) << pan << " bank " << banc;
            EXPECT_NEAR(g, k * (1.0 - pan) * somme, 0.01 * somme) << pan << " bank " << banc;
        }
}

// The left delay time puts the echo where ParamToMilliSecDelaiSte says, up
// to the line's 3000 ms; each time is measured once its glide has settled.
TEST(RouteSon, DelayTimePutsTheEcho)
{
    GreffonJoue p;
    p.EntreeDansVca1();
    p.Pose(279, 0.0f);  // dry -100 dB
    p.Pose(280, 0.75f); // wet 0 dB
    for (int i = 275; i <= 278; ++i)
        p.Pose(i, 0.0f); // no feedback
    p.k->TraitEvenement(60, 100, 0);

    // Where an impulse comes out, `attente` samples after the settling.
    auto sortieImpulsion = [&p](long attente, long fenetre) {
        std::vector<float> g, d;
        std::vector<float> silence(static_cast<size_t>(attente), 0.0f);
        p.Rend(g, d, attente, &silence);
        std::vector<float> e(static_cast<size_t>(fenetre), 0.0f);
        e[100] = 1.0f;
        p.Rend(g, d, fenetre, &e);
        long pic = 0;
        for (long i = 1; i < fenetre; ++i)
            if (std::fabs(g[static_cast<size_t>(i)]) > std::fabs(g[static_cast<size_t>(pic)]))
                pic = i;
        return pic - 100;
    };
    p.Pose(350, 1.0f); // delay off: the path's own latency
    const long latence = sortieImpulsion(4096, 4096);
    p.Pose(350, 0.0f);
    for (float x : {0.25f, 0.5f, 0.8f, 0.85f, 0.95f})
    {
        p.Pose(273, x);
        const double ms = std::min(3000.0, static_cast<double>(ParamToMilliSecDelaiSte(x)));
        const long attendu = static_cast<long>(ms * 44.1);
        // The wait outlasts the new time, so that no earlier impulse, held back by
        // the lengthening line, comes out in the window.
        const long retard = sortieImpulsion(60000 + attendu, attendu + 4096) - latence;
        EXPECT_NEAR(retard, attendu, 0.005 * attendu + 2) << "time " << x << " (" << ms << " ms)";
        // The host's text shows the time the echo really takes.
        const double affiche = std::atof(p.k->ParamToValue(273));
        EXPECT_NEAR(affiche * 44.1, static_cast<double>(retard), 0.005 * attendu + 2) << p.k->ParamToValue(273);
    }
}

// Every index set to 0, 0.5 and 1 on a sounding patch renders without NaN,
// infinity or subnormal output; each is put back before the next.
TEST(RouteSon, EveryIndexAtItsEndsAndMiddleRendersCleanly)
{
    GreffonJoue p;
    p.Pose(660, 0.0f);
    p.Pose(699, 77.0f);
    p.Pose(6, 0.75f);
    p.k->TraitEvenement(60, 100, 0);
    std::vector<float> g, d;
    p.Rend(g, d, 2048);
    ASSERT_GT(dsptest::Rms(g), 1e-3);
    int sonores = 0;
    for (int i = 0; i < 799; ++i)
    {
        const float avant = p.k->getParameter(i);
        for (float v : {0.0f, 0.5f, 1.0f})
        {
            p.Pose(i, v);
            p.Rend(g, d, 132);
            sonores += dsptest::Rms(g) > 0.0;
            ASSERT_EQ(dsptest::PremierSubnormal(g), -1) << "index " << i << " value " << v;
            ASSERT_EQ(dsptest::PremierSubnormal(d), -1) << "index " << i << " value " << v;
        }
        p.Pose(i, avant);
        // A play-mode or voice-count change may have released the note.
        p.k->TraitEvenement(60, 0, 0);
        p.k->TraitEvenement(60, 100, 0);
    }
    // The patch kept sounding, so the settings were heard rather than muted.
    EXPECT_GT(sonores, 799 * 3 * 9 / 10);
}

// A wild value on any index, with a note held, plays exactly as the in-range
// value it stands for: a NaN keeps what the slot held, the rest clamp into
// 0..1. Indices whose values are not normalised (cables, rack slots, no slot
// at all) take the value as it comes in both plug-ins. Nothing non-finite or
// loud reaches the output, and once the value is put back the plug-in plays
// exactly as one that never saw it.
TEST(RouteSon, WildValuesPlayAsTheirInRangeStandIns)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float sauvage;
        float remplacant; // NaN: the value the slot held
    } cas[] = {{nan, nan}, {inf, 1.0f}, {-inf, 0.0f}, {-1.0f, 0.0f}, {2.0f, 1.0f}, {1e30f, 1.0f}};
    // The one hears the wild values, the other their stand-ins.
    GreffonJoue sauvage, temoin;
    std::vector<float> g[2], d[2];
    auto rend = [&](long n) {
        sauvage.Rend(g[0], d[0], n);
        temoin.Rend(g[1], d[1], n);
    };
    for (GreffonJoue* p : {&sauvage, &temoin})
    {
        p->Pose(660, 0.0f);
        p->Pose(699, 77.0f);
        p->Pose(6, 0.75f);
        p->k->TraitEvenement(60, 100, 0);
    }
    rend(2048);
    ASSERT_GT(dsptest::Rms(g[0]), 1e-3);
    double crete = 0.0;
    for (int i = 0; i <= CKorvaner::kDernierIndexRoute; ++i)
        for (const auto& c : cas)
        {
            const float avant = sauvage.k->getParameter(i);
            const float remplacant = !EstNormalisee(i) ? c.sauvage : std::isnan(c.remplacant) ? avant : c.remplacant;
            sauvage.Pose(i, c.sauvage);
            temoin.Pose(i, remplacant);
            // Three blocks with the value, then three after it is put back.
            for (int etape = 0; etape < 2; ++etape)
            {
                rend(132);
                for (std::size_t n = 0; n < g[0].size(); ++n)
                {
                    ASSERT_TRUE(std::isfinite(g[0][n]) && std::isfinite(d[0][n])) << "index " << i << " value " << c.sauvage;
                    ASSERT_EQ(g[0][n], g[1][n]) << "index " << i << " value " << c.sauvage << " step " << etape;
                    ASSERT_EQ(d[0][n], d[1][n]) << "index " << i << " value " << c.sauvage << " step " << etape;
                    crete = std::max({crete, std::fabs(static_cast<double>(g[0][n])), std::fabs(static_cast<double>(d[0][n]))});
                }
                sauvage.Pose(i, avant);
                temoin.Pose(i, avant);
            }
            // A play-mode or voice-count change may have released the note.
            for (GreffonJoue* p : {&sauvage, &temoin})
            {
                p->k->TraitEvenement(60, 0, 0);
                p->k->TraitEvenement(60, 100, 0);
            }
        }
    // The patch peaks near 0.93 at its loudest in-range settings.
    EXPECT_LT(crete, 2.0);
}

// Oscillators: the fine-tune knob reaches a semitone up, and a group driver
// transposes the first oscillator of its three by its knob's step.
TEST(RouteSon, FineTuneAndTheTransposeDriverMoveThePitch)
{
    struct Cas
    {
        int index;
        float valeur;
        double hz;
    };
    const Cas cas[] = {
        {62, 1.0f, 261.62 * 1.0594631}, // fine tune of oscillator 1: +1 semitone
        {932, 0.75f, 261.62 * std::sqrt(2.0)}, // transposition of oscillators 1..3: step 18 of 24, +6 semitones
        {343, 0.0f, 261.62 * 0.9405369},  // master tune at its bottom
    };
    for (const Cas& c : cas)
    {
        GreffonJoue p;
        p.Pose(660, 0.0f);
        p.Pose(699, 77.0f);
        p.Pose(c.index, c.valeur);
        p.k->TraitEvenement(60, 100, 0);
        const auto g = p.RendGauche(32768);
        EXPECT_NEAR(dsptest::FrequenceDominante(g, kFe, 100.0, 2000.0), c.hz, c.hz * 0.002) << c.index;
    }
}

// Master volume on the dB-gain curve, a mixer channel's gain on the dB-volume
// curve: the level heard moves by what the curves say.
TEST(RouteSon, MasterVolumeAndMixerGainFollowTheirCurves)
{
    auto niveau = [](bool parMixe, int index, float valeur) {
        GreffonJoue p;
        p.EntreeDansVca1();
        if (parMixe)
        {
            p.Pose(664, 136.0f); // host input into mixer channel 1
            p.Pose(660, 57.0f);  // mixer output 1 into VCA1
        }
        p.Pose(index, valeur);
        p.k->TraitEvenement(60, 100, 0);
        const auto e = dsptest::Sinus(1000.0, kFe, 16384, 0.25);
        std::vector<float> g, d;
        p.Rend(g, d, 16384, &e);
        return dsptest::AmplitudeGoertzel(std::vector<float>(g.begin() + 8192, g.end()), kFe, 1000.0);
    };
    EXPECT_NEAR(dsptest::VersDb(niveau(false, 342, 0.2f) / niveau(false, 342, 0.5f)), -20.0, 0.05);
    EXPECT_NEAR(dsptest::VersDb(niveau(false, 342, 0.8f) / niveau(false, 342, 0.5f)), 6.0, 0.05);
    EXPECT_NEAR(dsptest::VersDb(niveau(true, 190, 0.5f) / niveau(true, 190, 0.75f)), -12.0, 0.1);
}

// LFO1's sine on VCA1's amplitude modulation: the tremolo runs at the rate
// the rate knob's curve gives.
TEST(RouteSon, LfoRateSetsTheTremoloRate)
{
    GreffonJoue p;
    p.EntreeDansVca1();
    p.Pose(662, 94.0f);  // OUT_LFO1_SIN into VCA1's amplitude modulation
    p.Pose(7, 1.0f);     // full modulation
    p.Pose(385, 0.5f);   // free running, normal range
    p.Pose(224, 0.5f);
    p.k->TraitEvenement(60, 100, 0);
    const long n = 131072;
    const auto e = dsptest::Sinus(2000.0, kFe, static_cast<size_t>(n), 0.25);
    std::vector<float> g, d;
    p.Rend(g, d, n, &e);
    // Envelope: the carrier rectified and averaged over its own period.
    std::vector<float> enveloppe;
    for (size_t i = 0; i + 22 <= g.size(); i += 22)
    {
        double s = 0.0;
        for (size_t j = i; j < i + 22; ++j)
            s += std::fabs(g[j]);
        enveloppe.push_back(static_cast<float>(s / 22.0));
    }
    const double attendu = ParamToLowFreq(0.5f);
    EXPECT_NEAR(dsptest::FrequenceDominante(enveloppe, kFe / 22.0, 1.0, 50.0), attendu, attendu * 0.02);
}
