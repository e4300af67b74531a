#pragma once
#include <cstddef>
#include <cstdint>

// The preset face of the plug-in as the preset selectors use it: the cached
// list lengths and the current bank, sub-bank and preset. Until the preset
// library exists the lists come from a small fixed tree, so the selectors can
// move through lists of different lengths.
class VstInstPresetInterface
{
public:
    VstInstPresetInterface();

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

protected:
    // Banks in the tree, as a fresh count.
    long CompteFichiers() const;
    // Refreshes the three cached counts and brings the indices back into
    // their lists, as a preset load does.
    void RafraichitListes();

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
