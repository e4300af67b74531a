/*
 * Tests a multichannel mixer in which each channel scales its input per voice by a gain that
 * glides sample by sample towards a dB level. That level can be inverted, modulated, exponentially
 * on low channels and linearly from kPremierMixeLineaire up, and saturated. Linked channels add
 * into the head of their chain while keeping their own outputs. The fixture sends each setting
 * through Parametrage with its own code, reusing one param struct. The tests rebuild the glide
 * numerically and check linking sums, clipping, idle voices, clearing on release and recovery from
 * overload.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AllocationCounter.h"
#include "CSuperMixe.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "PiloteModule.h"
#include "SourceBloc.h"

namespace
{
class CSuperMixeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitMoteur(mixe, param, 2);
        for (long v = 0; v < 2; ++v)
            Etat(v, kEtatVoieSonne);
    }
    void TearDown() override { mixe.Fin(); }
    void Etat(long v, long etat) { EtatVoie(mixe, param, v, etat); }
    // Level, inversion and clip are sent together, so each call resets inversion and clip unless
    // they are given.
    void Niveau(long m, float db, long inverse = 0, long clip = 0)
    {
        param.numMixe = m;
        param.valeur = db;
        param.inverse = inverse;
        param.clip = clip;
        mixe.Parametrage(&param, CSuperMixe::kCodeNiveau);
    }
    void Profondeur(long m, float valeur)
    {
        param.numMixe = m;
        param.valeur = valeur;
        mixe.Parametrage(&param, CSuperMixe::kCodeModulation);
    }
    void Lien(long m, long lien)
    {
        param.numMixe = m;
        param.lien = lien;
        mixe.Parametrage(&param, CSuperMixe::kCodeLien);
    }
    void Entree(long m, SourceBloc& s, long v = 0) { mixe.SetAdrBufferInput(m, &s.buffer, v); }
    // Copies the 44 samples of one block for comparison.
    std::vector<float> Bloc(const BufferAudio* b) const { return std::vector<float>(b->adrEch, b->adrEch + 44); }

    ParamSuperMixe param;
    CSuperMixe mixe;
};

// Converts dB to linear amplitude: -6 dB gives about 0.501, and 6 dB about 1.995.
float Gain(double db)
{
    return static_cast<float>(std::pow(10.0, 0.05 * db));
}
}  // namespace

TEST_F(CSuperMixeTest, FreshChannelCopiesItsInput)
{
    SourceBloc entree;
    entree.Copie(dsptest::Sinus(1000.0, kFe, 44), 0);
    Entree(7, entree);
    const BufferAudio* sortie = mixe.GetAdrOutput(7, 0);
    // With no settings the gain is exactly 1, so the output matches the input bit for bit and
    // stays audio-rate.
    mixe.GestionSuperMixe();
    EXPECT_EQ(Bloc(sortie), std::vector<float>(entree.Bloc(), entree.Bloc() + 44));
    EXPECT_EQ(sortie->lente, 0);
}

TEST_F(CSuperMixeTest, InversionGlidesFromOneToMinusOne)
{
    SourceBloc entree;
    entree.Constante(1.0f);
    Entree(0, entree);
    const BufferAudio* sortie = mixe.GetAdrOutput(0, 0);
    mixe.GestionSuperMixe();
    Niveau(0, 0.0f, 1);
    // The per-sample glide coefficient for a 0.3 ms time constant. After one block at gain 1, the
    // inversion sends the target to -1, and the model steps g by (target - g) * c on each sample.
    const float c = static_cast<float>(1.0 - std::exp(-1.0 / (0.3e-3 * kFe)));
    float g = 1.0f;
    std::vector<float> attendu;
    for (long i = 0; i < 44; ++i)
        attendu.push_back(g += (-1.0f - g) * c);
    mixe.GestionSuperMixe();
    EXPECT_EQ(Bloc(sortie), attendu);
    for (int n = 0; n < 5; ++n)
        mixe.GestionSuperMixe();
    EXPECT_EQ(sortie->adrEch[0], -1.0f) << "within 0.0001 the gain takes its target";
}

TEST_F(CSuperMixeTest, LinkedChannelsSumIntoTheFirstWhileKeepingTheirOwn)
{
    SourceBloc entrees[3];
    const double freqs[3] = {300.0, 1100.0, 2500.0};
    const float db[3] = {0.0f, -6.0f, 6.0f};
    for (long m = 0; m < 3; ++m)
    {
        Entree(m, entrees[m]);
        Niveau(m, db[m]);
    }
    Lien(1, 1);
    Lien(2, 1);
    Lien(0, 1);  // ignored: channel 0 has nothing below it
    const BufferAudio* s0 = mixe.GetAdrOutput(0, 0);
    std::vector<std::vector<float>> sinus;
    for (double f : freqs)
        sinus.push_back(dsptest::Sinus(f, kFe, 44 * 40, 0.3));
    // Each block n copies slice n of the long sines; 40 blocks (1760 samples) leave the 0.3 ms
    // glides fully settled.
    for (long n = 0; n < 40; ++n)
    {
        for (long m = 0; m < 3; ++m)
            entrees[m].Copie(sinus[m], n);
        mixe.GestionSuperMixe();
    }
    // Gains have settled; channels 1 and 2 run for the users of channel 0.
    for (long i = 0; i < 44; ++i)
    {
        float somme = 0.0f;
        for (long m = 0; m < 3; ++m)
            somme += Gain(db[m]) * entrees[m].Bloc()[i];
        EXPECT_NEAR(s0->adrEch[i], somme, 1e-5f);
    }
    // Slot 0 is unused; linked channels 1 and 2 still output only their own scaled input.
    BufferAudio* propres[3] = {nullptr, mixe.GetAdrOutput(1, 0), mixe.GetAdrOutput(2, 0)};
    for (long m = 1; m < 3; ++m)
        for (long i = 0; i < 44; ++i)
            EXPECT_NEAR(propres[m]->adrEch[i], Gain(db[m]) * entrees[m].Bloc()[i], 1e-6f);
}

TEST_F(CSuperMixeTest, LinkedChannelWithoutInputAddsNothingAndStaysSilent)
{
    SourceBloc entree;
    entree.Constante(0.5f);
    Entree(4, entree);
    Lien(5, 1);
    const BufferAudio* s4 = mixe.GetAdrOutput(4, 0);
    const BufferAudio* s5 = mixe.GetAdrOutput(5, 0);
    for (int n = 0; n < 3; ++n)
        mixe.GestionSuperMixe();
    // Channel 5 is linked under 4 but has no input, so channel 4 keeps exactly 0.5 and channel 5
    // outputs silence.
    EXPECT_EQ(s4->adrEch[43], 0.5f);
    EXPECT_EQ(dsptest::Crete(Bloc(s5)), 0.0);
}

// Reference of the gain law: the gain glides per sample towards
// T = L 10^(2 D x) (exponential) or T = L (0.5 + 0.5 D x) (linear).
struct CasLoi
{
    long mixe;
    float db;
    float profondeur;  // command 120 value; the depth is 4 times it
    bool modulationAudio;
};

// Names each case in the test list by what it sets rather than by its raw
// bytes, whose padding differs from one build to the next.
void PrintTo(const CasLoi& c, std::ostream* os)
{
    *os << "mix" << c.mixe << "_" << c.db << "dB_depth" << c.profondeur << (c.modulationAudio ? "_audio" : "_block");
}

class CSuperMixeLoiTest : public CSuperMixeTest, public ::testing::WithParamInterface<CasLoi>
{
};

// Rebuilds the gain in double precision. The depth d starts at 1 and moves once per block towards
// 4 times the command value, and the gain glides per sample with c. With block-rate modulation,
// once the gain is within 0.0001 of the target it jumps onto it; audio-rate modulation always
// glides.
TEST_P(CSuperMixeLoiTest, GainFollowsTheModulationLaw)
{
    const CasLoi cas = GetParam();
    SourceBloc entree, mod;
    entree.Constante(1.0f);
    mod.buffer.lente = cas.modulationAudio ? 0 : 1;
    Entree(cas.mixe, entree);
    mixe.SetAdrBufferModulation(cas.mixe, &mod.buffer, 0);
    Niveau(cas.mixe, cas.db);
    Profondeur(cas.mixe, cas.profondeur);
    const BufferAudio* sortie = mixe.GetAdrOutput(cas.mixe, 0);
    const bool lineaire = cas.mixe >= CSuperMixe::kPremierMixeLineaire;
    const float c = static_cast<float>(1.0 - std::exp(-1.0 / (0.3e-3 * kFe)));
    // The per-block coefficient is the per-sample one compounded over 44 samples.
    const double kb = 1.0 - std::exp(-44.0 / (0.3e-3 * kFe));
    const auto modulation = dsptest::Sinus(130.0, kFe, 44 * 60, 0.8);
    double d = 1.0;
    float g = 1.0f;
    for (long n = 0; n < 60; ++n)
    {
        mod.Copie(modulation, n);
        mixe.GestionSuperMixe();
        d += (4.0 * cas.profondeur - d) * kb;
        const double niveau = Gain(cas.db);
        for (long i = 0; i < 44; ++i)
        {
            const double x = mod.Bloc()[cas.modulationAudio ? i : 0];
            const double t = lineaire ? niveau * (0.5 + 0.5 * d * x) : niveau * std::pow(10.0, 2.0 * d * x);
            if (cas.modulationAudio || std::fabs(g - t) > 0.0001)
                g += static_cast<float>((t - g) * c);
            else
                g = static_cast<float>(t);
            // The tolerance scales with the target once it exceeds 1, since exponential targets
            // reach many times the level.
            ASSERT_NEAR(sortie->adrEch[i], g, 2e-4 * std::max(1.0, std::fabs(t))) << "block " << n << " sample " << i;
        }
    }
}

// Channel 3 is exponential and 12 and 15 are linear; the cases mix block-rate and audio-rate
// modulation with different levels and depths.
INSTANTIATE_TEST_SUITE_P(Cas, CSuperMixeLoiTest,
                         ::testing::Values(CasLoi{3, 0.0f, 0.1f, false}, CasLoi{3, -6.0f, 0.1f, true},
                                           CasLoi{12, 0.0f, 0.25f, false}, CasLoi{15, 3.0f, 0.2f, true}));

TEST_F(CSuperMixeTest, DepthOfOneTurnsAFullNegativeModulationIntoTheWorkedTargets)
{
    // Command 120 with 0.25 gives a depth of 1; a modulation of -1 then gives
    // the target 0 on linear channel 12 and L / 100 on exponential channel 3.
    SourceBloc entree, mod;
    entree.Constante(1.0f);
    mod.Constante(-1.0f);
    mod.buffer.lente = 1;
    const BufferAudio* sorties[2];
    const long canaux[2] = {12, 3};
    for (long k = 0; k < 2; ++k)
    {
        Entree(canaux[k], entree);
        mixe.SetAdrBufferModulation(canaux[k], &mod.buffer, 0);
        // Profondeur and Niveau both write param.valeur, which works because each helper sends its
        // command at once. The -6 dB level gives targets of 0 and about 0.00501.
        Profondeur(canaux[k], 0.25f);
        Niveau(canaux[k], -6.0f);
        sorties[k] = mixe.GetAdrOutput(canaux[k], 0);
    }
    for (int n = 0; n < 20; ++n)
        mixe.GestionSuperMixe();
    EXPECT_EQ(sorties[0]->adrEch[43], 0.0f);
    EXPECT_FLOAT_EQ(sorties[1]->adrEch[43], Gain(-6.0) * 0.01f);
}

TEST_F(CSuperMixeTest, SaturationIsSkippedForBlockRateInput)
{
    SourceBloc entree;
    entree.Constante(100.0f);
    Entree(2, entree);
    Niveau(2, 0.0f, 0, 1);
    const BufferAudio* sortie = mixe.GetAdrOutput(2, 0);
    // When the input is flagged block-rate, clipping is skipped, so 100 passes through and the
    // output keeps the block-rate flag.
    entree.buffer.lente = 1;
    for (int n = 0; n < 4; ++n)
        mixe.GestionSuperMixe();
    EXPECT_EQ(sortie->adrEch[43], 100.0f);
    EXPECT_EQ(sortie->lente, 1);
    entree.buffer.lente = 0;
    for (int n = 0; n < 4; ++n)
        mixe.GestionSuperMixe();
    // A constant far above the curve's knee settles at atan(10) x the decimator's DC gain.
    EXPECT_NEAR(sortie->adrEch[43], 1.4804f, 1e-3f);
}

// A linked channel with users of its own, under a first channel that has
// none, adds into that channel's block; the block must not accumulate.
TEST_F(CSuperMixeTest, InactiveChainHeadHoldsOnlyTheCurrentBlock)
{
    SourceBloc e0, e1;
    e0.Constante(0.25f);
    e1.Constante(0.5f);
    Entree(0, e0);
    Entree(1, e1);
    Lien(1, 1);
    const BufferAudio* s1 = mixe.GetAdrOutput(1, 0);
    BufferAudio* s0 = mixe.GetAdrOutput(0, 0);
    mixe.LibereAdrOutput(0, 0);
    for (int n = 0; n < 50; ++n)
        mixe.GestionSuperMixe();
    EXPECT_EQ(s1->adrEch[43], 0.5f);
    EXPECT_EQ(s0->adrEch[43], 0.5f) << "one block's addition, not fifty";
    mixe.GetAdrOutput(0, 0);
    mixe.GestionSuperMixe();
    for (long i = 0; i < 44; ++i)
        ASSERT_EQ(s0->adrEch[i], 0.75f);
}

TEST_F(CSuperMixeTest, IdleVoiceIsSilentInPolyAndRenderedInMono)
{
    SourceBloc entree;
    entree.Constante(0.5f);
    // Channel 9 gets its input on voice 1, the voice that is then set idle.
    Entree(9, entree, 1);
    const BufferAudio* sortie = mixe.GetAdrOutput(9, 1);
    mixe.GestionSuperMixe();
    ASSERT_EQ(sortie->adrEch[1], 0.5f);
    Etat(1, kEtatVoieRepos);
    mixe.GestionSuperMixe();
    // In poly mode the idle voice's whole block, including the 9 guard samples, is zeroed and
    // flagged block-rate; mono renders it again, and poly silences it again.
    EXPECT_EQ(dsptest::Crete(std::vector<float>(sortie->adrEch - 9, sortie->adrEch + 44)), 0.0);
    EXPECT_EQ(sortie->lente, 1);
    mixe.Parametrage(&param, CSuperMixe::kCodeMono);
    mixe.GestionSuperMixe();
    EXPECT_EQ(sortie->adrEch[1], 0.5f);
    mixe.Parametrage(&param, CSuperMixe::kCodePoly);
    mixe.GestionSuperMixe();
    EXPECT_EQ(sortie->adrEch[1], 0.0f);
}

TEST_F(CSuperMixeTest, LastReleaseClearsOnceAndBlocksAllocateNothing)
{
    SourceBloc entree, mod;
    entree.Constante(0.5f);
    Entree(13, entree);
    mixe.SetAdrBufferModulation(13, &mod.buffer, 0);
    Niveau(13, 0.0f, 0, 1);
    const BufferAudio* sortie = mixe.GetAdrOutput(13, 0);
    {
        // The scope limits the count to the 10 blocks rendered with modulation and clip on.
        dsptest::CompteurAllocations compteur;
        for (int n = 0; n < 10; ++n)
            mixe.GestionSuperMixe();
        EXPECT_EQ(compteur.Compte(), 0u);
    }
    ASSERT_NE(sortie->adrEch[43], 0.0f);
    mixe.LibereAdrOutput(13, 0);
    // The second release is one too many. The next block must still clear the output and its guard
    // samples.
    mixe.LibereAdrOutput(13, 0);
    mixe.GestionSuperMixe();
    EXPECT_EQ(dsptest::Crete(std::vector<float>(sortie->adrEch - 9, sortie->adrEch + 44)), 0.0);
}

// At depth 4 a modulation of 8 asks for 10^64, far beyond a float: the gain
// is held to 8 decades, and the channel returns to its level once the
// modulation is back at 0, whether the modulation is block- or audio-rate.
// A linear channel overflowing (a runaway modulation source) must recover
// the same way.
TEST_F(CSuperMixeTest, OverdrivenModulationStaysFiniteAndRecovers)
{
    struct Cas
    {
        long mixe;
        long lente;
        float modulation;
    };
    mixe.Parametrage(&param, CSuperMixe::kCodeMono);
    // Profondeur 1.0 gives depth 4. Channels 0 and 3 ask for an exponent of 2 * 4 * 8 = 64 decades
    // with block-rate and audio-rate modulation, and channel 12 gets a near-maximal float on its
    // linear law.
    for (const Cas cas : {Cas{0, 1, 8.0f}, Cas{3, 0, 8.0f}, Cas{12, 0, 3e38f}})
    {
        SCOPED_TRACE(cas.mixe);
        const bool lineaire = cas.mixe >= CSuperMixe::kPremierMixeLineaire;
        SourceBloc entree, mod;
        entree.Constante(1.0f);
        mod.buffer.lente = cas.lente;
        Entree(cas.mixe, entree);
        mixe.SetAdrBufferModulation(cas.mixe, &mod.buffer, 0);
        Profondeur(cas.mixe, 1.0f);
        const BufferAudio* sortie = mixe.GetAdrOutput(cas.mixe, 0);
        for (int n = 0; n < 5; ++n)
            mixe.GestionSuperMixe();
        mod.Constante(cas.modulation);
        mixe.GestionSuperMixe();
        if (!lineaire)
        {
            const std::vector<float> bloc = Bloc(sortie);
            EXPECT_EQ(std::count_if(bloc.begin(), bloc.end(), [](float x) { return !std::isfinite(x); }), 0);
            EXPECT_LE(dsptest::Crete(bloc), 1.0001e8);
        }
        mod.Constante(0.0f);
        for (int n = 0; n < 40; ++n)
            mixe.GestionSuperMixe();
        // With the modulation back at 0 the targets are L * 0.5 on the linear channel and L * 10^0
        // on the exponential ones, with L at 1.
        EXPECT_NEAR(sortie->adrEch[43], lineaire ? 0.5f : 1.0f, 1e-5f);
    }
}
