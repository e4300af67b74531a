// Building the preset tree for a large library: 100 banks of 10 sub-banks of
// 10 presets (10,000 presets), from the folders and from the tree cache.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "CCPFileIO.h"
#include "PresetTree.h"

namespace
{
constexpr int kBanks = 100;
constexpr int kSubBanks = 10;
constexpr int kPresets = 10;

void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement.
    std::ofstream(path, std::ios::binary) << text;
}

// The library's folder, removed when the process ends.
struct TemporaryRoot
{
    // A function-local static is destroyed at process exit. An empty path means the folder was
    // never created, so nothing is removed.
    ~TemporaryRoot()
    {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    std::string path;
};

// A data root of its own for the process, filled once.
const PluginSpecific& LargeLibrary()
{
    static TemporaryRoot root;
    // The lambda runs once, on the first call. Later calls return the same names without
    // rebuilding the library.
    static const PluginSpecific names = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvane-bench-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place. If it fails, the process aborts rather
        // than running on a missing library.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        root.path = pattern;
        ::setenv("KORVANE2_DATA_ROOT", pattern.c_str(), 1);
        const std::filesystem::path save = std::filesystem::path(pattern) / "save";
        for (int b = 0; b < kBanks; ++b)
        {
            const auto bank = save / ("P" + std::to_string(b));
            WriteFile(bank / "NomPreset", "Bank" + std::to_string(b));
            for (int s = 0; s < kSubBanks; ++s)
            {
                const auto subBank = bank / ("B" + std::to_string(s));
                WriteFile(subBank / "NomBanque", "Sub" + std::to_string(s));
                for (int p = 0; p < kPresets; ++p)
                {
                    const auto preset = subBank / ("I" + std::to_string(p));
                    WriteFile(preset / "NomInstrument", "Preset" + std::to_string(p));
                    // Each preset gets an empty Parametres file next to its name file.
                    WriteFile(preset / "Parametres", "");
                }
            }
        }
        return PluginSpecific("Korvane2", "ZELK");
    }();
    return names;
}

void BM_PresetTreeFromFolders(benchmark::State& state)
{
    PresetTree tree(LargeLibrary());
    for (auto _ : state)
    {
        // Clearing the banks first makes each iteration build the whole tree from empty.
        tree.CleanBanks();
        tree.BuildTreeFile(true);
        tree.RefreshBankAll();
        benchmark::DoNotOptimize(tree.GetNbBank());
    }
    state.counters["presets"] = double(kBanks * kSubBanks * kPresets);
}
// A fixed count of 3, because each pass walks all 10,000 preset folders.
BENCHMARK(BM_PresetTreeFromFolders)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PresetTreeFromCache(benchmark::State& state)
{
    PresetTree tree(LargeLibrary()); // its scan wrote the cache
    for (auto _ : state)
    {
        tree.CleanBanks();
        // The file object comes from GetFileIO on the heap. The unique_ptr frees it at the end of
        // each iteration.
        std::unique_ptr<CCPFileIO> file(CCPFileIO::GetFileIO(&tree.Specific()));
        file->Open(tree.Specific().treeFileName.c_str(), "rb");
        tree.BuildTreeCache(file.get());
        file->Close();
        tree.RefreshBankAll();
        benchmark::DoNotOptimize(tree.GetNbBank());
    }
}
BENCHMARK(BM_PresetTreeFromCache)->Unit(benchmark::kMillisecond);
} // namespace
