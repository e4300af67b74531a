// Reading a preset file whose header line never ends, as a damaged or hostile
// "Parametres" would: the file layer gives up at its line bound, so the time
// stays that of 64 KB whatever the line's length (the audio waits for a load
// this long at most).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CJuceFileIO.h"
#include "PluginSpecific.h"

namespace
{
constexpr std::size_t kMegaOctet = 1 << 20;

void BM_LigneSansFin(benchmark::State& state)
{
    const std::filesystem::path chemin =
        std::filesystem::temp_directory_path() / ("korvane-ligne-" + std::to_string(::getpid()));
    {
        std::ofstream fichier(chemin, std::ios::binary);
        fichier << "Nom ";
        const std::string bloc(kMegaOctet, 'x');
        for (int64_t m = 0; m < state.range(0); ++m)
            fichier << bloc;
        fichier << "\n";
    }
    const PluginSpecific noms("Korvane2", "ZELK");
    for (auto _ : state)
    {
        CJuceFileIO io(&noms);
        io.OpenAbsolute(chemin.c_str(), "r");
        char mot[32];
        io.ScanString(mot, sizeof mot);
        benchmark::DoNotOptimize(io.Gets(0, mot));
        io.Close();
    }
    std::filesystem::remove(chemin);
    state.counters["MB"] = double(state.range(0));
}
BENCHMARK(BM_LigneSansFin)->Arg(1)->Arg(64)->Unit(benchmark::kMicrosecond);
} // namespace
