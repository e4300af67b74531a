#include "VstInstPresetInterface.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "CBank.h"
#include "CPreset.h"
#include "CSubBank.h"
#include "PresetTree.h"

namespace
{
// The fixed tree of a shell without a library: five banks with different
// numbers of sub-banks; sub-bank s of bank b holds 4 + 2b + s presets.
constexpr long kSousBanquesParBanque[] = {3, 1, 4, 2, 6};
constexpr long kNbrBanquesArbre = static_cast<long>(std::size(kSousBanquesParBanque));

constexpr char kNomErreur[] = "Error";

// The fixed tree's preset names, "Preset b.s.p" (1-based), built once.
const std::vector<std::vector<std::vector<std::string>>>& NomsPresets()
{
    static const auto noms = [] {
        std::vector<std::vector<std::vector<std::string>>> n(static_cast<size_t>(kNbrBanquesArbre));
        for (long b = 0; b < kNbrBanquesArbre; ++b)
            for (long s = 0; s < kSousBanquesParBanque[b]; ++s)
            {
                n[static_cast<size_t>(b)].emplace_back();
                for (long p = 0; p < 4 + 2 * b + s; ++p)
                    n[static_cast<size_t>(b)].back().push_back("Preset " + std::to_string(b + 1) + "." +
                                                                std::to_string(s + 1) + "." + std::to_string(p + 1));
            }
        return n;
    }();
    return noms;
}

// Copies up to taille - 1 characters and always terminates.
void CopieNom(char* destination, const char* source, size_t taille)
{
    size_t i = 0;
    for (; source && i + 1 < taille && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

int64_t Borne(int64_t indice, int64_t nbr)
{
    if (indice >= nbr)
        indice = nbr - 1;
    return indice < 0 ? 0 : indice;
}
} // namespace

VstInstPresetInterface::VstInstPresetInterface()
{
    RafraichitListes();
}

void VstInstPresetInterface::AttacheArbre(PresetTree* arbre)
{
    arbre_ = arbre;
    RafraichitListes();
}

long VstInstPresetInterface::CompteFichiers() const
{
    return arbre_ ? arbre_->GetNbrFichiers() : kNbrBanquesArbre;
}

long VstInstPresetInterface::GetNbrBanque(long bank) const
{
    if (arbre_)
        return bank < 0 ? 0 : arbre_->GetNbrBanque(int(bank));
    if (bank < 0 || bank >= kNbrBanquesArbre)
        return 0;
    return kSousBanquesParBanque[bank];
}

long VstInstPresetInterface::GetNbrInstrument(long bank, long subBank) const
{
    if (subBank < 0 || subBank >= GetNbrBanque(bank))
        return 0;
    if (arbre_)
        return arbre_->GetNbrInstrument(int(bank), int(subBank));
    return 4 + 2 * bank + subBank;
}

void VstInstPresetInterface::RafraichitListes()
{
    nbrFichiers_ = CompteFichiers();
    indiceFichier_ = Borne(indiceFichier_, nbrFichiers_);
    nbrBanques_ = GetNbrBanque(static_cast<long>(indiceFichier_));
    indiceBanque_ = Borne(indiceBanque_, nbrBanques_);
    nbrInstruments_ = GetNbrInstrument(static_cast<long>(indiceFichier_), static_cast<long>(indiceBanque_));
    indiceInstrument_ = Borne(indiceInstrument_, nbrInstruments_);
}

long VstInstPresetInterface::GetNbrFichiers() const
{
    return CompteFichiers() + 1;
}

const char* VstInstPresetInterface::LectureNomInstrument(long bank, long subBank, long preset) const
{
    if (preset < 0 || preset >= GetNbrInstrument(bank, subBank))
        return kNomErreur;
    return NomsPresets()[static_cast<size_t>(bank)][static_cast<size_t>(subBank)][static_cast<size_t>(preset)].c_str();
}

void VstInstPresetInterface::SetNouveauxNoms(const char* bank, const char* subBank, const char* preset)
{
    CopieNom(nouveauNomFichier_, bank, kTailleNom);
    CopieNom(nouveauNomBanque_, subBank, kTailleNom);
    CopieNom(nouveauNomInstrument_, preset, kTailleNom);
}

void VstInstPresetInterface::GetNouveauxNoms(char* bank, char* subBank, char* preset) const
{
    CopieNom(bank, nouveauNomFichier_, kTailleCopieNom);
    CopieNom(subBank, nouveauNomBanque_, kTailleCopieNom);
    CopieNom(preset, nouveauNomInstrument_, kTailleCopieNom);
}

std::string VstInstPresetInterface::NomFichierArbre() const
{
    return arbre_ ? arbre_->lectureNomFichier(int(indiceFichier_)) : std::string();
}

std::string VstInstPresetInterface::NomBanqueArbre() const
{
    return arbre_ ? arbre_->lectureNomBanque(int(indiceFichier_), int(indiceBanque_)) : std::string();
}

std::string VstInstPresetInterface::NomInstrumentArbre() const
{
    return arbre_ ? arbre_->lectureNomInstrument(int(indiceFichier_), int(indiceBanque_), int(indiceInstrument_))
                  : std::string();
}

CPreset* VstInstPresetInterface::PresetCourant() const
{
    if (!arbre_)
        return nullptr;
    PresetTree::Guard hold = arbre_->Lock();
    CBank* bank = arbre_->GetBankAt(int(indiceFichier_));
    CSubBank* subBank = bank ? bank->GetSubBankAt(int(indiceBanque_)) : nullptr;
    return subBank ? subBank->GetPresetAt(int(indiceInstrument_)) : nullptr;
}

bool VstInstPresetInterface::EmplacementCourant(long& bank, long& subBank, long& preset) const
{
    if (!arbre_)
        return false;
    PresetTree::Guard hold = arbre_->Lock();
    const CPreset* courant = PresetCourant();
    if (!courant)
        return false;
    bank = long(indiceFichier_);
    subBank = long(indiceBanque_);
    preset = long(indiceInstrument_);
    if (bank == arbre_->GetNbBank())
    {
        // An entry of "All" stands for a preset of a real bank: its file is
        // read and written there.
        if (courant->originBank < 0)
            return false;
        bank = courant->originBank;
        subBank = courant->originSubBank;
        preset = courant->originPreset;
    }
    return true;
}

// A rename sorts the list again: the current place follows the current item
// by its name (its new name when it is the one renamed).
int VstInstPresetInterface::RenommeFichier(long bank, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const std::string suivi = bank == indiceFichier_ ? nom : NomFichierArbre();
    const int statut = arbre_->EcritureNomFichier(nom, int(bank));
    if (statut >= 0)
    {
        nbrFichiers_ = CompteFichiers();
        for (long b = 0; b < nbrFichiers_; ++b)
            if (arbre_->lectureNomFichier(int(b)) == suivi)
                indiceFichier_ = b;
        RafraichitListes();
    }
    return statut;
}

int VstInstPresetInterface::RenommeBanque(long bank, long subBank, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const bool memeListe = bank == indiceFichier_;
    const std::string suivi = memeListe && subBank == indiceBanque_ ? nom : NomBanqueArbre();
    const int statut = arbre_->EcritureNomBanque(nom, int(bank), int(subBank));
    if (statut >= 0 && memeListe)
        for (long s = 0; s < GetNbrBanque(bank); ++s)
            if (arbre_->lectureNomBanque(int(bank), int(s)) == suivi)
                indiceBanque_ = s;
    if (statut >= 0)
        RafraichitListes();
    return statut;
}

int VstInstPresetInterface::RenommeInstrument(long bank, long subBank, long preset, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const bool memeListe = bank == indiceFichier_ && subBank == indiceBanque_;
    const std::string suivi = memeListe && preset == indiceInstrument_ ? nom : NomInstrumentArbre();
    const int statut = arbre_->EcritureNomInstrument(nom, int(bank), int(subBank), int(preset));
    if (statut >= 0 && memeListe)
        for (long p = 0; p < GetNbrInstrument(bank, subBank); ++p)
            if (arbre_->lectureNomInstrument(int(bank), int(subBank), int(p)) == suivi)
                indiceInstrument_ = p;
    if (statut >= 0)
        RafraichitListes();
    return statut;
}

namespace
{
// Where the current index of one list goes when item `supprime` of that list
// is deleted: one back when it stood after it; `courant` when it was it.
void SuitSuppression(int64_t& indice, long supprime, bool& courant)
{
    courant = supprime == indice;
    if (supprime < indice)
        --indice;
}
} // namespace

int VstInstPresetInterface::SupprimeFichier(long bank, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const int statut = arbre_->SuprimeRepertoireFichier(int(bank));
    bool courant = false;
    if (statut >= 0)
    {
        SuitSuppression(indiceFichier_, bank, courant);
        if (courant)
            indiceBanque_ = indiceInstrument_ = 0;
        RafraichitListes();
    }
    if (etaitCourant)
        *etaitCourant = courant;
    return statut;
}

int VstInstPresetInterface::SupprimeBanque(long bank, long subBank, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const bool memeListe = bank == indiceFichier_;
    const int statut = arbre_->SuprimeRepertoireBanque(int(bank), int(subBank));
    bool courant = false;
    if (statut >= 0 && memeListe)
    {
        SuitSuppression(indiceBanque_, subBank, courant);
        if (courant)
            indiceInstrument_ = 0;
    }
    if (statut >= 0)
        RafraichitListes();
    if (etaitCourant)
        *etaitCourant = courant;
    return statut;
}

int VstInstPresetInterface::SupprimeInstrument(long bank, long subBank, long preset, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    const bool memeListe = bank == indiceFichier_ && subBank == indiceBanque_;
    const int statut = arbre_->SuprimeRepertoireInstrument(int(bank), int(subBank), int(preset));
    bool courant = false;
    if (statut >= 0 && memeListe)
        SuitSuppression(indiceInstrument_, preset, courant);
    if (statut >= 0)
        RafraichitListes();
    if (etaitCourant)
        *etaitCourant = courant;
    return statut;
}
