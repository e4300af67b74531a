#include <gtest/gtest.h>

#include <cmath>

#include "AllocationCounter.h"
#include "BancFiltrage.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"

using namespace bancfiltrage;

namespace
{
struct CasGain
{
    const char* nom;
    long type;
    float coupure;    // Hz
    float resonance;  // 0..20 as the parameter model sends it
    float gainDb;
    double sonde;     // probe frequency, Hz
    float fm13;       // cutoff modulation on input 13 (exponent of 512), 0 = unplugged
    bool avec16;      // input 16 plugged with the value below
    float in16;
    double attendu;   // dB
    double tolerance; // dB; a negative tolerance means "at most attendu"
};

// Expected figures: the analogue prototypes at the prewarped frequency
// tan(pi f / fs) / tan(pi fc / fs).
const CasGain kCasGain[] = {
    {"low-pass at cutoff", 6, 1000, 0, 0, 1000, 0, false, 0, -3.012, 0.02},
    {"low-pass passband", 6, 1000, 0, 0, 100, 0, false, 0, 0.0, 0.02},
    {"low-pass two octaves up", 6, 1000, 0, 0, 4000, 0, false, 0, -24.548, 0.05},
    {"low-pass resonant", 6, 1000, 5, 0, 1000, 0, false, 0, 15.128, 0.05},
    {"high-pass at cutoff", 5, 1000, 0, 0, 1000, 0, false, 0, -3.012, 0.02},
    {"high-pass stopband", 5, 1000, 0, 0, 100, 0, false, 0, -40.03, 0.05},
    {"high-pass passband", 5, 1000, 0, 0, 10000, 0, false, 0, 0.0, 0.02},
    {"band-pass peak", 7, 1000, 0.99f, 0, 1000, 0, false, 0, 0.0, 0.02},
    {"band-pass octave up", 7, 1000, 0.99f, 0, 2000, 0, false, 0, -5.17, 0.05},
    {"band-pass decade down", 7, 1000, 0.99f, 0, 100, 0, false, 0, -19.971, 0.05},
    {"notch at cutoff", 10, 1000, 0.99f, 0, 1000, 0, false, 0, -40.0, -1},
    {"notch away", 10, 1000, 0.99f, 0, 100, 0, false, 0, -0.044, 0.02},
    {"bell boost", 4, 1000, 0.99f, 12, 1000, 0, false, 0, 12.0, 0.02},
    {"bell boost skirt", 4, 1000, 0.99f, 12, 3000, 0, false, 0, 4.435, 0.05},
    {"bell cut", 4, 1000, 0.99f, -12, 1000, 0, false, 0, -12.0, 0.02},
    {"bell at 0 dB", 4, 1000, 0.99f, 0, 1000, 0, false, 0, 0.0, 1e-4},
    {"high shelf top", 8, 2000, 0, 6, 15000, 0, false, 0, 6.0, 0.05},
    {"high shelf bottom", 8, 2000, 0, 6, 100, 0, false, 0, 0.0, 0.02},
    {"low shelf bottom", 9, 500, 0, -6, 50, 0, false, 0, -6.0, 0.05},
    {"low shelf top", 9, 500, 0, -6, 5000, 0, false, 0, 0.0, 0.02},
    {"shelf at 0 dB", 9, 500, 0, 0, 50, 0, false, 0, 0.0, 1e-4},
    {"wire", 11, 1000, 0, 0, 5000, 0, false, 0, 0.0, 1e-4},
    {"unknown type is a wire", 99, 1000, 0, 0, 5000, 0, false, 0, 0.0, 1e-4},
    {"cutoff clamped up to 30 Hz", 6, 5, 0, 0, 30, 0, false, 0, -3.012, 0.05},
    {"cutoff clamped to 0.45 rate", 6, 30000, 0, 0, 19845, 0, false, 0, -3.012, 0.05},
    // 512^(1/9) = 2: one ninth of a unit moves the cutoff an octave.
    {"modulation 13 doubles the cutoff", 6, 500, 0, 0, 1000, 1.0f / 9.0f, false, 0, -3.012, 0.02},
    {"input 16 keeps low-pass Q at 0.707", 6, 1000, 5, 0, 1000, 0, true, -1, -3.012, 0.02},
    {"input 16 raises Q", 6, 1000, 0, 0, 1000, 0, true, 0.125f, 15.128, 0.05},
    {"input 16 takes band-pass Q to 0.001", 7, 1000, 0.99f, 0, 100, 0, true, -1, 0.0, 0.02},
};
// The anti-subnormal offset rounds small states to steps of about 6e-33, so a
// silent tail ends at 0 or parks in a dead band just above it (a normal number, no
// slow arithmetic), never in the subnormal range.
constexpr double kResteMax = 1e-27;
}  // namespace

TEST(CFiltrage, BiquadGainsMatchTheirPrototypes)
{
    for (const CasGain& c : kCasGain)
    {
        SCOPED_TRACE(c.nom);
        Banc banc;
        banc.Regle(c.type, c.coupure, c.resonance, c.gainDb);
        if (c.fm13 != 0.0f)
            banc.Module(CFiltrage::kPortFm1, c.fm13);
        if (c.avec16)
            banc.Module(CFiltrage::kPortResonance, c.in16);
        const double g = GainMesure(banc, c.sonde);
        if (c.tolerance < 0)
            EXPECT_LE(g, c.attendu);
        else
            EXPECT_NEAR(g, c.attendu, c.tolerance);
    }
}

TEST(CFiltrage, OutputLagsInputByFortySamplesInEveryType)
{
    std::vector<float> impulsion(200, 0.0f);
    impulsion[0] = 1.0f;
    for (long type : {4L, 5L, 6L, 7L, 8L, 9L, 10L, 11L, 12L, 13L, 14L, 15L, 0L})
    {
        SCOPED_TRACE(type);
        Banc banc;
        banc.Regle(type, 2000.0f, 1.0f, 6.0f, 0.5f);
        const auto out = banc.Rend(impulsion);
        for (long n = 0; n < CFiltrage::kRetardEntree; ++n)
            ASSERT_EQ(out[n], 0.0f) << "sample " << n;
        EXPECT_NE(out[CFiltrage::kRetardEntree], 0.0f);
    }
    // A wire passes every sample exactly, 40 samples late.
    Banc fil;
    fil.Regle(CFiltrage::kTypeCloche, 1000.0f, 1.0f, 0.0f);
    const auto in = Bruit(1000);
    const auto out = fil.Rend(in);
    for (size_t n = CFiltrage::kRetardEntree; n < in.size(); ++n)
        ASSERT_EQ(out[n], in[n - CFiltrage::kRetardEntree]) << n;
}

TEST(CFiltrage, CutoffClampsToRangeInEveryFamily)
{
    struct Cas
    {
        long type;
        float demande, equivalent;
    };
    const Cas cas[] = {
        {6, 5.0f, 30.0f},        {5, -100.0f, 30.0f},      {6, 1e6f, 19845.0f},
        {7, 1e5f, 19845.0f},     {13, 1.0f, 30.0f},        {13, 1e6f, 19845.0f},
        {14, 1e6f, 19845.0f},    {15, 2.0f, 30.0f},
    };
    const auto in = Bruit(8800);
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.type);
        SCOPED_TRACE(c.demande);
        Banc a, b;
        a.Regle(c.type, c.demande);
        b.Regle(c.type, c.equivalent);
        EXPECT_EQ(a.Rend(in), b.Rend(in));
    }
}

// A restart sets the new coefficients at once and clears the history, so after
// a stretch of silence the filter sounds exactly like a fresh one; a plain
// cutoff change glides instead.
TEST(CFiltrage, TypeChangeAndResumeRestartWithoutGlide)
{
    const auto bruit = Bruit(880, 3);
    const auto suite = Bruit(2200, 4);
    const std::vector<float> silence(2 * kBloc, 0.0f);

    Banc frais;
    frais.Regle(6, 3000.0f);
    const auto reference = frais.Rend(suite);

    // The type changes: low-pass to low-pass at the same settings is no change,
    // so go through the high-pass.
    Banc changeType;
    changeType.Regle(5, 3000.0f);
    changeType.Rend(bruit);
    changeType.Rend(silence);
    changeType.Regle(6, 3000.0f);
    EXPECT_EQ(changeType.Rend(suite), reference);

    // The voice stops, the cutoff moves while it is silent, the voice resumes.
    Banc reprise;
    reprise.Regle(6, 300.0f);
    reprise.Rend(bruit);
    reprise.Rend(silence);
    reprise.Etat(0, kEtatVoieRepos);
    reprise.Rend(silence);
    reprise.Regle(6, 3000.0f);
    reprise.Etat(0, kEtatVoieSonne);
    EXPECT_EQ(reprise.Rend(suite), reference);

    // The same cutoff move on a sounding voice glides: the first blocks
    // still filter like the old cutoff.
    Banc glisse;
    glisse.Regle(6, 300.0f);
    glisse.Rend(bruit);
    glisse.Rend(silence);
    glisse.Regle(6, 3000.0f);
    const auto glisseOut = glisse.Rend(suite);
    EXPECT_NE(glisseOut, reference);
}

TEST(CFiltrage, CoefficientsGlideToANewCutoffOverMilliseconds)
{
    // A 2 kHz sine through a low-pass that opens from 200 Hz to 8 kHz: the
    // level climbs by the coefficient glide (1000 samples) and the 5 % per
    // block cutoff smoothing, where a step would give full level right after
    // the 40-sample delay.
    Banc banc;
    banc.Regle(6, 200.0f);
    banc.Rend(dsptest::Sinus(2000.0, kFe, 8800, 0.5));
    banc.Regle(6, 8000.0f);
    const auto out = banc.Rend(dsptest::Sinus(2000.0, kFe, 22050, 0.5));
    auto niveau = [&](size_t debut) {
        return dsptest::Crete(std::vector<float>(out.begin() + debut, out.begin() + debut + 220));
    };
    const double final = niveau(22050 - 220);
    EXPECT_NEAR(final, 0.5, 0.005);
    EXPECT_LT(niveau(CFiltrage::kRetardEntree), 0.6 * final);
    EXPECT_NEAR(niveau(4400), final, 0.01 * final);
}

TEST(CFiltrage, UnpluggedInputRingsOutThenFallsSilent)
{
    Banc banc;
    banc.Regle(7, 1000.0f, 20.0f);
    banc.Rend(dsptest::Sinus(1000.0, kFe, 4400, 0.5));
    banc.filtre.LibereAdrInput(CFiltrage::kPortEntree, 0);
    const auto out = banc.Silence(44100);
    // The 40 pending samples and the resonance go on sounding.
    EXPECT_GT(dsptest::Crete(std::vector<float>(out.begin() + 400, out.begin() + 800)), 0.05);
    EXPECT_LT(dsptest::Crete(std::vector<float>(out.end() - 441, out.end())), kResteMax);
}

TEST(CFiltrage, NoSubnormalsAfterSilence)
{
    struct Cas
    {
        long type;
        float coupure, resonance;
    };
    // Low cutoffs decay slowest; 30 Hz is the floor of every type.
    const Cas cas[] = {{6, 30, 0}, {5, 30, 0}, {7, 30, 1}, {10, 30, 1}, {4, 30, 1},
                       {12, 30, 0}, {12, 2000, 10}, {13, 30, 0}, {14, 30, 0}, {15, 30, 0}};
    for (const Cas& c : cas)
    {
        SCOPED_TRACE(c.type);
        Banc banc;
        banc.Regle(c.type, c.coupure, c.resonance, 6.0f, 0.3f);
        banc.Rend(Bruit(44100));
        // Long enough for a 30 Hz low-pass to fall through the whole float range.
        const auto out = banc.Silence(6000 * kBloc);
        EXPECT_EQ(dsptest::PremierSubnormal(out), -1);
        EXPECT_LT(dsptest::Crete(std::vector<float>(out.end() - 10 * kBloc, out.end())), kResteMax);
    }
}

TEST(CFiltrage, RendersSoundingVoicesOrEveryVoiceWhenAsked)
{
    Banc banc(3);
    for (long v = 0; v < 3; ++v)
        banc.Regle(11, 1000.0f, 0.0f, 0.0f, 0.0f, v);
    banc.Etat(1, kEtatVoieRepos);
    const auto in = Bruit(440);
    banc.Rend(in);
    EXPECT_NE(dsptest::Crete(std::vector<float>(banc.sorties[0]->adrEch, banc.sorties[0]->adrEch + kBloc)), 0.0);
    EXPECT_EQ(dsptest::Crete(std::vector<float>(banc.sorties[1]->adrEch, banc.sorties[1]->adrEch + kBloc)), 0.0);

    banc.filtre.Parametrage(&banc.record, CFiltrage::kCmdToutesVoies);
    banc.Rend(in);
    EXPECT_NE(dsptest::Crete(std::vector<float>(banc.sorties[1]->adrEch, banc.sorties[1]->adrEch + kBloc)), 0.0);

    banc.filtre.Parametrage(&banc.record, CFiltrage::kCmdVoiesActives);
    banc.record.nbrVoies = 1;
    banc.filtre.Parametrage(&banc.record, CFiltrage::kCmdNbrVoies);
    const float avant = banc.sorties[2]->adrEch[5];
    banc.Rend(in);
    EXPECT_EQ(banc.sorties[2]->adrEch[5], avant);
}

TEST(CFiltrage, OutputPortFlagsAndClearOnceWhenReleased)
{
    Banc banc;
    const BufferAudio* b = banc.sorties[0];
    EXPECT_EQ(b->lente, 1);
    EXPECT_EQ(b->sourceCommune, 0);
    EXPECT_EQ(b->typeFlux, kFluxFlottant);
    EXPECT_EQ(b->nbrEchGarde, kGarde);
    banc.Regle(11, 1000.0f);
    banc.Rend(Bruit(440));
    EXPECT_EQ(banc.filtre.OnOff(), 1);
    banc.filtre.LibereAdrOutput(0);
    EXPECT_EQ(banc.filtre.OnOff(), 0);
    banc.filtre.Filtrage();
    for (long n = -kGarde; n < kBloc; ++n)
        ASSERT_EQ(b->adrEch[n], 0.0f);
}

TEST(CFiltrage, OwnTablesSoundLikeTheEngineTables)
{
    const auto in = Bruit(4400, 7);
    for (long type : {4L, 6L, 12L, 14L})
    {
        SCOPED_TRACE(type);
        Banc moteur(1, true), propre(1, false);
        moteur.Regle(type, 1500.0f, 8.0f, 6.0f, 0.4f);
        propre.Regle(type, 1500.0f, 8.0f, 6.0f, 0.4f);
        moteur.Module(CFiltrage::kPortFm1, 0.05f);
        propre.Module(CFiltrage::kPortFm1, 0.05f);
        EXPECT_EQ(moteur.Rend(in), propre.Rend(in));
    }
    // Fin releases everything and may be called again.
    Banc banc(1, false);
    banc.filtre.Fin();
    banc.filtre.Fin();
}

TEST(CFiltrage, RateChangeMovesCeilingAndKeepsCutoffs)
{
    const double rate = 22050.0;
    Banc banc;
    banc.filtre.ChgtFreq(static_cast<float>(rate));
    banc.Regle(6, 1000.0f);
    EXPECT_NEAR(GainMesure(banc, 1000.0, 0.25, 0, rate), -3.012, 0.02);

    Banc haut, plafond;
    haut.filtre.ChgtFreq(static_cast<float>(rate));
    plafond.filtre.ChgtFreq(static_cast<float>(rate));
    haut.Regle(5, 15000.0f);
    plafond.Regle(5, static_cast<float>(0.45 * rate));
    const auto in = Bruit(4400);
    EXPECT_EQ(haut.Rend(in), plafond.Rend(in));
}

TEST(CFiltrage, DriftMovesEachVoiceOnlyWhenDeep)
{
    // Two voices on the same input: without drift they match to the bit; with
    // drift each voice takes its own step of the generator.
    const auto in = Bruit(8800);
    for (float profondeur : {0.0f, 0.3f})
    {
        Banc banc(2);
        banc.Derive(1.0f, profondeur);
        banc.Regle(6, 2000.0f, 3.0f, 0.0f, 0.0f, 0);
        banc.Regle(6, 2000.0f, 3.0f, 0.0f, 0.0f, 1);
        std::vector<float> a, b;
        for (size_t debut = 0; debut < in.size(); debut += kBloc)
        {
            std::copy(in.begin() + debut, in.begin() + debut + kBloc, banc.entree.buffer.adrEch);
            banc.filtre.Filtrage();
            a.insert(a.end(), banc.sorties[0]->adrEch, banc.sorties[0]->adrEch + kBloc);
            b.insert(b.end(), banc.sorties[1]->adrEch, banc.sorties[1]->adrEch + kBloc);
        }
        if (profondeur == 0.0f)
            EXPECT_EQ(a, b);
        else
            EXPECT_NE(a, b);
    }
}

TEST(CFiltrage, BlocksCommandsAndCablesAllocateNothing)
{
    Banc banc(4);
    SourceBloc fm;
    fm.buffer.lente = 0;
    for (long n = 0; n < kBloc; ++n)
        fm.buffer.adrEch[n] = 0.01f * static_cast<float>(n);
    const auto in = Bruit(kBloc * 4);
    dsptest::CompteurAllocations compteur;
    for (long type = 3; type <= 16; ++type)
    {
        for (long v = 0; v < 4; ++v)
        {
            banc.Regle(type, 500.0f + 300.0f * static_cast<float>(v), 20.0f, 6.0f, 0.5f, v);
            banc.filtre.SetAdrBufferModulation(CFiltrage::kPortFm1 + v, &fm.buffer, v);
        }
        banc.Module(CFiltrage::kPortResonance, 0.1f, type % 2 == 0);
        for (size_t debut = 0; debut < in.size(); debut += kBloc)
        {
            std::copy(in.begin() + debut, in.begin() + debut + kBloc, banc.entree.buffer.adrEch);
            banc.filtre.Filtrage();
        }
        banc.filtre.LibereAdrInput(CFiltrage::kPortFm2, 1);
        banc.filtre.ChgtFreq(48000.0f);
    }
    EXPECT_EQ(compteur.Compte(), 0u);
}
