// Cost of one multimode filter block, reported per voice-sample.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "BenchmarkSupport.h"
#include "CFiltrage.h"
#include "TablesPartagees.h"

namespace
{
constexpr long kVoies = 16;
constexpr long kBloc = 44;
constexpr long kGarde = 9;

void Filtrage(benchmark::State& state, long type, float resonance)
{
    TablesPartagees tables;
    tables.Construit();
    ParamFiltrage record;
    record.nbrVoies = kVoies;
    record.nbrEchSynthese = kBloc;
    record.nbrEchGarde = kGarde;
    record.tablePuissance512 = tables.Puissance512();
    record.tablePuissance8 = tables.Puissance8();
    record.tablePuissance10 = tables.Puissance10();
    record.tableTangente = tables.Tangente();
    record.tableSinus = tables.Sinus();

    CFiltrage filtre;
    // Init takes the literal code 2, with the voice count and block layout already in the record.
    filtre.Init(&record, 2, 44100);

    // A block of noise as the input of every voice.
    std::vector<float> memoire(kGarde + kBloc);
    uint32_t x = 12345u;
    for (float& e : memoire)
    {
        // A 32-bit linear congruential step that wraps mod 2^32; x >> 8 keeps 24 bits, /8388608
        // maps them to [0, 2), and after −1 and × 0.5 the sample is in [−0.5, 0.5).
        x = x * 1664525u + 1013904223u;
        e = 0.5f * (static_cast<float>(x >> 8) / 8388608.0f - 1.0f);
    }
    BufferAudio entree;
    entree.adrEch = memoire.data() + kGarde;
    entree.nbrEchGarde = kGarde;
    entree.nbrEchSynthese = kBloc;

    // After the loop this holds the last voice's output, the one read in the timed loop.
    BufferAudio* sortie = nullptr;
    for (long v = 0; v < kVoies; ++v)
    {
        sortie = filtre.GetAdrOutput(v);
        filtre.SetAdrBufferInput(&entree, v);
        record.voie = v;
        record.type = type;
        // Cut-off frequencies spread from 500 for voice 0 to 2750 for voice 15.
        record.frequence = 500.0f + 150.0f * static_cast<float>(v);
        record.resonance = resonance;
        record.gain = 6.0f;
        record.largeurBande = 0.5f;
        // Settings are sent before the voice is set sounding.
        filtre.Parametrage(&record, CFiltrage::kCmdReglageVoie);
        record.etat = kEtatVoieSonne;
        filtre.Parametrage(&record, CFiltrage::kCmdEtatVoie);
    }
    // 100 warm-up blocks run before timing begins.
    for (int i = 0; i < 100; ++i)
        filtre.Filtrage();

    for (auto _ : state)
    {
        filtre.Filtrage();
        benchmark::DoNotOptimize(sortie->adrEch[0]);
    }
    // Items and the per-voice counter both count 16 × 44 = 704 voice-samples per iteration.
    state.SetItemsProcessed(state.iterations() * kVoies * kBloc);
    CompteParVoixEch(state, "ns_par_voie_ech", static_cast<double>(kVoies * kBloc));
    filtre.Fin();
}
}  // namespace

// Each capture passes a filter type and resonance; the band-pass case uses resonance 0.
BENCHMARK_CAPTURE(Filtrage, BiquadPasseBas, CFiltrage::kTypePasseBas, 5.0f);
BENCHMARK_CAPTURE(Filtrage, ZelkPasseBas, CFiltrage::kTypeZelkBas, 15.0f);
BENCHMARK_CAPTURE(Filtrage, ZelkPasseBande, CFiltrage::kTypeZelkBande, 0.0f);
