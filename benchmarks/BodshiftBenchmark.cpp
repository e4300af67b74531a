// Cost of the frequency shifter per voice and sample, all three outputs
// taken: fixed shift (arg 0), block-rate modulation in range 1 (arg 1), and
// audio-rate modulation in range 1, where the shift and its power of 1024 are
// recomputed every sample (arg 2).
#include <benchmark/benchmark.h>

#include "BenchmarkSupport.h"
#include "CBodshift.h"
#include "TablesPartagees.h"

namespace
{
constexpr long kVoix = 8;

void BM_BodshiftBloc(benchmark::State& state)
{
    const long mode = state.range(0);
    TablesPartagees tables;
    tables.Construit();
    ParamBodshift p;
    p.nbrVoies = kVoix;
    p.nbrEchSynthese = kNbrEchSynthese;
    p.nbrEchGarde = 9;
    p.sinus = tables.Sinus();
    CBodshift s;
    s.Init(&p, CBodshift::kCodeNbrVoies, 44100.0f);

    BlocSinus entree(0.5f, 0.1);
    BlocSinus mod(0.1f, 0.01);
    mod.buffer.lente = mode == 1 ? 1 : 0;

    for (long v = 0; v < kVoix; ++v)
    {
        s.SetAdrBufferInput(CBodshift::kPortAudio, &entree.buffer, v);
        if (mode != 0)
            s.SetAdrBufferInput(CBodshift::kPortMod1, &mod.buffer, v);
        for (long port = CBodshift::kPortA; port <= CBodshift::kPortM; ++port)
            s.GetAdrOutput(port, v);
        p.voie = v;
        p.etatVoie = kEtatVoieSonne;
        s.Parametrage(&p, CBodshift::kCodeEtatVoie);
    }
    p.frequence = 200.0f;
    p.gamme = 1;
    p.mixage = 0.5f;
    s.Parametrage(&p, CBodshift::kCodeReglage);
    for (int i = 0; i < 2000; ++i)
        s.GestionBodshift();

    for (auto _ : state)
    {
        s.GestionBodshift();
        benchmark::ClobberMemory();
    }
    CompteParVoixEch(state, "ns_par_voix_ech", static_cast<double>(kVoix * kNbrEchSynthese));
    s.Fin();
}
}  // namespace

BENCHMARK(BM_BodshiftBloc)->Arg(0)->Arg(1)->Arg(2);
