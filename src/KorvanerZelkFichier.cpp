// Patch-file side of CKorvaner: reading the current preset's "Parametres"
// into the record and writing the record back.
#include <memory>

#include "CPreset.h"
#include "FichierParametres.h"
#include "KorvanerZelk.h"
#include "NomsSorties.h"
#include "ParamDefaults.h"
#include "ParamIndexMap.h"
#include "PresetTree.h"

namespace
{
// The record as the file reader and writer see it. The selectors hold where
// the preset is, not what it is: a read leaves them alone.
class RecordFichier : public FichierParametres::Source, public FichierParametres::Cible
{
public:
    explicit RecordFichier(ParamProgramme& programme) : programme_(programme) {}

    float Valeur(long index) const override { return programme_.valeurs[SlotParametre(int(index))]; }
    std::string SortieBranchee(long index) const override
    {
        return NomSortie(static_cast<long>(programme_.valeurs[SlotParametre(int(index))]));
    }
    void Affecte(long index, float valeur) override
    {
        if (index >= kIndexSelecteurBanque && index <= kIndexSelecteurPreset)
            return;
        programme_.valeurs[SlotParametre(int(index))] = valeur;
    }
    long IndexSortie(const char* nom) const override { return ::IndexSortie(nom); }

private:
    ParamProgramme& programme_;
};

// Reads the preset at folder numbers into the record; false when its file
// cannot be opened.
bool LitFichier(PresetTree& arbre, long bank, long subBank, long preset, ParamProgramme& programme,
                CPreset* attributs)
{
    std::unique_ptr<CCPFileIO> io(arbre.OuvrirFichierMultiPatchLecture(bank, subBank, preset));
    if (!io)
        return false;
    RecordFichier record(programme);
    FichierParametres::Lit(*io, record, attributs);
    io->Close();
    return true;
}
} // namespace

long CKorvaner::ReadKorvaneParameter()
{
    if (moteur_)
        moteur_->PanicReStart();
    KorvanerDefaut();
    RafraichitListes();
    // Without a library (the fixed stand-in tree) the default patch is the
    // preset, and loading it succeeds.
    long statut = arbre_ ? 1 : 0;
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (arbre_ && EmplacementCourant(bank, subBank, preset))
    {
        PresetTree::Guard hold = arbre_->Lock();
        if (LitFichier(*arbre_, bank, subBank, preset, *programme_, PresetCourant()))
            statut = 0;
        ChangementNomProgramme(NomFichierArbre().c_str(), NomBanqueArbre().c_str(),
                               NomInstrumentArbre().c_str());
    }
    // Sent even when nothing could be read: the engine must hear the
    // default patch the record now holds.
    setProgram(0);
    return statut;
}

long CKorvaner::WriteKorvaneParameter()
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    RafraichitListes();
    // Missing levels are created, so a save into an empty library or an
    // empty bank lands somewhere.
    std::string nomBank = PresetTree::kDefaultBankText;
    std::string nomSubBank = PresetTree::kDefaultSubBankText;
    std::string nomPreset = PresetTree::kDefaultPresetText;
    int statut = PresetTree::kOk;
    if (arbre_->GetNbBank() == 0)
    {
        statut = arbre_->CreerRepertoireFichier(nomBank, nomSubBank, nomPreset);
        indiceFichier_ = arbre_->SearchBankName(nomBank.c_str());
        indiceBanque_ = 0;
        indiceInstrument_ = 0;
    }
    else if (nbrBanques_ == 0)
        statut = arbre_->CreerRepertoireBanque(nomSubBank, nomPreset, int(indiceFichier_));
    else if (nbrInstruments_ == 0)
        statut = arbre_->CreerRepertoireInstrument(nomPreset, int(indiceFichier_), int(indiceBanque_));
    if (statut < 0)
        return statut;
    RafraichitListes();
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (!EmplacementCourant(bank, subBank, preset))
        return PresetTree::kErrBad;
    const EnTeteFichier enTete{arbre_->lectureNomFichier(int(bank)), arbre_->lectureNomBanque(int(bank), int(subBank)),
                               arbre_->lectureNomInstrument(int(bank), int(subBank), int(preset))};
    std::unique_ptr<CCPFileIO> io(arbre_->OuvrirFichierMultiPatchEcriture(bank, subBank, preset));
    if (!io)
        return PresetTree::kErrBad;
    RecordFichier record(*programme_);
    statut = FichierParametres::Ecrit(*io, enTete, PresetCourant(), record);
    const int fermeture = io->Close();
    return statut != 0 ? statut : fermeture;
}
