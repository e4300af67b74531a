#pragma once
// Helpers shared by the module benchmarks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BufferAudio.h"
#include "Voie.h"

// Reports under `nom` the time of one iteration divided by the voice-samples
// it renders, shown as seconds with an SI prefix (n = ns).
inline void CompteParVoixEch(benchmark::State& state, const char* nom, double voixEchParIteration)
{
    state.counters[nom] = benchmark::Counter(voixEchParIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                                      benchmark::Counter::kInvert);
}

// A source module's output block, amplitude * sin(pas * i), behind the guard
// the engine keeps (left at zero).
struct BlocSinus
{
    static constexpr long kGarde = 9;

    BlocSinus(float amplitude, double pas) : echantillons(kGarde + kNbrEchSynthese, 0.0f)
    {
        for (long i = 0; i < kNbrEchSynthese; ++i)
            echantillons[kGarde + i] = amplitude * static_cast<float>(std::sin(pas * static_cast<double>(i)));
        buffer.adrEch = echantillons.data() + kGarde;
        buffer.nbrEchGarde = kGarde;
        buffer.nbrEchSynthese = kNbrEchSynthese;
    }
    BlocSinus(const BlocSinus&) = delete;
    BlocSinus& operator=(const BlocSinus&) = delete;

    std::vector<float> echantillons;
    BufferAudio buffer;
};
