// The preset text file "Parametres": whatever a copied library holds in the
// current preset's file is read into the record; what the plug-in then
// writes, it reads back and writes again the same.
#include <array>
#include <cstdint>
#include <string>

#include "FuzzParts.h"
#include "KorvanerZelk.h"
#include "MoteurKorvaner.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "TempDataRoot.h"

namespace
{
// What the reader fills is the record; the engine behind it only keeps the
// cables, as the real one does, and costs nothing per parameter.
class MoteurMuet : public MoteurKorvaner
{
public:
    MoteurMuet() { cables_.fill(-1); }
    void Init(ParamModZelk*) override {}
    void PanicReStart() override {}
    void Parametrage(ParamModZelk*, long) override {}
    void ValideConnection(long sortie, long entree) override
    {
        if (EntreeValide(entree) && cables_[std::size_t(entree)] < 0)
            cables_[std::size_t(entree)] = sortie;
    }
    void LibereConnectionEntree(long entree) override
    {
        if (EntreeValide(entree))
            cables_[std::size_t(entree)] = -1;
    }
    long RetourneConnectionEntree(long entree) override
    {
        return EntreeValide(entree) ? cables_[std::size_t(entree)] : -1;
    }
    void GetFormantFilter(long, float* frequence, float* gain, float* resonance) override
    {
        *frequence = *gain = *resonance = 0.0f;
    }

private:
    static constexpr long kNbrEntrees = 205;
    static bool EntreeValide(long entree) { return entree >= 0 && entree < kNbrEntrees; }
    std::array<long, kNbrEntrees> cables_{};
};

struct Bibliotheque
{
    TempDataRoot racine;
    PresetFolders dossiers{racine};
    PluginSpecific noms{"Korvane2", "ZELK"};
    PresetTree* arbre = nullptr;
    CKorvaner* k = nullptr;

    Bibliotheque()
    {
        dossiers.Bank(0, "Fuzz");
        dossiers.SubBank(0, 0, "Lecture");
        dossiers.Preset(0, 0, 0, "Entree", "");
        arbre = PresetTree::AcquireShared(noms);
        // Lives as long as the process: the run ends by exit.
        k = new CKorvaner(*new MoteurMuet());
        k->AttacheArbre(arbre);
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
    // Seven significant digits may land a value on a neighbour once; from
    // then on what is written reads back to itself.
    const std::string deuxieme = b.Relit();
    FuzzParts::Check(b.Relit() == deuxieme, "a written file reads back to itself");
    return 0;
}
