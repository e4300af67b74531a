#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class CPreset;
class PresetTree;

// The preset face of the plug-in as the preset selectors use it: the cached
// list lengths and the current bank, sub-bank and preset. Attached to the
// process-wide preset tree, the lists and names are the library's; a shell
// with no library attached (tests of the selector road) moves through a small
// fixed tree of different list lengths and has no files.
class VstInstPresetInterface
{
public:
    VstInstPresetInterface();
    virtual ~VstInstPresetInterface() = default;

    // Lists and names come from this tree from now on (null: the fixed
    // tree). The tree is not owned.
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
    // A preset's name; "Error" for one that does not exist.
    const char* LectureNomInstrument(long bank, long subBank, long preset) const;

    // Bytes of each current and pending name, NUL included.
    static constexpr size_t kTailleNom = 1024;
    // Bytes each copy out of a name writes, NUL included.
    static constexpr size_t kTailleCopieNom = 32;
    // The names the next save or path change uses (each cut to the buffer).
    void SetNouveauxNoms(const char* bank, const char* subBank, const char* preset);
    // Copies them out, at most 31 characters and a NUL each.
    void GetNouveauxNoms(char* bank, char* subBank, char* preset) const;
    const char* NomFichierCourant() const { return nomFichier_; }
    const char* NomBanqueCourante() const { return nomBanque_; }
    const char* NomInstrumentCourant() const { return nomInstrument_; }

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

    // Renames a bank, sub-bank or preset of the attached tree: 0, or the
    // tree's status (negative; also without a tree).
    int RenommeFichier(long bank, const std::string& nom);
    int RenommeBanque(long bank, long subBank, const std::string& nom);
    int RenommeInstrument(long bank, long subBank, long preset, const std::string& nom);

    // Deletes a bank, sub-bank or preset: 0, or the tree's status. The
    // current place keeps pointing at the same item when one before it goes;
    // `etaitCourant` tells whether the current one itself went (the caller
    // then loads what the indices now point at). Whether it is the current
    // one is decided before the tree changes.
    int SupprimeFichier(long bank, bool* etaitCourant = nullptr);
    int SupprimeBanque(long bank, long subBank, bool* etaitCourant = nullptr);
    int SupprimeInstrument(long bank, long subBank, long preset, bool* etaitCourant = nullptr);

protected:
    // Banks in the tree, as a fresh count.
    long CompteFichiers() const;
    // Refreshes the three cached counts and brings the indices back into
    // their lists, as a preset load does.
    void RafraichitListes();

    PresetTree* arbre_ = nullptr;
    int64_t nbrFichiers_ = 0;      // banks
    int64_t nbrBanques_ = 0;       // sub-banks of the current bank
    int64_t nbrInstruments_ = 0;   // presets of the current sub-bank
    int64_t indiceFichier_ = 0;    // current bank, 0..nbrFichiers_-1
    int64_t indiceBanque_ = 0;     // current sub-bank
    int64_t indiceInstrument_ = 0; // current preset
    // Current and pending bank, sub-bank and preset names, NUL-terminated.
    char nomFichier_[kTailleNom] = {};
    char nomBanque_[kTailleNom] = {};
    char nomInstrument_[kTailleNom] = {};
    char nouveauNomFichier_[kTailleNom] = {};
    char nouveauNomBanque_[kTailleNom] = {};
    char nouveauNomInstrument_[kTailleNom] = {};
};
