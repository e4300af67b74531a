// Renders that speed work must not change: the two-oscillator patch, the
// demonstration phrase and a sweep of the ladder filter types, cutoffs and
// resonances, each held to figures taken from the plain per-voice code
// before it was optimised: samples within 1e-5 (-100 dBFS), segment levels
// within 1e-6. With KORVANE_FIGURES set, the test prints its figures in the
// form stored below.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BancFiltrage.h"
#include "PatchDemonstration.h"
#include "PatchDeuxOscillateurs.h"
#include "PiloteMoteur.h"

namespace
{
constexpr long kNbrEchantillons = 32;
constexpr long kNbrSegments = 16;

struct Figures
{
    float echantillons[kNbrEchantillons];
    double segments[kNbrSegments];  // RMS of equal consecutive segments
};

Figures Mesure(const std::vector<float>& x)
{
    Figures f{};
    const std::size_t n = x.size();
    for (long k = 0; k < kNbrEchantillons; ++k)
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
    const Figures f = Mesure(x);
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
    for (long k = 0; k < kNbrEchantillons; ++k)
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
                audio ? 0.2f * static_cast<float>(std::sin(2.0 * 3.14159265358979 * 3.0 * i / kRate))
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
}  // namespace

TEST(RenduReference, TwoOscillatorPatchKeepsItsSound)
{
    Compare("DeuxOscillateurs", RendPatch(PatchDeuxOscillateurs, false, 66150), kDeuxOscillateurs);
}

TEST(RenduReference, DemonstrationPhraseKeepsItsSound)
{
    Compare("Demonstration", RendPatch(PatchDemonstration, true, 88200), kDemonstration);
}

TEST(RenduReference, LadderSweepKeepsItsSound)
{
    Compare("BalayageBloc", RendBalayage(false), kBalayageBloc);
    Compare("BalayageAudio", RendBalayage(true), kBalayageAudio);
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
