// Cost of the frequency shifter per voice and sample, all three outputs
// taken: fixed shift (arg 0), block-rate modulation in range 1 (arg 1), and
// audio-rate modulation in range 1, where the shift and its power of 1024 are
// recomputed every sample (arg 2).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

    std::vector<float> ech(9 + kNbrEchSynthese);
    for (long i = 0; i < kNbrEchSynthese; ++i)
        ech[9 + i] = 0.5f * static_cast<float>(std::sin(0.1 * static_cast<double>(i)));
    BufferAudio entree;
    entree.adrEch = ech.data() + 9;
    entree.nbrEchGarde = 9;
    entree.nbrEchSynthese = kNbrEchSynthese;
    std::vector<float> echMod(9 + kNbrEchSynthese);
    for (long i = 0; i < kNbrEchSynthese; ++i)
        echMod[9 + i] = 0.1f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
    BufferAudio mod = entree;
    mod.adrEch = echMod.data() + 9;
    mod.lente = mode == 1 ? 1 : 0;

    for (long v = 0; v < kVoix; ++v)
    {
        s.SetAdrBufferInput(CBodshift::kPortAudio, &entree, v);
        if (mode != 0)
            s.SetAdrBufferInput(CBodshift::kPortMod1, &mod, v);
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
    state.counters["ns_par_voix_ech"] = benchmark::Counter(
        static_cast<double>(kVoix * kNbrEchSynthese), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    s.Fin();
}
}  // namespace

BENCHMARK(BM_BodshiftBloc)->Arg(0)->Arg(1)->Arg(2);
