// Renders that speed work must not change: the two-oscillator patch, the
// demonstration phrase and a sweep of the ladder filter types, cutoffs and
// resonances, each held to figures taken from the plain per-voice code
// before it was optimised: samples within 1e-5 (-100 dBFS), segment levels
// within 1e-6. With KORVANE_FIGURES set, the test prints its figures in the
// form stored below.
//
// Stored figures only guard against change: a render that was already wrong
// when they were taken would keep them. Each render therefore also passes a
// check of what it must sound like, measured without the figures: the keys it
// plays stand out of its spectrum, its level lies in the patch's range, each
// ladder type passes and stops the bands its type names, and it falls silent
// once its input stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BancFiltrage.h"
#include "ConstantesTest.h"
#include "DspTestSupport.h"
#include "PatchDemonstration.h"
#include "PatchDeuxOscillateurs.h"
#include "PiloteMoteur.h"

namespace
{
constexpr long kNbrEchFigures = 32;
constexpr long kNbrSegments = 16;

struct Figures
{
    float echantillons[kNbrEchFigures];
    double segments[kNbrSegments];  // RMS of equal consecutive segments
};

Figures MesureFigures(const std::vector<float>& x)
{
    Figures f{};
    const std::size_t n = x.size();
    for (long k = 0; k < kNbrEchFigures; ++k)
        f.echantillons[k] = x[(static_cast<std::size_t>(k) * 7919u * 13u + 101u) % n];
    const std::size_t longueur = n / kNbrSegments;
    for (long s = 0; s < kNbrSegments; ++s)
    {
        double somme = 0.0;
        for (std::size_t i = s * longueur; i < (s + 1) * longueur; ++i)
            somme += static_cast<double>(x[i]) * x[i];
        f.segments[s] = std::sqrt(somme / static_cast<double>(longueur));
    }
    return f;
}

void Compare(const char* nom, const std::vector<float>& x, const Figures& attendu)
{
    const Figures f = MesureFigures(x);
    if (std::getenv("KORVANE_FIGURES") != nullptr)
    {
        std::printf("const Figures k%s = {{", nom);
        for (float e : f.echantillons)
            std::printf("%.9ef, ", static_cast<double>(e));
        std::printf("},\n {");
        for (double s : f.segments)
            std::printf("%.12g, ", s);
        std::printf("}};\n");
    }
    for (long k = 0; k < kNbrEchFigures; ++k)
        EXPECT_NEAR(f.echantillons[k], attendu.echantillons[k], 1e-5) << nom << " sample " << k;
    for (long s = 0; s < kNbrSegments; ++s)
        EXPECT_NEAR(f.segments[s], attendu.segments[s], 1e-6) << nom << " segment " << s;
}

std::vector<float> RendPatch(void (*patch)(PiloteMoteur&, long), bool phrase, long n)
{
    PiloteMoteur p;
    p.Init(44100.0f);
    patch(p, 8);
    if (phrase)
        PhraseDemonstration(p, 0, 44100.0f);
    else
        for (long v = 0; v < 8; ++v)
            p.Note(v * 1500, 40 + 5 * v, 60 + 8 * v, 30000 + 2000 * v);
    std::vector<float> g(n), d(n), x;
    p.Rend(g.data(), d.data(), n, 256);
    x.reserve(2 * n);
    x.insert(x.end(), g.begin(), g.end());
    x.insert(x.end(), d.begin(), d.end());
    return x;
}

// 32 voices of one filter, voice v of type 12 + v % 4, cutoff and resonance
// from the tables below, over noise and a saw for half a second and then
// silence; the cutoff jumps by block (or moves at audio rate) on port 13.
// With `sansAvx` the ladder's batches run on 4-lane vectors.
std::vector<float> RendBalayage(bool audio, bool sansAvx = false)
{
    using namespace bancfiltrage;
    const float coupures[] = {90.0f, 900.0f, 6000.0f};
    const float resonances[] = {0.0f, 10.0f, 20.0f};
    const long voies = kNbrVoiesMax;
    Banc banc(voies);
    if (sansAvx)
        banc.filtre.SansAvx();
    for (long v = 0; v < voies; ++v)
        banc.Regle(12 + v % 4, coupures[(v / 4) % 3], resonances[(v / 12) % 3], 0.0f, 0.3f, v);
    banc.Profondeurs({1.0f, 0.0f, 0.0f, 0.0f});
    banc.Module(CFiltrage::kPortFm1, 0.0f, audio);
    const long blocs = 1000;
    const std::vector<float> bruit = Bruit(blocs * kBloc / 2, 3, 0.3f);
    std::vector<std::vector<float>> sorties(voies);
    for (long b = 0; b < blocs; ++b)
    {
        for (long n = 0; n < kBloc; ++n)
        {
            const long i = b * kBloc + n;
            const float scie = static_cast<float>((i % 200) / 200.0 - 0.5) * 0.4f;
            banc.entree.buffer.adrEch[n] = i < static_cast<long>(bruit.size()) ? bruit[i] + scie : 0.0f;
            banc.modulations[0].buffer.adrEch[n] =
                audio ? 0.2f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 3.0 * i / kFe))
                      : (b < blocs / 4 ? 0.0f : 0.3f);
        }
        banc.filtre.Filtrage();
        for (long v = 0; v < voies; ++v)
            sorties[v].insert(sorties[v].end(), banc.sorties[v]->adrEch, banc.sorties[v]->adrEch + kBloc);
    }
    std::vector<float> x;
    for (const auto& s : sorties)
        x.insert(x.end(), s.begin(), s.end());
    return x;
}

#include "RenduReferenceFigures.inc"

// What the renders must sound like.
constexpr double kQuartDeTon = 1.0293022366434921;  // 2^(1/24)
// A key's fundamental stands this many times above the spectrum a quarter
// tone higher, where no key of these renders has a partial.
constexpr double kReliefMin = 4.0;
// A ladder type favours the bands it passes over those it stops by at least
// this ratio of energy per hertz.
constexpr double kSelectiviteMin = 4.0;
// Once the input has stopped, what remains is this far below the voice's
// level; a ladder that oscillates by itself stays above kChante RMS.
constexpr double kReste = 1e-3;
constexpr double kChante = 0.1;

double FrequenceTouche(long touche)
{
    return 440.0 * std::pow(2.0, static_cast<double>(touche - 69) / 12.0);
}

std::vector<float> Extrait(const std::vector<float>& x, std::size_t debut, std::size_t fin)
{
    return std::vector<float>(x.begin() + static_cast<long>(debut), x.begin() + static_cast<long>(fin));
}

void VerifieTouches(const char* nom, const std::vector<float>& x, const std::vector<long>& touches)
{
    for (long touche : touches)
    {
        const double hz = FrequenceTouche(touche);
        const double relief = dsptest::AmplitudeGoertzel(x, kFe, hz)
                              / dsptest::AmplitudeGoertzel(x, kFe, hz * kQuartDeTon);
        EXPECT_GT(relief, kReliefMin) << nom << ": key " << touche << " (" << hz << " Hz)";
    }
}

void VerifieNiveau(const char* nom, const std::vector<float>& x, double rmsMin, double rmsMax)
{
    const double rms = dsptest::Rms(x);
    EXPECT_GT(rms, rmsMin) << nom;
    EXPECT_LT(rms, rmsMax) << nom;
    EXPECT_LT(dsptest::Crete(x), 1.0) << nom;
    EXPECT_EQ(dsptest::PremierSubnormal(x), -1) << nom;
}

double Densite(const std::vector<float>& x, double loHz, double hiHz)
{
    return dsptest::EnergieBande(x, kFe, loHz, hiHz) / (hiHz - loHz);
}

// Energy per hertz of one voice of the sweep below, around, above and far
// from its cutoff.
struct Bandes
{
    double bas, autour, haut, loin;
};

Bandes MesureBandes(const std::vector<float>& x, double c)
{
    const double plafond = 20000.0;
    const double loinBas = Densite(x, c / 16.0, c / 8.0);
    const double loinHaut = Densite(x, std::min(c * 6.0, plafond * 0.75), std::min(c * 12.0, plafond));
    return {Densite(x, c / 3.0, c / 1.5), Densite(x, c / 1.2, c * 1.2), Densite(x, c * 1.5, c * 3.0),
            std::max(loinBas, loinHaut)};
}

// How much more a ladder type lets through where it passes than where it
// stops: low and high pass on either side of the cutoff, the band around it
// against far from it, the notch far above it against around it.
double Selectivite(long type, const Bandes& b)
{
    switch (type)
    {
    case CFiltrage::kTypeZelkBas: return b.bas / b.haut;
    case CFiltrage::kTypeZelkHaut: return b.haut / b.bas;
    case CFiltrage::kTypeZelkBande: return b.autour / b.loin;
    default: return b.loin / b.autour;
    }
}

// The sweep's voices as RendBalayage sets them. While the input plays (the
// first quarter, before the cutoff moves) each type shapes the spectrum its
// name says; when the input has stopped each falls silent, but the low-pass
// at full resonance, which sings on by itself. With `coupureModulee` the cutoff
// sweeps octaves at audio rate and only the tails are checked.
void VerifieBalayage(const char* nom, const std::vector<float>& x, bool coupureModulee)
{
    const double coupures[] = {90.0, 900.0, 6000.0};
    const long resonanceChantante = 2;
    const std::size_t parVoie = x.size() / kNbrVoiesMax;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        const std::vector<float> voie = Extrait(x, v * parVoie, (v + 1) * parVoie);
        const std::vector<float> joue = Extrait(voie, 0, parVoie / 4);
        const std::vector<float> queue = Extrait(voie, parVoie * 9 / 10, parVoie);
        const long type = 12 + v % 4;
        const double c = coupures[(v / 4) % 3];
        if (!coupureModulee)
        {
            EXPECT_GT(Selectivite(type, MesureBandes(joue, c)), kSelectiviteMin)
                << nom << " voice " << v << " type " << type << " at " << c << " Hz";
        }
        if (type == CFiltrage::kTypeZelkBas && (v / 12) % 3 == resonanceChantante)
            EXPECT_GT(dsptest::Rms(queue), kChante) << nom << " voice " << v << " does not sing on";
        else
            EXPECT_LT(dsptest::Rms(queue), kReste * dsptest::Rms(joue)) << nom << " voice " << v << " still sounds";
    }
}
}  // namespace

TEST(RenduReference, TwoOscillatorPatchKeepsItsSound)
{
    const long n = 66150;
    const std::vector<float> x = RendPatch(PatchDeuxOscillateurs, false, n);
    Compare("DeuxOscillateurs", x, kDeuxOscillateurs);
    const std::vector<float> gauche = Extrait(x, 0, n);
    VerifieTouches("DeuxOscillateurs", gauche, {40, 45, 50, 55, 60, 65, 70, 75});
    VerifieNiveau("DeuxOscillateurs", gauche, 0.02, 0.2);
}

TEST(RenduReference, DemonstrationPhraseKeepsItsSound)
{
    const long n = 88200;
    const std::vector<float> x = RendPatch(PatchDemonstration, true, n);
    Compare("Demonstration", x, kDemonstration);
    // The first chord, C minor under the melody's G, lasts 1.9 beats at 100
    // beats per minute.
    const std::vector<float> premierAccord = Extrait(x, 0, static_cast<std::size_t>(1.9 * 0.6 * kFe));
    VerifieTouches("Demonstration", premierAccord, {48, 55, 63, 67});
    VerifieNiveau("Demonstration", Extrait(x, 0, n), 0.03, 0.3);
}

TEST(RenduReference, LadderSweepKeepsItsSound)
{
    const std::vector<float> bloc = RendBalayage(false);
    const std::vector<float> audio = RendBalayage(true);
    Compare("BalayageBloc", bloc, kBalayageBloc);
    Compare("BalayageAudio", audio, kBalayageAudio);
    VerifieBalayage("BalayageBloc", bloc, false);
    VerifieBalayage("BalayageAudio", audio, true);
}

// Both vector widths perform the same operations on every lane, so they
// render the same samples, bit for bit.
TEST(RenduReference, LadderSweepIsTheSameOnEveryVectorWidth)
{
    for (bool audio : {false, true})
    {
        const std::vector<float> large = RendBalayage(audio);
        const std::vector<float> etroit = RendBalayage(audio, true);
        ASSERT_EQ(large.size(), etroit.size());
        std::size_t differents = 0;
        for (std::size_t i = 0; i < large.size(); ++i)
            differents += large[i] != etroit[i] ? 1u : 0u;
        EXPECT_EQ(differents, 0u) << (audio ? "audio-rate" : "block-rate") << " modulation";
    }
}
