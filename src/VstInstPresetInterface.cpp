/*
 * Implements the preset side of the plug-in. It keeps the current bank, sub-bank and preset as
 * atomic indices next to cached list counts, and reads them from the attached preset tree or, with
 * no tree, from a fixed five-bank tree built from kSousBanquesParBanque. Each change to a list
 * (rename, delete, import or a listener call) ends in RetrouveSelection, which finds the current
 * place again by its names, and RafraichitListes, which recounts the lists and wraps the indices
 * into them. Calls that change the tree take its Guard first and the names mutex only briefly
 * inside it. Exports go through LitSousVerrou, so the place is checked by name after any re-read
 * of the folders.
 */
#include "VstInstPresetInterface.h"

#include <cstdio>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CBank.h"
#include "CCPFileIO.h"
#include "CPreset.h"
#include "CSubBank.h"
#include "FolderLock.h"
#include "PresetTree.h"

namespace
{
// The fixed tree of a shell without a library: five banks with different
// numbers of sub-banks; sub-bank s of bank b holds 4 + 2b + s presets.
constexpr long kSousBanquesParBanque[] = {3, 1, 4, 2, 6};
// Five banks in the fixed tree. This is also the bank count CompteFichiers gives without a tree.
constexpr long kNbrBanquesArbre = static_cast<long>(std::size(kSousBanquesParBanque));

constexpr char kNomErreur[] = "Error";

// The fixed tree's preset names, "Preset b.s.p" (1-based), built once.
const std::vector<std::vector<std::vector<std::string>>>& NomsPresets()
{
    // A function-local static, so the lambda runs once, on the first call. Example: bank 1,
    // sub-bank 0 holds 4 + 2 + 0 = 6 names, "Preset 2.1.1" to "Preset 2.1.6".
    static const auto noms = [] {
        std::vector<std::vector<std::vector<std::string>>> n(static_cast<size_t>(kNbrBanquesArbre));
        for (long b = 0; b < kNbrBanquesArbre; ++b)
            for (long s = 0; s < kSousBanquesParBanque[b]; ++s)
            {
                // Appends the sub-bank's vector; back() is the vector the inner loop fills.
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
    // A null source gives an empty string. taille must be at least 1, because the terminator is
    // written even when the loop does not run. Example: taille 32 and a 40-character source copy
    // 31 characters, with the NUL at index 31.
    for (; source && i + 1 < taille && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

// Guards the attachment to the shared tree and its count, so that the tree
// and the preferences store are created and deleted once.
std::mutex sPresetTreeMutex;
// The number of instances joined through AttachePartage, changed only while sPresetTreeMutex is
// held.
int sNbrAttaches = 0;
} // namespace

PluginSpecific VstInstPresetInterface::NomsProduit()
{
    // The folder name and the first chunk name go to the constructor; the export extension is set
    // afterwards.
    PluginSpecific noms(kFolderName, kFirstChunkName);
    noms.exportExt = kExportExt;
    return noms;
}

VstInstPresetInterface::VstInstPresetInterface() : specific_(NomsProduit())
{
    // arbre_ is still null here, so the counts come from the fixed tree: 5 banks, 3 sub-banks in
    // bank 0 and 4 presets in its sub-bank 0.
    RafraichitListes();
}

VstInstPresetInterface::~VstInstPresetInterface()
{
    // Acts only for an instance joined through AttachePartage. A tree given through AttacheArbre
    // is left alone.
    DetachePartage();
}

void VstInstPresetInterface::AttachePartage()
{
    // A second call does nothing, so the shared count and the listener are never added twice.
    if (partage_)
        return;
    // The lock covers acquiring the tree, registering the listener and counting, so a detach on
    // another thread cannot run between them.
    std::lock_guard<std::mutex> verrou(sPresetTreeMutex);
    arbre_ = PresetTree::AcquireShared(specific_);
    arbre_->AddPresetTreeListener(this);
    partage_ = true;
    ++sNbrAttaches;
    // The folder repair runs when exactly one running session is counted;
    // it works on the folders alone, so the lists are read again after it.
    if (arbre_->GetNbSessions() == 1)
    {
        arbre_->CheckRootDir();
        arbre_->RelitDossiers();
    }
    // The place starts at the first entry of each list. RafraichitListes then wraps these indices;
    // on an empty list they stay 0.
    indiceFichier_ = indiceBanque_ = indiceInstrument_ = 0;
    RafraichitListes();
}

void VstInstPresetInterface::AssureBanqueUtilisateur()
{
    if (!arbre_)
        return;
    // The tree's Guard is taken before the FolderLock, so the two locks are always taken in this
    // order.
    PresetTree::Guard hold = arbre_->Lock();
    // The library's lock is held from the look to the creation, and the
    // look made at the library as it now is: two instances starting at
    // once in two processes make one default bank between them.
    const FolderLock verrou(&arbre_->Specific());
    // Refreshed under the folder lock, so the search for a writable bank sees banks another
    // process made.
    arbre_->UpdateSessionTree();
    bool utilisateur = false;
    // Every writable bank is completed, not only the first one found.
    for (int bank = 0; bank < arbre_->GetNbBank(); ++bank)
        if (arbre_->IsBankWritable(bank))
        {
            utilisateur = true;
            CompleteBanque(bank);
        }
    if (utilisateur)
        return;
    std::string bank = PresetTree::kDefaultBankText;
    std::string subBank = PresetTree::kDefaultSubBankText;
    std::string preset = PresetTree::kDefaultPresetText;
    // Reached only when no bank takes changes. The bank is made with the default bank, sub-bank
    // and preset names.
    arbre_->CreerRepertoireFichier(bank, subBank, preset);
}

void VstInstPresetInterface::CompleteBanque(int bank)
{
    std::string subBank = PresetTree::kDefaultSubBankText;
    std::string preset = PresetTree::kDefaultPresetText;
    // An empty bank gets its sub-bank and preset in one call, and nothing more is checked in it.
    if (arbre_->GetNbrBanque(bank) == 0)
    {
        arbre_->CreerRepertoireBanque(subBank, preset, bank);
        return;
    }
    // The sub-bank count is read again on each round.
    for (int s = 0; s < arbre_->GetNbrBanque(bank); ++s)
        if (arbre_->GetNbrInstrument(bank, s) == 0)
        {
            // The name is reset before each call, so each empty sub-bank starts from the default
            // text whatever the previous call left in the string.
            preset = PresetTree::kDefaultPresetText;
            arbre_->CreerRepertoireInstrument(preset, bank, s);
        }
}

void VstInstPresetInterface::DetachePartage()
{
    if (!partage_)
        return;
    std::lock_guard<std::mutex> verrou(sPresetTreeMutex);
    // The listener is removed before the tree is released, so no list change reaches this instance
    // afterwards.
    arbre_->RemovePresetTreeListener(this);
    arbre_ = nullptr;
    partage_ = false;
    PresetTree::ReleaseShared();
    // LastDelete runs only when the count drops to 0, that is, for the last instance to detach.
    if (--sNbrAttaches == 0)
        LastDelete();
}

void VstInstPresetInterface::LastDelete()
{
    // The shared tree goes with its last user (ReleaseShared above): its
    // destructor writes the cache and frees every bank it holds, also those
    // deletions had taken out of its lists. The preferences store is not
    // ours: it goes with the last instance of the plug-in (VstInstInterface),
    // which may outlive the last user of the shared tree.
}

void VstInstPresetInterface::AttacheArbre(PresetTree* arbre)
{
    // Leaving the shared tree first drops this instance's listener and its share of the count.
    if (partage_)
        DetachePartage();
    arbre_ = arbre;
    // The indices keep their values and are only wrapped into the new tree's lists.
    RafraichitListes();
}

long VstInstPresetInterface::CompteFichiers() const
{
    return arbre_ ? arbre_->GetNbrFichiers() : kNbrBanquesArbre;
}

long VstInstPresetInterface::GetNbrBanque(long bank) const
{
    // With a tree, only a negative bank is rejected here; the fixed tree also rejects banks from 5
    // up.
    if (arbre_)
        return bank < 0 ? 0 : arbre_->GetNbrBanque(int(bank));
    if (bank < 0 || bank >= kNbrBanquesArbre)
        return 0;
    return kSousBanquesParBanque[bank];
}

long VstInstPresetInterface::GetNbrInstrument(long bank, long subBank) const
{
    // GetNbrBanque returns 0 for a bad bank, so this one test also covers the bank. Example: bank
    // 4, sub-bank 5 passes (6 sub-banks) and holds 4 + 8 + 5 = 17 presets.
    if (subBank < 0 || subBank >= GetNbrBanque(bank))
        return 0;
    if (arbre_)
        return arbre_->GetNbrInstrument(int(bank), int(subBank));
    return 4 + 2 * bank + subBank;
}

// Example with nbr 5: 3 stays 3, 5 gives 0, -1 gives 4. With nbr 0 every index gives 0.
int64_t VstInstPresetInterface::Enroule(int64_t indice, int64_t nbr)
{
    if (indice >= 0 && indice < nbr)
        return indice;
    if (indice >= nbr)
        return 0;
    return nbr > 0 ? nbr - 1 : 0;
}

void VstInstPresetInterface::RafraichitListes()
{
    // The order matters: each count depends on the index above it after that index has been
    // wrapped.
    nbrFichiers_ = CompteFichiers();
    indiceFichier_ = Enroule(indiceFichier_, nbrFichiers_);
    nbrBanques_ = GetNbrBanque(static_cast<long>(indiceFichier_));
    indiceBanque_ = Enroule(indiceBanque_, nbrBanques_);
    nbrInstruments_ = GetNbrInstrument(static_cast<long>(indiceFichier_), static_cast<long>(indiceBanque_));
    indiceInstrument_ = Enroule(indiceInstrument_, nbrInstruments_);
}

// Without a tree this reports 6, the 5 banks plus "All", while nbrFichiers_ holds 5, so selectors
// wrap inside the real banks.
long VstInstPresetInterface::GetNbrFichiers() const
{
    // The tree counts its "All" entry; the fixed tree has none to reach.
    return arbre_ ? CompteFichiers() : CompteFichiers() + 1;
}

std::string VstInstPresetInterface::LectureNomInstrument(long bank, long subBank, long preset) const
{
    if (arbre_)
        return arbre_->lectureNomInstrument(int(bank), int(subBank), int(preset));
    // GetNbrInstrument also returns 0 for a bad bank or sub-bank, so the indexing below stays
    // inside the vectors.
    if (preset < 0 || preset >= GetNbrInstrument(bank, subBank))
        return kNomErreur;
    return NomsPresets()[static_cast<size_t>(bank)][static_cast<size_t>(subBank)][static_cast<size_t>(preset)];
}

std::string VstInstPresetInterface::LectureNomFichier(long bank) const
{
    if (arbre_)
        return arbre_->lectureNomFichier(int(bank));
    // Index 5 is allowed and names "All". Indices 0 to 4 give "Bank 1" to "Bank 5".
    if (bank < 0 || bank > kNbrBanquesArbre)
        return kNomErreur;
    return bank == kNbrBanquesArbre ? PresetTree::kAllName : "Bank " + std::to_string(bank + 1);
}

std::string VstInstPresetInterface::LectureNomBanque(long bank, long subBank) const
{
    if (arbre_)
        return arbre_->lectureNomBanque(int(bank), int(subBank));
    // Example: bank 1, sub-bank 0 gives "SubBank 2.1".
    if (subBank < 0 || subBank >= GetNbrBanque(bank))
        return kNomErreur;
    return "SubBank " + std::to_string(bank + 1) + "." + std::to_string(subBank + 1);
}

bool VstInstPresetInterface::bankNameExists(const char* name) const
{
    // Always false without a tree, so the fixed tree's names never count as existing here.
    return arbre_ && name && arbre_->SearchBankName(name) >= 0;
}

bool VstInstPresetInterface::subbankNameExists(const char* name, int bank) const
{
    if (!name)
        return false;
    // The lock is taken only when there is a tree; otherwise an empty Guard stands in. It holds
    // the list still for the whole scan.
    const PresetTree::Guard garde = arbre_ ? arbre_->Lock() : PresetTree::Guard();
    const long n = GetNbrBanque(bank);
    for (long s = 0; s < n; ++s)
        if (LectureNomBanque(bank, s) == name)
            return true;
    return false;
}

bool VstInstPresetInterface::presetNameExists(const char* name, int bank, int subBank) const
{
    if (!name)
        return false;
    const PresetTree::Guard garde = arbre_ ? arbre_->Lock() : PresetTree::Guard();
    const long n = GetNbrInstrument(bank, subBank);
    for (long p = 0; p < n; ++p)
        if (LectureNomInstrument(bank, subBank, p) == name)
            return true;
    return false;
}

bool VstInstPresetInterface::IsBankWritable(long bank) const
{
    return arbre_ && arbre_->IsBankWritable(int(bank));
}

void VstInstPresetInterface::GetNomFichier(char* out, long bank) const
{
    // out must hold kTailleCopieNom bytes; longer names are cut to 31 characters.
    CopieNom(out, LectureNomFichier(bank).c_str(), kTailleCopieNom);
}

void VstInstPresetInterface::GetNomBanque(char* out, long subBank, long bank) const
{
    // A negative bank stands for the current bank, read from the atomic index.
    if (bank < 0)
        bank = long(indiceFichier_);
    CopieNom(out, LectureNomBanque(bank, subBank).c_str(), kTailleCopieNom);
}

void VstInstPresetInterface::GetNomInstrument(char* out, long preset, long bank, long subBank) const
{
    if (bank < 0)
        bank = long(indiceFichier_);
    if (subBank < 0)
        subBank = long(indiceBanque_);
    CopieNom(out, LectureNomInstrument(bank, subBank, preset).c_str(), kTailleCopieNom);
}

namespace
{
// Opens the old MIDI template root-relative; null when it cannot be opened.
CCPFileIO* OuvreModele(const PluginSpecific& noms, const char* mode)
{
    // When the open fails, unique_ptr frees the file object. release() hands ownership of an
    // opened object to the caller.
    std::unique_ptr<CCPFileIO> fichier(CCPFileIO::GetFileIO(&noms));
    if (!fichier || fichier->Open(noms.controlMidiFile.c_str(), mode) != CCPFileIO::kOk)
        return nullptr;
    return fichier.release();
}
} // namespace

CCPFileIO* VstInstPresetInterface::OuvrirFichierControlMidiLecture() const
{
    return OuvreModele(specific_, "r");
}

CCPFileIO* VstInstPresetInterface::OuvrirFichierControlMidiEcriture() const
{
    return OuvreModele(specific_, "w");
}

void VstInstPresetInterface::NommeCourant()
{
    // The tree's names at the current place become both the pending names and the current ones;
    // only the current names also keep the origin.
    const Noms arbre = NomsArbre();
    SetNouveauxNoms(arbre.fichier.c_str(), arbre.banque.c_str(), arbre.instrument.c_str());
    PoseNomsCourants(arbre.fichier.c_str(), arbre.banque.c_str(), arbre.instrument.c_str(), arbre.origine.c_str());
}

void VstInstPresetInterface::PoseNomsCourants(const char* bank, const char* subBank, const char* preset,
                                              const char* origine)
{
    // Each name is cut to kTailleNom - 1 characters. Nothing but these copies runs under the lock.
    std::lock_guard<std::mutex> verrou(noms_);
    CopieNom(nomFichier_, bank, kTailleNom);
    CopieNom(nomBanque_, subBank, kTailleNom);
    CopieNom(nomInstrument_, preset, kTailleNom);
    CopieNom(nomOrigine_, origine, kTailleNom);
}

VstInstPresetInterface::Noms VstInstPresetInterface::NomsCourants() const
{
    std::lock_guard<std::mutex> verrou(noms_);
    // Builds strings from the buffers while the lock is held, so the four names belong to the same
    // moment.
    return {nomFichier_, nomBanque_, nomInstrument_, nomOrigine_};
}

std::string VstInstPresetInterface::NomFichierCourant() const
{
    std::lock_guard<std::mutex> verrou(noms_);
    return nomFichier_;
}

std::string VstInstPresetInterface::NomBanqueCourante() const
{
    std::lock_guard<std::mutex> verrou(noms_);
    return nomBanque_;
}

std::string VstInstPresetInterface::NomInstrumentCourant() const
{
    std::lock_guard<std::mutex> verrou(noms_);
    return nomInstrument_;
}

VstInstPresetInterface::Noms VstInstPresetInterface::NomsArbre() const
{
    // Takes no lock itself; callers that need the four names to agree hold the tree's Guard.
    return {NomFichierArbre(), NomBanqueArbre(), NomInstrumentArbre(), NomOrigineArbre()};
}

VstInstPresetInterface::Noms VstInstPresetInterface::NomsIci() const
{
    // A level with no entries keeps an empty name, and RetrouveSelection skips levels with empty
    // names.
    Noms ici;
    if (arbre_->GetNbBank() > 0)
        ici.fichier = NomFichierArbre();
    if (nbrBanques_ > 0)
        ici.banque = NomBanqueArbre();
    if (nbrInstruments_ > 0)
    {
        ici.instrument = NomInstrumentArbre();
        ici.origine = NomOrigineArbre();
    }
    return ici;
}

int VstInstPresetInterface::LitSousVerrou(const std::function<int(const Noms& ici, bool relu)>& lecture)
{
    // The Guard covers both the names taken here and the read, so the names belong to the place
    // the read starts from.
    PresetTree::Guard hold = arbre_->Lock();
    const Noms ici = NomsIci();
    return arbre_->ReadUnderLock([this, &ici, &lecture](bool relu) {
        // After a re-read, the place is found again with the names taken before it, then lecture
        // runs at the found place.
        if (relu)
            RetrouveSelection(ici);
        return lecture(ici, relu);
    });
}

std::string VstInstPresetInterface::NomOrigineArbre() const
{
    return NomOrigine(long(indiceFichier_), long(indiceBanque_), long(indiceInstrument_));
}

std::string VstInstPresetInterface::NomOrigine(long bank, long subBank, long preset) const
{
    // Only the "All" bank, which comes right after the real banks (index GetNbBank()), has
    // origins.
    if (!arbre_ || bank != arbre_->GetNbBank())
        return std::string();
    PresetTree::Guard hold = arbre_->Lock();
    const CBank* all = arbre_->GetBankAt(int(bank));
    const CSubBank* sub = all ? all->GetSubBankAt(int(subBank)) : nullptr;
    const CPreset* entree = sub ? sub->GetPresetAt(int(preset)) : nullptr;
    // An originBank below 0 means the entry names no real bank, which gives an empty string.
    return entree && entree->originBank >= 0 ? arbre_->lectureNomFichier(entree->originBank) : std::string();
}

bool VstInstPresetInterface::PorteNoms(long bank, long subBank, long preset, const Noms& noms,
                                       bool avecOrigine) const
{
    if (arbre_->lectureNomInstrument(int(bank), int(subBank), int(preset)) != noms.instrument)
        return false;
    // An empty origin accepts any entry, and avecOrigine false checks the preset name alone.
    return !avecOrigine || noms.origine.empty() || NomOrigine(bank, subBank, preset) == noms.origine;
}

void VstInstPresetInterface::RetrouveSelection()
{
    if (!arbre_)
        return;
    // The names are read under the tree's lock too: a move of this
    // instance's place that runs meanwhile has finished, names included.
    PresetTree::Guard hold = arbre_->Lock();
    RetrouveSelection(NomsCourants());
}

void VstInstPresetInterface::RetrouveSelection(const Noms& noms)
{
    if (!arbre_)
        return;
    PresetTree::Guard hold = arbre_->Lock();
    // The bank count is taken fresh because the list may have grown or shrunk since it was cached.
    nbrFichiers_ = CompteFichiers();
    // The index is kept when it still carries the name; otherwise it moves to the first bank of
    // that name. When no bank has the name, the index is kept.
    if (!noms.fichier.empty() && arbre_->lectureNomFichier(int(indiceFichier_)) != noms.fichier)
        for (long b = 0; b < nbrFichiers_; ++b)
            if (arbre_->lectureNomFichier(int(b)) == noms.fichier)
            {
                indiceFichier_ = b;
                break;
            }
    const long bank = long(indiceFichier_);
    // The sub-bank is looked up in the bank just settled, which may differ from the one before.
    if (!noms.banque.empty() && arbre_->lectureNomBanque(int(bank), int(indiceBanque_)) != noms.banque)
        for (long s = 0; s < GetNbrBanque(bank); ++s)
            if (arbre_->lectureNomBanque(int(bank), int(s)) == noms.banque)
            {
                indiceBanque_ = s;
                break;
            }
    const long subBank = long(indiceBanque_);
    // In "All" an entry of the held preset's real bank first; the name alone
    // when that bank is no longer there under its name.
    if (!noms.instrument.empty() && !PorteNoms(bank, subBank, long(indiceInstrument_), noms, true))
        for (const bool avecOrigine : {true, false})
        {
            // The first pass needs the origin too, the second the name only. Example: "All" lists
            // two "Lead" entries, from banks A and B; with B held, the first pass finds B's entry
            // even when A's comes first.
            long p = 0;
            while (p < GetNbrInstrument(bank, subBank) && !PorteNoms(bank, subBank, p, noms, avecOrigine))
                ++p;
            if (p < GetNbrInstrument(bank, subBank))
            {
                indiceInstrument_ = p;
                break;
            }
        }
    // Wraps any index now past its list's end and refreshes the three cached counts.
    RafraichitListes();
}

void VstInstPresetInterface::SetNouveauxNoms(const char* bank, const char* subBank, const char* preset)
{
    std::lock_guard<std::mutex> verrou(noms_);
    CopieNom(nouveauNomFichier_, bank, kTailleNom);
    CopieNom(nouveauNomBanque_, subBank, kTailleNom);
    CopieNom(nouveauNomInstrument_, preset, kTailleNom);
}

void VstInstPresetInterface::GetNouveauxNoms(char* bank, char* subBank, char* preset) const
{
    std::lock_guard<std::mutex> verrou(noms_);
    // Each pending name is copied out cut to 31 characters and a NUL.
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
    // A null at any level ends the walk and gives a null result.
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
    // The "All" entry sits right after the real banks; its presets are replaced by the real
    // preset's folder numbers.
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

bool VstInstPresetInterface::DansAll() const
{
    return arbre_ && indiceFichier_ == arbre_->GetNbBank();
}

// A rename sorts the list again: the current place follows the current item
// by its name (its new name when it is the one renamed). The tree's own call
// of the listener has already looked for the old names.
int VstInstPresetInterface::RenommeFichier(long bank, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    // Decided before the rename, because the rename sorts the list and the indices can then point
    // elsewhere.
    const bool courant = bank == indiceFichier_;
    Noms suivis = NomsArbre();
    // The current item is followed by its new name; any other item keeps the names it had.
    if (courant)
        suivis.fichier = nom;
    const int statut = arbre_->EcritureNomFichier(nom, int(bank));
    if (statut >= 0)
    {
        if (courant)
        {
            std::lock_guard<std::mutex> verrou(noms_);
            // The stored current name follows at once, so it matches the tree's new name.
            CopieNom(nomFichier_, nom.c_str(), kTailleNom);
        }
        // Run even when another item was renamed: the sort may have moved the current item to
        // another index.
        RetrouveSelection(suivis);
    }
    return statut;
}

int VstInstPresetInterface::RenommeBanque(long bank, long subBank, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    // The sub-bank is current only inside the current bank.
    const bool courant = bank == indiceFichier_ && subBank == indiceBanque_;
    Noms suivis = NomsArbre();
    if (courant)
        suivis.banque = nom;
    const int statut = arbre_->EcritureNomBanque(nom, int(bank), int(subBank));
    if (statut >= 0)
    {
        if (courant)
        {
            std::lock_guard<std::mutex> verrou(noms_);
            CopieNom(nomBanque_, nom.c_str(), kTailleNom);
        }
        RetrouveSelection(suivis);
    }
    return statut;
}

int VstInstPresetInterface::RenommeInstrument(long bank, long subBank, long preset, const std::string& nom)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    // All three indices must match for the preset to be the current one.
    const bool courant = bank == indiceFichier_ && subBank == indiceBanque_ && preset == indiceInstrument_;
    Noms suivis = NomsArbre();
    if (courant)
        suivis.instrument = nom;
    const int statut = arbre_->EcritureNomInstrument(nom, int(bank), int(subBank), int(preset));
    if (statut >= 0)
    {
        if (courant)
        {
            std::lock_guard<std::mutex> verrou(noms_);
            CopieNom(nomInstrument_, nom.c_str(), kTailleNom);
        }
        RetrouveSelection(suivis);
    }
    return statut;
}

// Whether the deleted item is the current one is decided before the tree
// changes: afterwards an item behind it has taken its index. Another item
// going leaves the current one found again by its names; the current one
// going leaves its level (and those below) at their first entry.
int VstInstPresetInterface::SupprimeFichier(long bank, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    // Taken before the deletion, so another item going can be followed by these names.
    const Noms avant = NomsArbre();
    const bool courant = bank == indiceFichier_;
    const int statut = arbre_->SuprimeRepertoireFichier(int(bank));
    if (statut >= 0 && courant)
    {
        // The current bank went, so the place falls back to the first entry at every level.
        indiceFichier_ = indiceBanque_ = indiceInstrument_ = 0;
        RafraichitListes();
    }
    else if (statut >= 0)
        RetrouveSelection(avant);
    // False when the deletion failed, whatever the indices were.
    if (etaitCourant)
        *etaitCourant = statut >= 0 && courant;
    return statut;
}

int VstInstPresetInterface::SupprimeBanque(long bank, long subBank, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    const Noms avant = NomsArbre();
    const bool courant = bank == indiceFichier_ && subBank == indiceBanque_;
    const int statut = arbre_->SuprimeRepertoireBanque(int(bank), int(subBank));
    if (statut >= 0 && courant)
    {
        // The bank index stays; the sub-bank and preset fall back to their first entries.
        indiceBanque_ = indiceInstrument_ = 0;
        RafraichitListes();
    }
    else if (statut >= 0)
        RetrouveSelection(avant);
    if (etaitCourant)
        *etaitCourant = statut >= 0 && courant;
    return statut;
}

int VstInstPresetInterface::SupprimeInstrument(long bank, long subBank, long preset, bool* etaitCourant)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    PresetTree::Guard hold = arbre_->Lock();
    const Noms avant = NomsArbre();
    const bool courant = bank == indiceFichier_ && subBank == indiceBanque_ && preset == indiceInstrument_;
    const int statut = arbre_->SuprimeRepertoireInstrument(int(bank), int(subBank), int(preset));
    if (statut >= 0 && courant)
    {
        // Only the preset falls back to its first entry; the bank and sub-bank stay.
        indiceInstrument_ = 0;
        RafraichitListes();
    }
    else if (statut >= 0)
        RetrouveSelection(avant);
    if (etaitCourant)
        *etaitCourant = statut >= 0 && courant;
    return statut;
}

int VstInstPresetInterface::SupprimeRepertoireFichier(long bank)
{
    bool courant = false;
    const int statut = SupprimeFichier(bank, &courant);
    // The plug-in's selection call loads whatever now sits at the first bank, sub-bank and preset.
    if (courant)
        SetIndicePreset(0, 0, 0);
    return statut;
}

int VstInstPresetInterface::SupprimeRepertoireBanque(long bank, long subBank)
{
    bool courant = false;
    const int statut = SupprimeBanque(bank, subBank, &courant);
    if (courant)
    {
        // Two selection calls: the sub-bank first, then the preset in it.
        SetIndiceBanque(0);
        SetIndiceInstrument(0);
    }
    return statut;
}

int VstInstPresetInterface::SupprimeRepertoireInstrument(long bank, long subBank, long preset)
{
    bool courant = false;
    const int statut = SupprimeInstrument(bank, subBank, preset, &courant);
    if (courant)
        SetIndiceInstrument(0);
    return statut;
}

// ---- Bank files ----

int VstInstPresetInterface::ImportBank(CCPFileIO* file, CBank::ImportReport report, bool seulementNouvelle)
{
    if (!arbre_)
        return PresetTree::kErrBad;
    // The tree's Guard is held only inside ImportSousVerrou, so it has been released by the time
    // the message box below is shown.
    const int statut = ImportSousVerrou(file, seulementNouvelle);
    // The box waits for the user: it comes once the library is free again,
    // so that this process's instances and other processes go on meanwhile.
    if (statut == CBank::kErrNotBankFile)
        CBank::ErrImportMsg(report);
    return statut;
}

int VstInstPresetInterface::ImportSousVerrou(CCPFileIO* file, bool seulementNouvelle)
{
    PresetTree::Guard hold = arbre_->Lock();
    const Noms avant = NomsArbre();
    // Caller reporting is asked for here, because the message box is shown by ImportBank after the
    // lock is gone.
    const int statut = arbre_->ImportBank(file, CBank::ImportReport::Caller, seulementNouvelle);
    // On failure the selection is left as it was, since the tree is unchanged.
    if (statut != CBank::kOk)
        return statut;
    // A new bank can sort in ahead of the current one, so the place is found again by the names
    // taken before.
    RetrouveSelection(avant);
    return CBank::kOk;
}

// The export reads the folders by number: like a load, it holds its place by
// names, and writes nothing when another process took the place away.
int VstInstPresetInterface::Exporte(CCPFileIO* file, int kind)
{
    // 1 is the failure value for the whole export, both here and below.
    if (!file || !arbre_)
        return 1;
    const int statut = LitSousVerrou([this, file, kind](const Noms& ici, bool) {
        long bank = 0;
        long subBank = 0;
        long preset = 0;
        // When the names no longer match, or there is no preset at the place, the lambda returns
        // kErrBad and nothing is written.
        if (!PorteNomsExportes(ici, kind) || !EmplacementCourant(bank, subBank, preset))
            return int(CBank::kErrBad);
        CBank exportee(&arbre_->Specific());
        // The export uses the real folder numbers from EmplacementCourant, so an "All" entry
        // exports its real preset.
        return exportee.ExportBank(file, kind, arbre_->Specific().saveFolder, int(bank), int(subBank), int(preset));
    });
    // kOk gives 0; any other status, a lock failure among them, gives 1.
    return statut == CBank::kOk ? 0 : 1;
}

bool VstInstPresetInterface::PorteNomsExportes(const Noms& noms, int kind) const
{
    // In "All" the check always goes down to the preset, because an entry there stands for a
    // single real preset. Example: kExportBank in a real bank checks the bank name only.
    const bool jusquAuPreset = kind == CBank::kExportPreset || DansAll();
    const bool jusquALaSousBanque = jusquAuPreset || kind == CBank::kExportSubBank;
    if (NomFichierArbre() != noms.fichier)
        return false;
    if (jusquALaSousBanque && NomBanqueArbre() != noms.banque)
        return false;
    // The preset check also compares the origin, so an "All" entry from another bank with the same
    // name is not accepted.
    return !jusquAuPreset || PorteNoms(long(indiceFichier_), long(indiceBanque_), long(indiceInstrument_), noms, true);
}

int VstInstPresetInterface::ExportBank(CCPFileIO* file)
{
    return Exporte(file, CBank::kExportBank);
}

int VstInstPresetInterface::ExportSubbank(CCPFileIO* file)
{
    return Exporte(file, CBank::kExportSubBank);
}

int VstInstPresetInterface::ExportPreset(CCPFileIO* file)
{
    return Exporte(file, CBank::kExportPreset);
}
