// The journal a renumbering killed half-way leaves in the data root: whatever
// it holds, the next tree finishes or undoes it without ever renaming
// anything outside the save folder or losing a file in it, and removes it.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "FuzzParts.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "Renumerotation.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kSave = "save";
constexpr const char* kAilleurs = "ailleurs";

// The contents of every file of the tree, wherever they stand in it.
std::vector<std::string> Contenus(const FolderSnapshot& snapshot)
{
    std::vector<std::string> contenus;
    for (const auto& [chemin, octets] : snapshot)
        if (octets != kFolderMark)
            contenus.push_back(octets);
    std::sort(contenus.begin(), contenus.end());
    return contenus;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    static TempDataRoot racine;
    static const PluginSpecific noms{"Korvane2", "ZELK"};
    std::filesystem::remove_all(racine.At(kSave));
    std::filesystem::remove_all(racine.At("quarantine"));
    PresetFolders dossiers(racine);
    // Banks "b" and "a" half-way through a swap: "a" at the bare number 0.
    dossiers.Bank(0, "b");
    dossiers.SubBank(0, 0, "S");
    dossiers.Preset(0, 0, 0, "p", "Osc1 0.5\n");
    dossiers.Bank(1, "a");
    dossiers.SubBank(1, 0, "S");
    dossiers.Preset(1, 0, 0, "q", "");
    std::filesystem::rename(racine.At("save/P1"), racine.At("save/0"));
    racine.WriteFile(std::string(kAilleurs) + "/P0/NomPreset", "outside");
    const FolderSnapshot dehors = TakeSnapshot(racine.At(kAilleurs));
    const std::vector<std::string> avant = Contenus(TakeSnapshot(racine.At(kSave)));
    racine.WriteFile(Renumerotation::kJournal, std::string(reinterpret_cast<const char*>(data), size));
    {
        PresetTree arbre(noms);
    }
    FuzzParts::Check(!racine.Exists(Renumerotation::kJournal), "the journal is removed");
    FuzzParts::Check(TakeSnapshot(racine.At(kAilleurs)) == dehors, "nothing outside the save folder moves");
    std::vector<std::string> apres = Contenus(TakeSnapshot(racine.At(kSave)));
    const std::vector<std::string> ecartes = Contenus(TakeSnapshot(racine.At("quarantine")));
    apres.insert(apres.end(), ecartes.begin(), ecartes.end());
    std::sort(apres.begin(), apres.end());
    // The scan may add what a repair adds (never here) but loses nothing: the
    // cache "kptt.dat" lives beside the save folder, not in it.
    FuzzParts::Check(std::includes(apres.begin(), apres.end(), avant.begin(), avant.end()),
                     "every file of the save folder is still there");
    return 0;
}
