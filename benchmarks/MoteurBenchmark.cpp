// One engine block of the demonstration patch (three oscillators into the
// mixer, a ladder filter swept by an envelope and an LFO, both amplifiers,
// chorus, delay and a filter-bank band on the buses) with 1, 8 and 32 voices
// sounding.
#include <benchmark/benchmark.h>

#include <vector>

#include "PatchDemonstration.h"
#include "PiloteMoteur.h"

static void BM_MoteurBloc(benchmark::State& state)
{
    const long voies = state.range(0);
    PiloteMoteur pilote;
    pilote.Init(44100.0f);
    PatchDemonstration(pilote, voies);
    // Held notes on distinct keys; the envelopes sustain, so every voice sounds.
    for (long v = 0; v < voies; ++v)
        pilote.Evenement(0, 36 + v, 100);
    std::vector<float> gauche(4410), droite(4410);
    pilote.Rend(gauche.data(), droite.data(), 4410, 441);
    CModZelk& moteur = pilote.Moteur();
    for (long v = 0; v < voies; ++v)
        if (moteur.etatVoie[v] != kEtatVoieSonne)
            state.SkipWithError("a voice is not sounding");

    for (auto _ : state)
    {
        moteur.Synthese(gauche.data(), droite.data());
        benchmark::ClobberMemory();
    }
    const double echantillons = static_cast<double>(moteur.nbrEchSynthese);
    state.counters["par_voix_ech"] = benchmark::Counter(echantillons * static_cast<double>(voies),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
    // Seconds of audio rendered per second of processor time.
    state.counters["temps_reel"] =
        benchmark::Counter(echantillons / 44100.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MoteurBloc)->Arg(1)->Arg(8)->Arg(32);
