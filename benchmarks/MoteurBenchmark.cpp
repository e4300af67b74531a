// One engine block of the demonstration patch (three oscillators into the
// mixer, a ladder filter swept by an envelope and an LFO, both amplifiers,
// chorus, delay and a filter-bank band on the buses) and of a two-oscillator
// patch, with 1, 8, 16 and 32 voices sounding.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "PatchDemonstration.h"
#include "PatchDeuxOscillateurs.h"
#include "PiloteMoteur.h"

// Times one engine block of a patch with `voies` held notes on distinct keys;
// the envelopes sustain, so every voice sounds.
template <class Patch>
static void MesureBlocs(benchmark::State& state, Patch patch)
{
    const long voies = state.range(0);
    PiloteMoteur pilote;
    pilote.Init(44100.0f);
    patch(pilote, voies);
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

static void BM_MoteurBloc(benchmark::State& state) { MesureBlocs(state, PatchDemonstration); }
BENCHMARK(BM_MoteurBloc)->Arg(1)->Arg(8)->Arg(16)->Arg(32);

// The classic voice: two oscillators, the ladder low-pass swept by an
// envelope, one amplifier, no bus effects.
static void BM_DeuxOscillateurs(benchmark::State& state) { MesureBlocs(state, PatchDeuxOscillateurs); }
BENCHMARK(BM_DeuxOscillateurs)->Arg(1)->Arg(8)->Arg(16)->Arg(32);

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// The silent tail of the demonstration patch, no voice sounding: a chord
// released 0.5 s in, timing from the second given by the first argument (at
// 4 s its echoes are still dying away; at 40 s they are far below hearing).
// A second argument of 1 turns the processor's flush-to-zero and
// denormals-are-zero modes on for the timed loop only, to show what
// subnormal arithmetic would cost there; the engine never relies on them.
static void BM_MoteurTraineSilencieuse(benchmark::State& state)
{
    const bool modesProcesseur = state.range(1) != 0;
    PiloteMoteur pilote;
    pilote.Init(44100.0f);
    PatchDemonstration(pilote, 8);
    for (long touche : {48L, 55L, 63L, 67L})
        pilote.Note(0, touche, 100, 22050);
    const long prelude = state.range(0) * 44100;
    std::vector<float> gauche(prelude), droite(prelude);
    pilote.Rend(gauche.data(), droite.data(), prelude, 256);
    CModZelk& moteur = pilote.Moteur();

#if defined(__SSE__)
    const unsigned int mxcsr = _mm_getcsr();
    if (modesProcesseur)
        _mm_setcsr(mxcsr | 0x8040u);
#else
    if (modesProcesseur)
        state.SkipWithError("no flush-to-zero mode on this processor");
#endif
    for (auto _ : state)
    {
        moteur.Synthese(gauche.data(), droite.data());
        benchmark::ClobberMemory();
    }
#if defined(__SSE__)
    _mm_setcsr(mxcsr);
#endif
    state.counters["par_ech"] = benchmark::Counter(static_cast<double>(moteur.nbrEchSynthese),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
// A fixed count, the same stretch of tail in every run: 20000 blocks, 20 s.
BENCHMARK(BM_MoteurTraineSilencieuse)->ArgsProduct({{4, 40}, {0, 1}})->Iterations(20000);

// A new engine, as each instance makes one: Init with everything it
// allocates and prepares, timed, then Fin. What the previous round freed is
// given back to the system first, so that Init meets fresh memory as a new
// instance does.
static void BM_MoteurInit(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        ::malloc_trim(0);
        auto moteur = std::make_unique<CModZelk>();
        ParamModZelk record;
        state.ResumeTiming();
        if (moteur->Init(&record) != 0)
            state.SkipWithError("Init failed");
        state.PauseTiming();
        moteur->Fin();
        moteur.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MoteurInit)->Unit(benchmark::kMillisecond)->Iterations(20);
