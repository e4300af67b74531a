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
#include "PriseMoteur.h"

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

bool FichierLisible(PresetTree& arbre, long bank, long subBank, long preset)
{
    std::unique_ptr<CCPFileIO> io(arbre.OuvrirFichierMultiPatchLecture(bank, subBank, preset));
    if (io)
        io->Close();
    return io != nullptr;
}

// The wrap of a selection: n inside the list, 0 past its end, its last
// entry below 0 (0 for an empty list).
int64_t Enroule(long n, int64_t nbr)
{
    if (n >= 0 && n < nbr)
        return n;
    if (n >= nbr)
        return 0;
    return nbr > 0 ? nbr - 1 : 0;
}

// A selector's stored value: the entry's place in its list, finite (0) for
// an empty list too.
float Fraction(int64_t indice, int64_t nbr)
{
    return nbr > 0 ? static_cast<float>(indice) / static_cast<float>(nbr) : 0.0f;
}
} // namespace

long CKorvaner::ReadKorvaneParameter()
{
    if (moteur_)
        moteur_->PanicReStart();
    if (!copieEnCours_)
    {
        // The preset comes after the values still waiting: it wins.
        attentes_.Abandonne();
        KorvanerDefaut();
    }
    const PresetTree::Guard garde = arbre_ ? arbre_->Lock() : PresetTree::Guard();
    RafraichitListes();
    // Without a library (the fixed stand-in tree) the default patch is the
    // preset, and loading it succeeds.
    long statut = arbre_ ? 1 : 0;
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (arbre_ && EmplacementCourant(bank, subBank, preset))
    {
        // While a copy is in progress the sound stays: the file is only
        // looked for.
        if (copieEnCours_ ? FichierLisible(*arbre_, bank, subBank, preset)
                          : LitFichier(*arbre_, bank, subBank, preset, *programme_, PresetCourant()))
            statut = 0;
        if (statut == 0)
        {
            NommeCourant();
            ChangementNomProgramme();
        }
    }
    // Sent even when nothing could be read: the engine must hear the
    // default patch the record now holds.
    setProgram(0);
    return statut;
}

// The levels a save needs. A missing level is created, so that a save into
// an empty library, bank or sub-bank lands somewhere; a new level asked for
// is created next to the current place (in the real bank of an entry of
// "All"). The current place moves to what was created, found by the names
// the tree chose.
int CKorvaner::CreeNiveaux()
{
    const Nouveau demande = nouveau_;
    nouveau_ = Nouveau::Aucun;
    long bank = long(indiceFichier_);
    long subBank = long(indiceBanque_);
    long preset = 0;
    if (DansAll() && EmplacementCourant(bank, subBank, preset))
    {
        // The new level goes where the listed preset really lives.
        indiceFichier_ = bank;
        indiceBanque_ = subBank;
        indiceInstrument_ = preset;
        RafraichitListes();
    }
    std::string nomBank = demande == Nouveau::Fichier ? "" : PresetTree::kDefaultBankText;
    std::string nomSubBank = demande == Nouveau::Aucun ? PresetTree::kDefaultSubBankText : "";
    std::string nomPreset = demande == Nouveau::Aucun ? PresetTree::kDefaultPresetText : "";
    int statut = PresetTree::kOk;
    Noms cible = NomsArbre();
    if (arbre_->GetNbBank() == 0 || demande == Nouveau::Fichier)
    {
        statut = arbre_->CreerRepertoireFichier(nomBank, nomSubBank, nomPreset);
        cible = {nomBank, nomSubBank, nomPreset};
    }
    else if (nbrBanques_ == 0 || demande == Nouveau::Banque)
    {
        statut = arbre_->CreerRepertoireBanque(nomSubBank, nomPreset, int(indiceFichier_));
        cible.banque = nomSubBank;
        cible.instrument = nomPreset;
    }
    else if (nbrInstruments_ == 0 || demande == Nouveau::Instrument)
    {
        statut = arbre_->CreerRepertoireInstrument(nomPreset, int(indiceFichier_), int(indiceBanque_));
        cible.instrument = nomPreset;
    }
    if (statut >= 0)
        RetrouveSelection(cible);
    return statut;
}

void CKorvaner::StockeSelecteurs()
{
    float* v = programme_->valeurs;
    v[SlotParametre(kIndexSelecteurBanque)] = Fraction(indiceFichier_, nbrFichiers_);
    v[SlotParametre(kIndexSelecteurSousBanque)] = Fraction(indiceBanque_, nbrBanques_);
    v[SlotParametre(kIndexSelecteurPreset)] = Fraction(indiceInstrument_, nbrInstruments_);
}

long CKorvaner::WriteKorvaneParameter()
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    RafraichitListes();
    int statut = CreeNiveaux();
    if (statut < 0)
        return statut;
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
    StockeSelecteurs();
    NommeCourant();
    ChangementNomProgramme();
    return statut != 0 ? statut : fermeture;
}

// ---- Selection ----

template <class Deplacement>
long CKorvaner::Selection(Deplacement deplace)
{
    // Counted before the engine is taken: a selection that starts while
    // another one holds the engine knows it is not the first.
    CompteurSelections::Portee portee(selections_);
    PriseMoteur prise(*this);
    if (!prise.Ok())
        return -1;
    portee.PauseSiPremiere();
    std::lock_guard<std::recursive_mutex> verrou(entete_);
    // The move and the load form one step for the listeners: another
    // instance's change of the tree re-finds this place before or after it.
    const PresetTree::Guard garde = arbre_ ? arbre_->Lock() : PresetTree::Guard();
    deplace();
    return ReadKorvaneParameter();
}

long CKorvaner::SetIndicePreset(long bank, long subBank, long preset)
{
    return Selection([&] {
        float* v = programme_->valeurs;
        indiceFichier_ = Enroule(bank, nbrFichiers_);
        v[SlotParametre(kIndexSelecteurBanque)] = Fraction(indiceFichier_, nbrFichiers_);
        nbrBanques_ = GetNbrBanque(long(indiceFichier_));
        indiceBanque_ = Enroule(subBank, nbrBanques_);
        v[SlotParametre(kIndexSelecteurSousBanque)] = Fraction(indiceBanque_, nbrBanques_);
        nbrInstruments_ = GetNbrInstrument(long(indiceFichier_), long(indiceBanque_));
        indiceInstrument_ = Enroule(preset, nbrInstruments_);
        v[SlotParametre(kIndexSelecteurPreset)] = Fraction(indiceInstrument_, nbrInstruments_);
    });
}

long CKorvaner::SetIndiceFichier(long bank)
{
    return Selection([&] {
        indiceFichier_ = Enroule(bank, nbrFichiers_);
        programme_->valeurs[SlotParametre(kIndexSelecteurBanque)] = Fraction(indiceFichier_, nbrFichiers_);
        nbrBanques_ = GetNbrBanque(long(indiceFichier_));
        if (indiceBanque_ >= nbrBanques_)
            indiceBanque_ = 0;
        nbrInstruments_ = GetNbrInstrument(long(indiceFichier_), long(indiceBanque_));
        if (indiceInstrument_ >= nbrInstruments_)
            indiceInstrument_ = 0;
    });
}

long CKorvaner::SetIndiceBanque(long subBank)
{
    return Selection([&] {
        indiceBanque_ = Enroule(subBank, nbrBanques_);
        programme_->valeurs[SlotParametre(kIndexSelecteurSousBanque)] = Fraction(indiceBanque_, nbrBanques_);
        nbrInstruments_ = GetNbrInstrument(long(indiceFichier_), long(indiceBanque_));
        if (indiceInstrument_ >= nbrInstruments_)
            indiceInstrument_ = 0;
    });
}

long CKorvaner::SetIndiceInstrument(long preset)
{
    return Selection([&] {
        indiceInstrument_ = Enroule(preset, nbrInstruments_);
        programme_->valeurs[SlotParametre(kIndexSelecteurPreset)] = Fraction(indiceInstrument_, nbrInstruments_);
    });
}

// ---- Creation and copying ----

void CKorvaner::NewFichier()
{
    nouveau_ = Nouveau::Fichier;
    WriteKorvaneParameter();
}

void CKorvaner::NewBanque()
{
    nouveau_ = Nouveau::Banque;
    WriteKorvaneParameter();
}

void CKorvaner::NewInstrument()
{
    nouveau_ = Nouveau::Instrument;
    WriteKorvaneParameter();
}

int CKorvaner::CopySousBanque(long fromBank, long toBank)
{
    if (!arbre_ || (DansAll() && PresetCourant()))
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    const Noms avant = NomsArbre();
    const int statut = arbre_->CopySubBankFile(int(fromBank), int(toBank));
    RetrouveSelection(avant);
    return statut;
}

int CKorvaner::CopyPresets(long fromSubBank, long toSubBank)
{
    if (!arbre_ || (DansAll() && PresetCourant()))
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    const Noms avant = NomsArbre();
    const int bank = int(indiceFichier_);
    const int statut = arbre_->CopyPresetFile(bank, int(fromSubBank), bank, int(toSubBank));
    RetrouveSelection(avant);
    return statut;
}
