// Cost of the envelope, the amplifier and the saturator per voice-sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchmarkSupport.h"
#include "CAdsr.h"
#include "CVca.h"
#include "CWaveShape.h"

namespace
{
// Sample rate handed to each module's Init and to the saturator.
constexpr long kRate = 44100;
// Guard samples kept ahead of every block; each voice's slot holds 9 + 44 = 53 words, and the
// block pointer skips the guard.
constexpr long kGarde = 9;
constexpr long kBloc = 44;
// With 44-sample blocks, one iteration renders 32 × 44 = 1408 voice-samples, the count given to
// CompteParVoixEch.
constexpr long kVoix = 32;

// 32 voices held in a looping envelope, so that every voice renders every
// block and passes through every segment.
void BM_AdsrBloc(benchmark::State& state)
{
    ParamAdsr p;
    // Layout fields must be set before Init with kCodeAdsrNbrVoies; the envelope shape goes later
    // through Parametrage.
    p.nbrVoies = kVoix, p.nbrEchSynthese = kBloc, p.nbrEchGarde = kGarde;
    CAdsr adsr;
    adsr.Init(&p, kCodeAdsrNbrVoies, kRate);
    p.tempsAttaque = 3.0f, p.tempsSlop = 8.0f, p.niveauSlop = 0.7f, p.tempsDecay = 20.0f;
    p.niveauSustain = 0.4f, p.tempsRelease = 40.0f, p.bouclage = 1;
    adsr.Parametrage(&p, kCodeAdsrParametres);
    // Every trigger word starts at 1, so each voice's gate word is up before rendering; 32 × 53 =
    // 1696 words in all.
    std::vector<int64_t> flux(kVoix * (kGarde + kBloc), 1);
    BufferAudio trigg[kVoix];
    for (long v = 0; v < kVoix; ++v)
    {
        trigg[v].typeFlux = kFluxTrigger;
        trigg[v].adrFlux = flux.data() + v * (kGarde + kBloc) + kGarde;
        // Only the retrigger word is cleared; the gate word stays at 1.
        trigg[v].adrFlux[kMotRetrigg] = 0;
        adsr.SetAdrBufferTrigg(&trigg[v], v);
        // The returned buffer is not kept; each voice's output port is only requested.
        adsr.GetAdrOutput(kPortAdsrSortie, v);
    }
    // Stagger the voices so they sit in different segments.
    for (long b = 0; b < 200; ++b)
    {
        adsr.GestionAdsr();
        // One gate drops every 6 blocks: b = 0 releases voice 0, b = 186 voice 31, and b = 192 and
        // 198 wrap to voices 0 and 1.
        if (b % 6 == 0)
            trigg[b / 6 % kVoix].adrFlux[kMotGate] = 0;
    }
    // Gates are raised again so the timed blocks start from these staggered positions.
    for (auto& t : trigg)
        t.adrFlux[kMotGate] = 1;
    for (auto _ : state)
    {
        adsr.GestionAdsr();
        benchmark::ClobberMemory();
    }
    CompteParVoixEch(state, "par_voix_ech", kVoix * kBloc);
    adsr.Fin();
}
BENCHMARK(BM_AdsrBloc);

// 32 sounding voices with an envelope and an audio-rate modulation; the
// argument switches the saturator on.
void BM_VcaBloc(benchmark::State& state)
{
    ParamVca p;
    p.nbrVoies = kVoix, p.nbrEchSynthese = kBloc, p.nbrEchGarde = kGarde;
    CVca vca;
    vca.Init(&p, kCodeVcaNbrVoies, kRate);
    // Three sources per voice (audio, envelope, modulation), 96 buffers of 53 floats each; the
    // guard is filled too.
    std::vector<float> memoire(3 * kVoix * (kGarde + kBloc));
    std::vector<BufferAudio> sources(3 * kVoix);
    for (long k = 0; k < 3 * kVoix; ++k)
    {
        float* ech = memoire.data() + k * (kGarde + kBloc);
        for (long i = 0; i < kGarde + kBloc; ++i)
            ech[i] = 0.8f * static_cast<float>(std::sin(0.05 * (i + 7 * k)));
        sources[k].adrEch = ech + kGarde;
        sources[k].nbrEchGarde = kGarde;
        sources[k].nbrEchSynthese = kBloc;
    }
    for (long v = 0; v < kVoix; ++v)
    {
        vca.GetAdrOutput(kPortVcaSortie, v);
        vca.SetAdrBufferInput(kPortVcaAudio, &sources[v], v);
        vca.SetAdrModulation(kPortVcaEnveloppe, &sources[kVoix + v], v);
        vca.SetAdrModulation(kPortVcaModulation, &sources[2 * kVoix + v], v);
        p.voie = v, p.etat = kEtatVoieSonne;
        vca.Parametrage(&p, kCodeVcaEtatVoie);
    }
    p.volume = 0.0f;
    vca.Parametrage(&p, kCodeVcaVolume);
    p.amountAM = 0.5f;
    vca.Parametrage(&p, kCodeVcaAmountAM);
    // Argument 0 leaves the saturator off, 1 turns it on.
    p.clip = state.range(0);
    vca.Parametrage(&p, kCodeVcaClip);
    for (auto _ : state)
    {
        vca.GestionVca();
        benchmark::ClobberMemory();
    }
    CompteParVoixEch(state, "par_voix_ech", kVoix * kBloc);
    vca.Fin();
}
BENCHMARK(BM_VcaBloc)->Arg(0)->Arg(1);

void BM_WaveShapeBloc(benchmark::State& state)
{
    CWaveShape ws;
    ws.Init(kRate);
    std::vector<float> x(kBloc);
    long n = 0;
    for (auto _ : state)
    {
        for (long i = 0; i < kBloc; ++i)
            x[i] = 3.0f * static_cast<float>(std::sin(0.03 * static_cast<double>(n++)));
        ws.Traitement(x.data(), kBloc, 0);
        benchmark::DoNotOptimize(x.data());
    }
    // Only one channel of 44 samples per iteration here.
    CompteParVoixEch(state, "par_voix_ech", kBloc);
    ws.Fin();
}
BENCHMARK(BM_WaveShapeBloc);
}  // namespace
