// The tree cache "kptt.dat" and the scan that replaces it: whatever the
// cache holds, and whatever the name files of the folders hold, the tree
// builds without touching the folders, and the cache the tree writes when it
// goes reads back as the tree a scan of the folders builds.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FolderSnapshot.h"
#include "FuzzParts.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kCache = "kptt.dat";
constexpr const char* kSave = "save";
// The parts of an input: the cache, then the name files of bank 0, of its
// sub-bank 0 and of that sub-bank's preset 0.
constexpr std::size_t kNbrParties = 4;

struct Bibliotheque
{
    TempDataRoot racine;
    PresetFolders dossiers{racine};
    PluginSpecific noms{"Korvane2", "ZELK"};

    Bibliotheque()
    {
        dossiers.Bank(0, "Alpha");
        dossiers.SubBank(0, 0, "Basses");
        dossiers.Preset(0, 0, 0, "Un", "Osc1 0.5\n");
        dossiers.Preset(0, 0, 1, "Deux", "");
        dossiers.SubBank(0, 1, "Nappes");
        dossiers.Preset(0, 1, 0, "Trois", "");
        dossiers.Bank(1, "Beta FACTORY");
        dossiers.SubBank(1, 0, "Basses");
        dossiers.Preset(1, 0, 0, "Quatre", "");
    }
};

Bibliotheque& LaBibliotheque()
{
    static Bibliotheque bibliotheque;
    return bibliotheque;
}

// Every name of the tree, the "All" bank included, in order.
std::string Liste(const PresetTree& arbre)
{
    std::string liste;
    for (int b = 0; b < arbre.GetNbrFichiers(); ++b)
    {
        liste += "P " + arbre.lectureNomFichier(b) + (arbre.IsBankWritable(b) ? "\n" : " (factory)\n");
        for (int s = 0; s < arbre.GetNbrBanque(b); ++s)
        {
            liste += " B " + arbre.lectureNomBanque(b, s) + "\n";
            for (int p = 0; p < arbre.GetNbrInstrument(b, s); ++p)
                liste += "  I " + arbre.lectureNomInstrument(b, s, p) + "\n";
        }
    }
    return liste;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Bibliotheque& b = LaBibliotheque();
    const std::vector<std::string> parties = FuzzParts::Split(data, size, kNbrParties);
    b.racine.WriteFile(PresetFolders::BankPath(0) + "/NomPreset", parties[1]);
    b.racine.WriteFile(PresetFolders::SubBankPath(0, 0) + "/NomBanque", parties[2]);
    b.racine.WriteFile(PresetFolders::PresetPath(0, 0, 0) + "/NomInstrument", parties[3]);
    b.racine.WriteFile(kCache, parties[0]);
    const FolderSnapshot avant = TakeSnapshot(b.racine.At(kSave));
    {
        PresetTree arbre(b.noms);
        Liste(arbre);
    }
    FuzzParts::Check(TakeSnapshot(b.racine.At(kSave)) == avant, "reading the cache leaves the folders alone");
    std::string depuisCache;
    {
        PresetTree arbre(b.noms);
        depuisCache = Liste(arbre);
    }
    std::filesystem::remove(b.racine.At(kCache));
    PresetTree scan(b.noms);
    FuzzParts::Check(Liste(scan) == depuisCache, "the cache the tree writes reads back as the scan");
    return 0;
}
