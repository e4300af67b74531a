// The plug-in as a host runs it: loaded from its shared object, driven
// through the AEffect record in host buffers of 256 samples.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "HoteVst.h"
#include "MemoireResidente.h"

namespace
{
constexpr long kTampon = 256;
constexpr float kFrequence = 44100.0f;
constexpr int kIndexVoies = 798;
constexpr int kIndexModeJeu = 381; // 1.0: polyphonic
// The output buses' effect and delay switches (1.0: off).
constexpr int kIndexEffetsBus[] = {346, 347, 350, 351};
constexpr float kEffetHorsBus = 1.0f;

// The voice-count selector: 1..12 voices, then 16, then 32.
float ValeurVoies(int voies)
{
    const int n = voies >= 32 ? 13 : voies >= 16 ? 12 : voies - 1;
    return static_cast<float>(n) / 13.0f;
}

// The plug-in's library in a data root of the process's own, made once
// (the first instance installs the factory bank there), and pointed at for
// the time of one benchmark: other benchmarks keep theirs.
class RacineGreffon
{
public:
    RacineGreffon()
    {
        static const std::string racine = [] {
            std::string motif = (std::filesystem::temp_directory_path() / "korvane-greffon-XXXXXX").string();
            if (::mkdtemp(motif.data()) == nullptr)
                std::abort();
            return motif;
        }();
        if (const char* avant = std::getenv(kVariable))
            avant_ = avant;
        ::setenv(kVariable, racine.c_str(), 1);
    }
    ~RacineGreffon()
    {
        if (avant_.empty())
            ::unsetenv(kVariable);
        else
            ::setenv(kVariable, avant_.c_str(), 1);
    }
    RacineGreffon(const RacineGreffon&) = delete;
    RacineGreffon& operator=(const RacineGreffon&) = delete;

private:
    static constexpr const char* kVariable = "KORVANE2_DATA_ROOT";
    std::string avant_;
};

// Real-time factor: seconds of audio rendered per second of processing, with
// the first preset a new instance holds (the first factory preset).
void BM_GreffonPremierPreset(benchmark::State& state)
{
    const RacineGreffon racine;
    const int voies = static_cast<int>(state.range(0));
    HoteVst h;
    if (!h.Charge(KORVANE2_SO))
    {
        state.SkipWithError(h.Erreur().c_str());
        return;
    }
    h.Demarre(kFrequence, static_cast<int>(kTampon));
    AEffect* e = h.Effet();
    e->setParameter(e, kIndexVoies, ValeurVoies(voies));
    e->setParameter(e, kIndexModeJeu, 1.0f);
    std::vector<HoteVst::Evenement> notes;
    for (int v = 0; v < voies; ++v)
        notes.push_back({0, {0x90, static_cast<unsigned char>(36 + 2 * v), 100}});
    std::vector<float> g, d;
    h.Rend(notes, g, d, kTampon * 8, kTampon); // notes on, the voices settle
    std::vector<float> gauche(kTampon), droite(kTampon);
    float* sorties[2] = {gauche.data(), droite.data()};
    long echantillons = 0;
    for (auto _ : state)
    {
        e->processReplacing(e, nullptr, sorties, static_cast<int>(kTampon));
        benchmark::DoNotOptimize(gauche.data());
        echantillons += kTampon;
    }
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(echantillons) / kFrequence,
                                                      benchmark::Counter::kIsRate);
}


// A new instance in a library already loaded: the engine's tables, the
// first preset, the loader thread; and its closing.
void BM_GreffonInstanciation(benchmark::State& state)
{
    const RacineGreffon racine;
    for (auto _ : state)
    {
        HoteVst h;
        if (!h.Charge(KORVANE2_SO))
        {
            state.SkipWithError(h.Erreur().c_str());
            return;
        }
        benchmark::DoNotOptimize(h.Effet());
    }
}

// What a host opening a session pays per instance once the library is in
// use: ten instances beside a first one, each made, started (resume) and
// given one block to render, as a host does before it plays. Time and
// resident memory are counted per instance; what the previous round freed is
// given back to the system first, so that memory reused from it does not
// hide what an instance costs. With `sansEffets`, each instance is restored,
// once started, from a chunk whose program has every output bus effect off,
// as a session's instances are.
void MesureSession(benchmark::State& state, const char* greffon, bool sansEffets = false)
{
    constexpr int kInstances = 10;
    constexpr double kMo = 1024.0 * 1024.0;
    const RacineGreffon racine;
    HoteVst premiere;
    if (!premiere.Charge(greffon))
    {
        state.SkipWithError(premiere.Erreur().c_str());
        return;
    }
    premiere.Demarre(kFrequence, static_cast<int>(kTampon));
    std::vector<uint8_t> chunk;
    if (sansEffets)
    {
        for (int index : kIndexEffetsBus)
            premiere.Effet()->setParameter(premiere.Effet(), index, kEffetHorsBus);
        chunk = premiere.Chunk();
    }
    std::vector<float> gauche(kTampon), droite(kTampon);
    float* sorties[2] = {gauche.data(), droite.data()};
    double octets = 0.0;
    long tours = 0;
    for (auto _ : state)
    {
        ::malloc_trim(0);
        std::vector<std::unique_ptr<HoteVst>> session;
        const double avant = MemoireResidente();
        const auto debut = std::chrono::steady_clock::now();
        for (int i = 0; i < kInstances; ++i)
        {
            session.push_back(std::make_unique<HoteVst>());
            if (!session.back()->Charge(greffon))
            {
                state.SkipWithError(session.back()->Erreur().c_str());
                return;
            }
            session.back()->Demarre(kFrequence, static_cast<int>(kTampon));
            if (sansEffets)
                session.back()->RestaureChunk(chunk);
            AEffect* e = session.back()->Effet();
            e->processReplacing(e, nullptr, sorties, static_cast<int>(kTampon));
        }
        const std::chrono::duration<double> duree = std::chrono::steady_clock::now() - debut;
        octets += MemoireResidente() - avant;
        ++tours;
        state.SetIterationTime(duree.count() / kInstances);
    }
    state.counters["Mo_par_instance"] = octets / static_cast<double>(tours * kInstances) / kMo;
}
// Argument 0: each instance keeps its first preset (both delays and the
// chorus on); 1: each is restored with every bus effect off.
void BM_GreffonInstancesSession(benchmark::State& state)
{
    MesureSession(state, KORVANE2_SO, state.range(0) != 0);
}

// The same for a peer synthesizer's shared object, named by KORVANE_PAIR_VST,
// so that both are measured in one run on one machine's load.
void BM_PairInstancesSession(benchmark::State& state)
{
    const char* pair = std::getenv("KORVANE_PAIR_VST");
    if (pair == nullptr)
    {
        state.SkipWithError("KORVANE_PAIR_VST names no peer plug-in");
        return;
    }
    MesureSession(state, pair);
}
} // namespace

BENCHMARK(BM_GreffonInstancesSession)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PairInstancesSession)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GreffonPremierPreset)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GreffonInstanciation)->Unit(benchmark::kMillisecond)->Iterations(5);
