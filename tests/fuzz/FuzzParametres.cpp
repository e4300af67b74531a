// The preset text file "Parametres": whatever a copied library holds in the
// current preset's file is read into the record and played by the real
// engine (one block with a note, every sample finite); what the plug-in then
// writes, it reads back and writes again the same.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzJeu.h"
#include "FuzzParts.h"
#include "KorvanerZelk.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
struct Bibliotheque
{
    TempDataRoot racine;
    PresetFolders dossiers{racine};
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = nullptr;
    std::unique_ptr<CKorvaner> k;

    Bibliotheque()
    {
        dossiers.Bank(0, "Fuzz");
        dossiers.SubBank(0, 0, "Lecture");
        dossiers.Preset(0, 0, 0, "Entree", "");
        arbre = PresetTree::AcquireShared(noms);
        k = std::make_unique<CKorvaner>();
        k->AttacheArbre(arbre);
        FuzzJeu::Demarre(k->getAeffect());
    }

    // The run ends by exit: the plug-in, the last user of the GUI layer,
    // must stop it while the toolkit's own statics still stand, and the
    // tree must write its cache before the folders go.
    ~Bibliotheque()
    {
        k.reset();
        PresetTree::ReleaseShared();
    }

    std::string Fichier() const { return racine.At(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"); }

    // Reads the file into the record, writes the record back; what was written.
    std::string Relit()
    {
        k->ReadKorvaneParameter();
        FuzzParts::Check(k->WriteKorvaneParameter() == 0, "the record is written back");
        return FuzzParts::ReadFile(Fichier());
    }
};

Bibliotheque& LaBibliotheque()
{
    static Bibliotheque bibliotheque;
    return bibliotheque;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Bibliotheque& b = LaBibliotheque();
    FuzzParts::WriteFile(b.Fichier(), std::string(reinterpret_cast<const char*>(data), size));
    b.Relit();
    FuzzJeu::JoueUnBloc(b.k->getAeffect());
    // Seven significant digits may land a value on a neighbour once; from
    // then on what is written reads back to itself.
    const std::string deuxieme = b.Relit();
    FuzzParts::Check(b.Relit() == deuxieme, "a written file reads back to itself");
    return 0;
}
