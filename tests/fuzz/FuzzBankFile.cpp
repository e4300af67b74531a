// The ".kpt" bank file: an import into an empty library either fails and
// leaves the library as it was, or makes a bank folder that a scan lists as
// imported, that exports, and whose export imports and exports again to the
// same bytes.
#include <cstdint>
#include <filesystem>
#include <string>

#include "CBank.h"
#include "CJuceFileIO.h"
#include "FolderSnapshot.h"
#include "FuzzParts.h"
#include "PluginSpecific.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
constexpr const char* kEntree = "in.kpt";
constexpr const char* kSave = "save";

struct Bibliotheque
{
    TempDataRoot racine;
    PluginSpecific noms{"Korvane2", "ZELK"};

    Bibliotheque() { noms.exportExt = ".kpt"; }

    // Everything of the last input goes: the library starts empty.
    void Vide() const
    {
        for (const auto& entree : std::filesystem::directory_iterator(racine.Path()))
            std::filesystem::remove_all(entree.path());
        racine.MakeFolder(kSave);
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
    FuzzParts::Check(arbre.GetNbBank() == 1, "the scan finds the imported bank");
    FuzzParts::Check(arbre.GetNbrBanque(0) == importee.GetNbSubBank(), "the scan finds every sub-bank");
    for (int s = 0; s < importee.GetNbSubBank(); ++s)
        FuzzParts::Check(arbre.GetNbrInstrument(0, s) == importee.GetSubBankAt(s)->GetNbPresets(),
                         "the scan finds every preset");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Bibliotheque& b = LaBibliotheque();
    b.Vide();
    const FolderSnapshot avant = TakeSnapshot(b.racine.At(kSave));
    b.racine.WriteFile(kEntree, std::string(reinterpret_cast<const char*>(data), size));
    CBank importee(&b.noms);
    if (b.Importe(kEntree, importee) != CBank::kOk)
    {
        FuzzParts::Check(TakeSnapshot(b.racine.At(kSave)) == avant, "a failed import leaves the library as it was");
        return 0;
    }
    FuzzParts::Check(importee.ImportedBankNumber() == 0, "the import takes the first free number");
    VerifieScan(b, importee);
    const std::string premiere = b.Exporte(0, "out0.kpt");
    CBank reimportee(&b.noms);
    FuzzParts::Check(b.Importe("out0.kpt", reimportee) == CBank::kOk, "an export imports");
    const int numero = reimportee.ImportedBankNumber();
    FuzzParts::Check(numero > 0, "the second import takes a new number");
    FuzzParts::Check(b.Exporte(numero, "out1.kpt") == premiere, "an export imports and exports to the same bytes");
    return 0;
}
