#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "CBank.h"
#include "PluginSpecific.h"
#include "PresetTreeListener.h"

class CCPFileIO;
class CPreset;
class PresetTree;

// The preset face of the plug-in: the cached list lengths and the current
// bank, sub-bank and preset, by index and by name. Attached to the
// process-wide preset tree, the lists and names are the library's; a shell
// with no library attached (tests of the selector road) moves through a small
// fixed tree of different list lengths and has no files.
//
// Every instance attached to the tree listens to it: when any instance (or
// another process, through a rebuild) changes a list, the current place is
// found again by its names, so sorting never moves the selection to another
// item.
//
// Threads: the tree calls every listener from the thread that changed it,
// so another instance's thread finds this one's place again while this
// instance's own threads select, load and read. The indices and counts are
// atomic (the audio thread reads the counts for bank select and program
// changes); the names are copied in and out under this instance's own lock,
// which is held for nothing else. A re-find and this instance's own moves
// of its place all run under the tree's lock, so they never interleave.
class VstInstPresetInterface : public PresetTreeListener
{
public:
    // The product's folder and the identifier of the first record of its
    // tree cache and bank files; bank files end in kExportExt.
    static constexpr const char* kFolderName = "Korvane2";
    static constexpr const char* kFirstChunkName = "ZELK";
    static constexpr const char* kExportExt = ".kpt";

    VstInstPresetInterface();
    ~VstInstPresetInterface() override;
    VstInstPresetInterface(const VstInstPresetInterface&) = delete;
    VstInstPresetInterface& operator=(const VstInstPresetInterface&) = delete;

    // The product's names as every file object and tree of it uses them.
    static PluginSpecific NomsProduit();
    const PluginSpecific& Specific() const { return specific_; }

    // Joins the process-wide tree, creating it for the first instance, and
    // listens to it; the last instance to let go of it deletes it (and the
    // preferences store) through LastDelete.
    void AttachePartage();
    // A library without a user bank gets the default one, so that a sound
    // can be saved from the first run on (factory banks take no changes).
    // A user bank or sub-bank left empty (a first start killed while making
    // the default bank) gets its default sub-bank and preset.
    void AssureBanqueUtilisateur();
    // Lists and names come from this tree from now on (null: the fixed
    // tree). The tree is not owned, and this instance does not listen to it.
    void AttacheArbre(PresetTree* arbre);
    PresetTree* Arbre() const { return arbre_; }

    // Sub-banks of a bank; 0 for a bank that does not exist.
    long GetNbrBanque(long bank) const;
    // Presets of a sub-bank; 0 for a sub-bank that does not exist.
    long GetNbrInstrument(long bank, long subBank) const;
    // Entries of the bank list as the library counts them: the real banks
    // and the "All" entry after them (which the stand-in's selectors do not
    // reach).
    long GetNbrFichiers() const;
    // A bank's, sub-bank's or preset's name; "Error" for one that does not
    // exist ("All" for the entry after the real banks).
    std::string LectureNomFichier(long bank) const;
    std::string LectureNomBanque(long bank, long subBank) const;
    std::string LectureNomInstrument(long bank, long subBank, long preset) const;
    // Whether a real bank, a sub-bank of that bank or a preset of that
    // sub-bank of exactly that name exists (false when the bank or the
    // sub-bank does not).
    bool bankNameExists(const char* name) const;
    bool subbankNameExists(const char* name, int bank) const;
    bool presetNameExists(const char* name, int bank, int subBank) const;
    // Whether a bank takes changes (a user bank).
    bool IsBankWritable(long bank) const;

    // Bytes of each current and pending name, NUL included.
    static constexpr size_t kTailleNom = 1024;
    // Bytes each copy out of a name writes, NUL included.
    static constexpr size_t kTailleCopieNom = 32;
    // The names the next save or path change uses (each cut to the buffer).
    void SetNouveauxNoms(const char* bank, const char* subBank, const char* preset);
    // Copies them out, at most 31 characters and a NUL each.
    void GetNouveauxNoms(char* bank, char* subBank, char* preset) const;
    // Copies a name out, at most 31 characters and a NUL, into a buffer of
    // kTailleCopieNom bytes. A bank or sub-bank index below 0 stands for the
    // current one.
    void GetNomFichier(char* out, long bank) const;
    void GetNomBanque(char* out, long subBank, long bank) const;
    void GetNomInstrument(char* out, long preset, long bank, long subBank) const;
    // The old MIDI template ("save/controlMidi"), opened for reading or
    // writing; the caller owns the open file object. Null when it cannot be
    // opened.
    CCPFileIO* OuvrirFichierControlMidiLecture() const;
    CCPFileIO* OuvrirFichierControlMidiEcriture() const;
    // Copies of the current names.
    std::string NomFichierCourant() const;
    std::string NomBanqueCourante() const;
    std::string NomInstrumentCourant() const;

    int64_t GetIndiceFichier() const { return indiceFichier_; }
    int64_t GetIndiceBanque() const { return indiceBanque_; }
    int64_t GetIndiceInstrument() const { return indiceInstrument_; }
    int64_t NbrFichiers() const { return nbrFichiers_; }
    int64_t NbrBanques() const { return nbrBanques_; }
    int64_t NbrInstruments() const { return nbrInstruments_; }

    // Names of the current bank, sub-bank and preset; empty without a tree
    // or when the list is empty.
    std::string NomFichierArbre() const;
    std::string NomBanqueArbre() const;
    std::string NomInstrumentArbre() const;

    // The folder numbers of the current preset: for an entry of the "All"
    // bank those of the real preset it lists. False when no preset is there.
    bool EmplacementCourant(long& bank, long& subBank, long& preset) const;
    // The preset object at the current place, null when there is none.
    CPreset* PresetCourant() const;
    // Whether the current place is an entry of the "All" bank.
    bool DansAll() const;

    // Renames a bank, sub-bank or preset of the attached tree: 0, or the
    // tree's status (negative; also without a tree).
    int RenommeFichier(long bank, const std::string& nom);
    int RenommeBanque(long bank, long subBank, const std::string& nom);
    int RenommeInstrument(long bank, long subBank, long preset, const std::string& nom);

    // Deletes a bank, sub-bank or preset: 0, or the tree's status. The
    // current place keeps pointing at the same item when another one goes;
    // `etaitCourant` tells whether the current one itself went (the caller
    // then loads what the indices now point at). Whether it is the current
    // one is decided before the tree changes.
    int SupprimeFichier(long bank, bool* etaitCourant = nullptr);
    int SupprimeBanque(long bank, long subBank, bool* etaitCourant = nullptr);
    int SupprimeInstrument(long bank, long subBank, long preset, bool* etaitCourant = nullptr);

    // The same, loading the preset that takes the current one's place when
    // the current item went (its level and those below at their first
    // entry; a deleted sub-bank loads twice, through the sub-bank and then
    // the preset selection).
    int SupprimeRepertoireFichier(long bank);
    int SupprimeRepertoireBanque(long bank, long subBank);
    int SupprimeRepertoireInstrument(long bank, long subBank, long preset);

    // Selection and saving, which the plug-in implements by loading and
    // storing its sound.
    virtual long SetIndicePreset(long bank, long subBank, long preset) = 0;
    virtual long SetIndiceBanque(long subBank) = 0;
    virtual long SetIndiceInstrument(long preset) = 0;
    virtual long WriteKorvaneParameter() = 0;

    // Reads an open bank file into a new bank, named after the name it
    // stores, made unique with a counter ("Bass", "Bass0", "Bass1"...): 0,
    // or the negative status of the bank reader (the tree is then unchanged).
    // A file that is no bank file is told in the log, or in the reader's
    // message box for the user's own import, once the library's locks are
    // released (CBank::kErrNotBankFile). With seulementNouvelle (the
    // autoloader), a bank whose name the library already holds, perhaps
    // imported by another process a moment ago, is left alone and 0 returned.
    int ImportBank(CCPFileIO* file, CBank::ImportReport report = CBank::ImportReport::Log,
        bool seulementNouvelle = false);
    // Writes the current bank, sub-bank or preset as a bank file into an
    // open file: 0, or 1 without a file, when the writer fails, or when
    // another process took away the bank, sub-bank or preset exported (by
    // its name) since this instance's tree was read (nothing is then
    // written).
    int ExportBank(CCPFileIO* file);
    int ExportSubbank(CCPFileIO* file);
    int ExportPreset(CCPFileIO* file);

    // PresetTreeListener: the current place is found again by its names.
    void BankListChanged() override { RetrouveSelection(); }
    void SubBankListChanged() override { RetrouveSelection(); }
    void PresetListChanged() override { RetrouveSelection(); }

protected:
    // Banks in the tree, as a fresh count.
    long CompteFichiers() const;
    // The wrap of an index into a list of nbr entries: past the end gives
    // the first entry, below 0 the last (0 for an empty list).
    static int64_t Enroule(int64_t indice, int64_t nbr);
    // Refreshes the three cached counts and wraps the indices into their
    // lists, as a preset load does.
    void RafraichitListes();
    // The current names become the tree's names at the current place.
    void NommeCourant();
    // Sets the three current names (each cut to its buffer).
    // `origine`: for an entry of "All", the name of the real bank it lists.
    void PoseNomsCourants(const char* bank, const char* subBank, const char* preset, const char* origine = "");
    // Finds the current bank, sub-bank and preset again by their current
    // names, level by level; a level whose name is not found keeps its index,
    // and so does a level whose index still carries its name: of two presets
    // of one name, the one held stays held. An entry of "All" is found again
    // among those that list a preset of its real bank.
    void RetrouveSelection();
    struct Noms
    {
        std::string fichier, banque, instrument;
        std::string origine; // for an entry of "All": the name of its real bank
    };
    // The same by the given names.
    void RetrouveSelection(const Noms& noms);
    // The tree's names at the current place.
    Noms NomsArbre() const;
    // The same, empty for a level without entries there.
    Noms NomsIci() const;
    // Runs a read of the current place's files by folder numbers under the
    // data root's lock. The place is held by its names taken first: when
    // another process changed the folders, whose numbers may now name
    // another bank's, the tree is read again and the place found again by
    // those names before `lecture` runs. `lecture` gets the names and is
    // told whether the tree was read again. Returns what `lecture` returns,
    // or FolderLock::kErrLock when the lock cannot be taken.
    int LitSousVerrou(const std::function<int(const Noms& ici, bool relu)>& lecture);
    // For an entry of "All", the name of the real bank it lists; empty
    // otherwise.
    std::string NomOrigineArbre() const;

    // The current names, copied under the names' lock.
    Noms NomsCourants() const;

    PresetTree* arbre_ = nullptr;
    std::atomic<int64_t> nbrFichiers_{0};      // banks
    std::atomic<int64_t> nbrBanques_{0};       // sub-banks of the current bank
    std::atomic<int64_t> nbrInstruments_{0};   // presets of the current sub-bank
    std::atomic<int64_t> indiceFichier_{0};    // current bank, 0..nbrFichiers_-1
    std::atomic<int64_t> indiceBanque_{0};     // current sub-bank
    std::atomic<int64_t> indiceInstrument_{0}; // current preset

private:
    // Gives an empty bank its default sub-bank and preset, and an empty
    // sub-bank its default preset.
    void CompleteBanque(int bank);
    // The import itself, under the tree's lock.
    int ImportSousVerrou(CCPFileIO* file, bool seulementNouvelle);
    // Guards the six name buffers; nothing else is done while it is held.
    mutable std::mutex noms_;
    // Current and pending bank, sub-bank and preset names, NUL-terminated.
    char nomFichier_[kTailleNom] = {};
    char nomBanque_[kTailleNom] = {};
    char nomInstrument_[kTailleNom] = {};
    char nomOrigine_[kTailleNom] = {};
    char nouveauNomFichier_[kTailleNom] = {};
    char nouveauNomBanque_[kTailleNom] = {};
    char nouveauNomInstrument_[kTailleNom] = {};

    // Whether the preset at that place has the preset name (and, in "All",
    // the real bank) of `noms`.
    bool PorteNoms(long bank, long subBank, long preset, const Noms& noms, bool avecOrigine) const;
    std::string NomOrigine(long bank, long subBank, long preset) const;

    // Lets go of the shared tree (LastDelete for the last instance).
    void DetachePartage();
    // The last attached instance's shutdown of the shared objects: the tree
    // (which writes its cache and frees every bank it holds) and the
    // preferences store.
    static void LastDelete();
    int Exporte(CCPFileIO* file, int kind);
    // Whether the current place still carries the names `noms` at every
    // level an export of `kind` writes (for an entry of "All", down to its
    // preset and real bank).
    bool PorteNomsExportes(const Noms& noms, int kind) const;

    PluginSpecific specific_;
    bool partage_ = false;
};
