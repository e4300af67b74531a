// Cost of the parameter road per setParameter call, engine calls excluded.
#include <benchmark/benchmark.h>

#include "KorvanerZelk.h"

namespace
{
class MoteurMuet : public MoteurKorvaner
{
public:
    void Init(ParamModZelk*) override {}
    void PanicReStart() override {}
    void Parametrage(ParamModZelk* record, long) override { benchmark::DoNotOptimize(record); }
    void ValideConnection(long, long) override {}
    void LibereConnectionEntree(long) override {}
    long RetourneConnectionEntree(long) override { return -1; }
    void GetFormantFilter(long, float* f, float* g, float* r) override { *f = *g = *r = 0.0f; }
};

// A whole program load: every index 0..798 once, as setProgram sends them.
void BM_RouteProgramme(benchmark::State& state)
{
    MoteurMuet moteur;
    CKorvaner k(moteur);
    k.KorvanerDefaut();
    for (auto _ : state)
        k.setProgram(0);
    state.counters["par_index"] =
        benchmark::Counter(799.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RouteProgramme);

// The heaviest single group: one filter-bank band re-sends 30 commands.
void BM_RouteBancFiltres(benchmark::State& state)
{
    MoteurMuet moteur;
    CKorvaner k(moteur);
    k.KorvanerDefaut();
    float x = 0.0f;
    for (auto _ : state)
    {
        k.setParameter(170, x);
        x = x < 1.0f ? x + 0.01f : 0.0f;
    }
}
BENCHMARK(BM_RouteBancFiltres);

// The pitch bend, the road's most frequent call from the audio thread.
void BM_RouteBend(benchmark::State& state)
{
    MoteurMuet moteur;
    CKorvaner k(moteur);
    k.KorvanerDefaut();
    float x = 0.0f;
    for (auto _ : state)
    {
        k.setParameter(243, x);
        x = x < 1.0f ? x + 0.001f : 0.0f;
    }
}
BENCHMARK(BM_RouteBend);
} // namespace

namespace
{
// A program load into the plug-in's own engine: the road and the engine's
// commands and cables together.
void BM_RouteProgrammeMoteur(benchmark::State& state)
{
    CKorvaner k;
    k.KorvanerDefaut();
    for (auto _ : state)
        k.setProgram(0);
    state.counters["par_index"] =
        benchmark::Counter(799.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RouteProgrammeMoteur);
} // namespace
