// One LFO block with every output taken and every voice sounding.
#include <benchmark/benchmark.h>

#include "BenchmarkSupport.h"
#include "CLfo.h"

static void BM_CLfoBloc(benchmark::State& state)
{
    const long voies = state.range(0);
    ParamLfo param;
    param.nbrVoies = voies;
    param.nbrEchSynthese = 44;
    param.nbrEchGarde = 9;
    CLfo lfo;
    // The voice count must be set before Init with kCodeNbrVoies; rate, width and fade follow
    // through Parametrage.
    lfo.Init(&param, CLfo::kCodeNbrVoies, 44100);
    param.rate = 3.0f;
    param.width = 0.3f;
    param.fade = 20.0f;
    lfo.Parametrage(&param, CLfo::kCodeReglages);
    // Outputs are requested for all kNbrVoiesMax voices, but only the first `voies` are set
    // sounding.
    for (long port : {CLfo::kPortSinus, CLfo::kPortCarre, CLfo::kPortScie, CLfo::kPortTriangle, CLfo::kPortSample,
                      CLfo::kPortTrigg})
        for (long v = 0; v < kNbrVoiesMax; ++v)
            lfo.GetAdrOutput(port, v);
    for (long v = 0; v < voies; ++v)
    {
        param.voie = v;
        param.etat = kEtatVoieSonne;
        lfo.Parametrage(&param, CLfo::kCodeEtatVoie);
    }
    for (auto _ : state)
    {
        lfo.GestionLfo();
        benchmark::ClobberMemory();
    }
    // The divisor follows the argument: 3 voices give 132 voice-samples per block, 32 give 1408.
    CompteParVoixEch(state, "par_voix_ech", static_cast<double>(voies * 44));
    lfo.Fin();
}
BENCHMARK(BM_CLfoBloc)->Arg(3)->Arg(32);
