// Cost of the ring modulator per voice-sample, in each of its four paths.
// The counter par_voix_ech is the time per voice-sample, printed in seconds
// with an SI prefix (5.2ns).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchmarkSupport.h"
#include "CRingMod.h"
#include "TablesPartagees.h"

namespace
{
void BM_CRingMod(benchmark::State& state)
{
    const long nbrVoies = state.range(0);
    const bool multiplicateur = state.range(1) != 0;
    const bool surEchantillonnage = state.range(2) != 0;
    constexpr long kBloc = kNbrEchSynthese, kGarde = 9;

    // Two sources of guard plus block; the value-initialised vector leaves both guards at zero.
    std::vector<float> memoire(2 * (kGarde + kBloc));
    BufferAudio sources[2];
    for (long k = 0; k < 2; ++k)
    {
        float* p = memoire.data() + k * (kGarde + kBloc) + kGarde;
        for (long i = 0; i < kBloc; ++i)
            p[i] = 0.5f * static_cast<float>(std::sin(0.07 * static_cast<double>(i * (k + 2))));
        sources[k].adrEch = p;
        sources[k].nbrEchGarde = kGarde;
        sources[k].nbrEchSynthese = kBloc;
    }
    // The table is declared before the modulator, so it outlives the pointer held in tableSinus.
    const auto sinus = TablesPartagees::ConstruitSinus();

    auto ring = std::make_unique<CRingMod>();
    ParamRingMod param;
    param.nbrEchSynthese = kBloc;
    param.nbrEchGarde = kGarde;
    param.nbrVoies = nbrVoies;
    param.tableSinus = sinus.data();
    param.nbrPointsSinus = TablesPartagees::kTailleSinus;
    ring->Init(&param, CRingMod::kCodeNbrVoies, 44100.0f);
    param.frequence = 330.0f;
    param.valeur = 0.8f;
    // The third argument picks mode 1, the oversampled path.
    param.mode = surEchantillonnage ? 1 : 0;
    ring->Parametrage(&param, CRingMod::kCodeReglages);
    for (long v = 0; v < nbrVoies; ++v)
    {
        param.voie = v;
        // For kCodeEtatVoie the voice state travels in the mode field.
        param.mode = kEtatVoieSonne;
        ring->Parametrage(&param, CRingMod::kCodeEtatVoie);
        ring->SetAdrBufferInput(CRingMod::kEntreeAudio, &sources[0], v);
        // Without the multiplier input only the audio source is wired, which selects the other
        // path.
        if (multiplicateur)
            ring->SetAdrBufferInput(CRingMod::kEntreeMultiplicateur, &sources[1], v);
        ring->GetAdrOutput(CRingMod::kSortie, v);
    }
    for (auto _ : state)
    {
        ring->GestionRingMod();
        benchmark::ClobberMemory();
    }
    // The count is per voice-sample: 8 voices × kBloc per iteration.
    CompteParVoixEch(state, "par_voix_ech", static_cast<double>(nbrVoies * kBloc));
    ring->Fin();
}
}  // namespace

// All four combinations of the multiplier and oversampling switches, each at 8 voices.
BENCHMARK(BM_CRingMod)
    ->ArgNames({"voix", "mult", "2x"})
    ->Args({8, 0, 0})
    ->Args({8, 0, 1})
    ->Args({8, 1, 0})
    ->Args({8, 1, 1});
