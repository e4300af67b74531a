// The ".kpt" bank file: an import into a library that already holds a bank
// either fails and leaves the library as it was, or makes a bank folder at
// the first free number that a scan lists as imported, beside the bank
// already there and without touching it, that exports, and whose export
// imports and exports again to the same bytes.
#include <cstdint>
#include <filesystem>
#include <string>

#include "CBank.h"
#include "CJuceFileIO.h"
#include "FolderSnapshot.h"
#include "FuzzParts.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kEntree = "in.kpt";
constexpr const char* kSave = "save";
// The bank the library holds before each import; the import comes after it.
constexpr int kBankExistante = 0;
constexpr int kBankImportee = 1;
constexpr int kNbrBanks = 2;

struct Bibliotheque
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};

    Bibliotheque() { noms.exportExt = ".kpt"; }

    // Everything of the last input goes: the library starts again with one
    // bank of two sub-banks.
    void Remplit() const
    {
        for (const auto& entree : std::filesystem::directory_iterator(racine.Path()))
            std::filesystem::remove_all(entree.path());
        racine.MakeFolder(kSave);
        const PresetFolders dossiers(racine);
        dossiers.Bank(kBankExistante, "Existante");
        dossiers.SubBank(kBankExistante, 0, "Basses");
        dossiers.Preset(kBankExistante, 0, 0, "Une", "Osc1 0.25\n");
        dossiers.SubBank(kBankExistante, 1, "Nappes");
        dossiers.Preset(kBankExistante, 1, 0, "Deux", "");
    }

    int Importe(const std::string& fichier, CBank& banque) const
    {
        CJuceFileIO io(&noms);
        if (io.Open(fichier.c_str(), "rb") != CCPFileIO::kOk)
            FuzzParts::Fail("the bank file opens");
        const int statut = banque.ImportBank(kSave, &io, CBank::ImportReport::Log);
        io.Close();
        return statut;
    }

    std::string Exporte(int numero, const std::string& fichier) const
    {
        CJuceFileIO io(&noms);
        FuzzParts::Check(io.Open(fichier.c_str(), "wb") == CCPFileIO::kOk, "the export file opens");
        CBank exporteur(&noms);
        FuzzParts::Check(exporteur.ExportBank(&io, CBank::kExportBank, kSave, numero, 0, 0) == CBank::kOk,
                         "an imported bank exports");
        FuzzParts::Check(io.Close() == CCPFileIO::kOk, "the export is written");
        return racine.ReadFile(fichier);
    }
};

Bibliotheque& LaBibliotheque()
{
    static Bibliotheque bibliotheque;
    return bibliotheque;
}

// The scan of the folders lists the bank as the import built it.
void VerifieScan(const Bibliotheque& b, const CBank& importee)
{
    std::filesystem::remove(b.racine.At("kptt.dat"));
    PresetTree arbre(b.noms);
    FuzzParts::Check(arbre.GetNbBank() == kNbrBanks, "the scan finds the imported bank beside the other");
    FuzzParts::Check(arbre.GetNbrBanque(kBankImportee) == importee.GetNbSubBank(), "the scan finds every sub-bank");
    for (int s = 0; s < importee.GetNbSubBank(); ++s)
        FuzzParts::Check(arbre.GetNbrInstrument(kBankImportee, s) == importee.GetSubBankAt(s)->GetNbPresets(),
                         "the scan finds every preset");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Bibliotheque& b = LaBibliotheque();
    b.Remplit();
    const FolderSnapshot avant = TakeSnapshot(b.racine.At(kSave));
    const FolderSnapshot existante = TakeSnapshot(b.racine.At(PresetFolders::BankPath(kBankExistante)));
    b.racine.WriteFile(kEntree, std::string(reinterpret_cast<const char*>(data), size));
    CBank importee(&b.noms);
    if (b.Importe(kEntree, importee) != CBank::kOk)
    {
        FuzzParts::Check(TakeSnapshot(b.racine.At(kSave)) == avant, "a failed import leaves the library as it was");
        return 0;
    }
    FuzzParts::Check(importee.ImportedBankNumber() == kBankImportee, "the import takes the first free number");
    VerifieScan(b, importee);
    FuzzParts::Check(TakeSnapshot(b.racine.At(PresetFolders::BankPath(kBankExistante))) == existante,
                     "the bank already there is left as it was");
    const std::string premiere = b.Exporte(kBankImportee, "out0.kpt");
    CBank reimportee(&b.noms);
    FuzzParts::Check(b.Importe("out0.kpt", reimportee) == CBank::kOk, "an export imports");
    const int numero = reimportee.ImportedBankNumber();
    FuzzParts::Check(numero > kBankImportee, "the second import takes a new number");
    FuzzParts::Check(b.Exporte(numero, "out1.kpt") == premiere, "an export imports and exports to the same bytes");
    return 0;
}
