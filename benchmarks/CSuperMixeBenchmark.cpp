// Cost of the mixer bank per voice-sample, with all 16 channels running.
// The counter par_voix_ech is the time per voice-sample, printed in seconds
// with an SI prefix (5.2ns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "CSuperMixe.h"

namespace
{
// The second benchmark argument selects one of these loads.
enum Charge
{
    kGainSeul = 0,         // level only, no modulation
    kModulationAudio = 1,  // audio-rate modulation on every channel (both laws)
    kSaturation = 2,       // level only, every channel saturated
};

void BM_CSuperMixe(benchmark::State& state)
{
    const long nbrVoies = state.range(0);
    const auto charge = static_cast<Charge>(state.range(1));
    constexpr long kBloc = kNbrEchSynthese, kGarde = 9;

    // Twice the voice count in buffers: the first half feeds the audio inputs, the second half the
    // modulation inputs.
    std::vector<float> memoire(2 * nbrVoies * (kGarde + kBloc));
    std::vector<BufferAudio> sources(2 * nbrVoies);
    for (long k = 0; k < 2 * nbrVoies; ++k)
    {
        float* p = memoire.data() + k * (kGarde + kBloc) + kGarde;
        for (long i = 0; i < kBloc; ++i)
            p[i] = 0.5f * static_cast<float>(std::sin(0.05 * static_cast<double>(i * (k + 1))));
        sources[k].adrEch = p;
        sources[k].nbrEchGarde = kGarde;
        sources[k].nbrEchSynthese = kBloc;
    }

    auto mixe = std::make_unique<CSuperMixe>();
    ParamSuperMixe param;
    param.nbrVoies = nbrVoies;
    param.nbrEchSynthese = kBloc;
    param.nbrEchGarde = kGarde;
    mixe->Init(&param, CSuperMixe::kCodeNbrVoies, 44100);
    // Voices are set sounding before any mix is configured.
    for (long v = 0; v < nbrVoies; ++v)
    {
        param.voie = v;
        param.etat = kEtatVoieSonne;
        mixe->Parametrage(&param, CSuperMixe::kCodeEtatVoie);
    }
    for (long m = 0; m < CSuperMixe::kNbrMixes; ++m)
    {
        param.numMixe = m;
        // valeur first carries the level, −3, then is reused for the modulation amount, 0.1, sent
        // under kCodeModulation.
        param.valeur = -3.0f;
        param.inverse = 0;
        param.clip = charge == kSaturation ? 1 : 0;
        mixe->Parametrage(&param, CSuperMixe::kCodeNiveau);
        param.valeur = 0.1f;
        mixe->Parametrage(&param, CSuperMixe::kCodeModulation);
        for (long v = 0; v < nbrVoies; ++v)
        {
            // Every mix reads the same per-voice audio sources.
            mixe->SetAdrBufferInput(m, &sources[v], v);
            if (charge == kModulationAudio)
                mixe->SetAdrBufferModulation(m, &sources[nbrVoies + v], v);
            mixe->GetAdrOutput(m, v);
        }
    }
    for (auto _ : state)
    {
        mixe->GestionSuperMixe();
        benchmark::ClobberMemory();
    }
    // The divisor is not multiplied by the mix count, so the figure covers all mixes of one
    // voice-sample.
    CompteParVoixEch(state, "par_voix_ech", static_cast<double>(nbrVoies * kBloc));
    mixe->Fin();
}
}  // namespace

// Three loads at 8 voices, and the level-only load again at 32 voices.
BENCHMARK(BM_CSuperMixe)
    ->ArgNames({"voix", "charge"})
    ->Args({8, kGainSeul})
    ->Args({8, kModulationAudio})
    ->Args({8, kSaturation})
    ->Args({32, kGainSeul});
