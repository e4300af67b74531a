// Patch-file side of CKorvaner: reading the current preset's "Parametres"
// into the record and writing the record back.
#include <memory>

#include "CPreset.h"
#include "FichierParametres.h"
#include "FolderLock.h"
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

// What a load of a preset file gives: 0 once read, the file layer's error
// (negative) when the file is damaged, kIllisible when it cannot be opened.
constexpr int kIllisible = 1;
// What a save gives when the preset file cannot be opened for writing.
constexpr int kNonInscriptible = 1;

int LitFichier(PresetTree& arbre, long bank, long subBank, long preset, ParamProgramme& programme,
               CPreset* attributs)
{
    std::unique_ptr<CCPFileIO> io(arbre.OuvrirFichierMultiPatchLecture(bank, subBank, preset));
    if (!io)
        return kIllisible;
    RecordFichier record(programme);
    const int statut = FichierParametres::Lit(*io, record, attributs);
    io->Close();
    return statut;
}

bool FichierLisible(PresetTree& arbre, long bank, long subBank, long preset)
{
    std::unique_ptr<CCPFileIO> io(arbre.OuvrirFichierMultiPatchLecture(bank, subBank, preset));
    if (io)
        io->Close();
    return io != nullptr;
}

// A selector's stored value: the entry's place in its list, finite (0) for
// an empty list too.
float Fraction(int64_t indice, int64_t nbr)
{
    return nbr > 0 ? static_cast<float>(indice) / static_cast<float>(nbr) : 0.0f;
}
} // namespace

void CKorvaner::AffecteParametre(const char* name, float value)
{
    RecordFichier(*programme_).AffecteParametre(name, value);
}

long CKorvaner::ReadKorvaneParameter()
{
    if (moteur_)
        moteur_->PanicReStart();
    // A damaged file must not leave half a patch playing: the sound before
    // the load comes back.
    const ParamProgramme avant = *programme_;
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
    long statut = 0;
    if (arbre_)
    {
        statut = LitSousVerrou([this, &avant](const Noms&, bool relu) {
            // The selectors follow the place found again, or the program
            // sent after the load would move it back to the old numbers.
            if (relu)
                StockeSelecteurs();
            return int(LitIci(avant));
        });
        // Nothing was read: the sound stays.
        if (statut == FolderLock::kErrLock)
            *programme_ = avant;
    }
    // Sent even when nothing could be read: the engine must hear the
    // default patch the record now holds.
    setProgram(0);
    // The host shows the new program's name and values. No load runs on the
    // audio thread (a MIDI program change loads on the loader's), so this
    // call to the host is never made from the audio path.
    if (statut == 0)
        updateDisplay();
    return statut;
}

long CKorvaner::LitIci(const ParamProgramme& avant)
{
    // The place has moved even when there is no file to read: a save from
    // here must find this place by its names, not the last one read.
    const Noms ici = NomsIci();
    PoseNomsCourants(ici.fichier.c_str(), ici.banque.c_str(), ici.instrument.c_str(), ici.origine.c_str());
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (!EmplacementCourant(bank, subBank, preset))
        return kIllisible;
    // While a copy is in progress the sound stays: the file is only looked
    // for.
    const int lu = copieEnCours_ ? (FichierLisible(*arbre_, bank, subBank, preset) ? 0 : kIllisible)
                                 : LitFichier(*arbre_, bank, subBank, preset, *programme_, PresetCourant());
    if (lu < 0)
        *programme_ = avant;
    if (lu != 0)
        return kIllisible;
    NommeCourant();
    ChangementNomProgramme();
    return 0;
}

int CKorvaner::RetrouveOuCreeNiveaux()
{
    Noms noms = NomsCourants();
    // Nothing selected yet: the place is where the indices point.
    if (noms.fichier.empty())
        noms = NomsIci();
    // A level that has no entry there is created under its default name.
    if (noms.fichier.empty())
        noms.fichier = PresetTree::kDefaultBankText;
    if (noms.banque.empty())
        noms.banque = PresetTree::kDefaultSubBankText;
    if (noms.instrument.empty())
        noms.instrument = PresetTree::kDefaultPresetText;
    // A level missing under an entry of "All" goes where the listed preset
    // really lives.
    long origineBank = 0;
    long origineSubBank = 0;
    long originePreset = 0;
    const bool viaAll = DansAll() && EmplacementCourant(origineBank, origineSubBank, originePreset);
    RetrouveSelection(noms);
    int statut = PresetTree::kOk;
    if (NomFichierArbre() != noms.fichier)
    {
        statut = arbre_->CreerRepertoireFichier(noms.fichier, noms.banque, noms.instrument);
        RetrouveSelection(noms);
    }
    if (statut >= 0 && NomBanqueArbre() != noms.banque)
    {
        statut = arbre_->CreerRepertoireBanque(noms.banque, noms.instrument,
                                               int(viaAll ? origineBank : long(indiceFichier_)));
        RetrouveSelection(noms);
    }
    if (statut >= 0 && NomInstrumentArbre() != noms.instrument)
    {
        statut = arbre_->CreerRepertoireInstrument(noms.instrument, int(viaAll ? origineBank : long(indiceFichier_)),
                                                   int(viaAll ? origineSubBank : long(indiceBanque_)));
        RetrouveSelection(noms);
    }
    return statut;
}

// A new level asked for is created next to the current place (in the real
// bank of an entry of "All"). The current place moves to what was created,
// found by the names the tree chose.
int CKorvaner::CreeNiveauDemande(Nouveau demande)
{
    if (demande == Nouveau::Aucun)
        return PresetTree::kOk;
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
    // Empty names: the tree picks default unique ones.
    std::string nomBank;
    std::string nomSubBank;
    std::string nomPreset;
    int statut = PresetTree::kOk;
    Noms cible = NomsArbre();
    if (demande == Nouveau::Fichier)
    {
        statut = arbre_->CreerRepertoireFichier(nomBank, nomSubBank, nomPreset);
        cible = {nomBank, nomSubBank, nomPreset, std::string()};
    }
    else if (demande == Nouveau::Banque)
    {
        statut = arbre_->CreerRepertoireBanque(nomSubBank, nomPreset, int(indiceFichier_));
        cible.banque = nomSubBank;
        cible.instrument = nomPreset;
    }
    else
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
    // Another process may have renumbered the folders since this instance
    // loaded its preset: the save looks it up by name on the folders as they
    // are now, and no other process changes them until the file is written.
    return arbre_->SaveUnderLock([this] { return int(Enregistre()); });
}

long CKorvaner::Enregistre()
{
    // A request is served by this save, or dropped with it.
    const Nouveau demande = nouveau_;
    nouveau_ = Nouveau::Aucun;
    RafraichitListes();
    int statut = RetrouveOuCreeNiveaux();
    const Noms avant = NomsIci();
    if (statut >= 0)
        statut = CreeNiveauDemande(demande);
    if (statut < 0)
        return statut;
    const long ecrit = EcritCourant();
    // A new level is never left with an empty file in place of the sound.
    if (ecrit != 0 && demande != Nouveau::Aucun)
        RetireNiveauDemande(demande, avant);
    return ecrit;
}

long CKorvaner::EcritCourant()
{
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (!EmplacementCourant(bank, subBank, preset))
        return PresetTree::kErrBad;
    const EnTeteFichier enTete{arbre_->lectureNomFichier(int(bank)), arbre_->lectureNomBanque(int(bank), int(subBank)),
                               arbre_->lectureNomInstrument(int(bank), int(subBank), int(preset))};
    std::unique_ptr<CCPFileIO> io(arbre_->OuvrirFichierMultiPatchEcriture(bank, subBank, preset));
    if (!io)
        return kNonInscriptible;
    RecordFichier record(*programme_);
    const int statut = FichierParametres::Ecrit(*io, enTete, PresetCourant(), record);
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

void CKorvaner::RetireNiveauDemande(Nouveau demande, const Noms& avant)
{
    long bank = 0;
    long subBank = 0;
    long preset = 0;
    if (!EmplacementCourant(bank, subBank, preset))
        return;
    if (demande == Nouveau::Fichier)
        arbre_->SuprimeRepertoireFichier(int(bank));
    else if (demande == Nouveau::Banque)
        arbre_->SuprimeRepertoireBanque(int(bank), int(subBank));
    else
        arbre_->SuprimeRepertoireInstrument(int(bank), int(subBank), int(preset));
    RafraichitListes();
    RetrouveSelection(avant);
    StockeSelecteurs();
    NommeCourant();
    ChangementNomProgramme();
}

long CKorvaner::DemandeNouveau(Nouveau demande)
{
    nouveau_ = demande;
    return WriteKorvaneParameter();
}

long CKorvaner::NewFichier()
{
    return DemandeNouveau(Nouveau::Fichier);
}

long CKorvaner::NewBanque()
{
    return DemandeNouveau(Nouveau::Banque);
}

long CKorvaner::NewInstrument()
{
    return DemandeNouveau(Nouveau::Instrument);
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
