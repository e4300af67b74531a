#pragma once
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
};
