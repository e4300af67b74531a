#pragma once
#include <string>
#include <vector>

#include "TempDataRoot.h"

// Builds bank, sub-bank and preset folders under a test's data root as the
// library lays them out: save/P b/NomPreset, .../B s/NomBanque,
// .../I p/NomInstrument and Parametres.
class PresetFolders
{
public:
    explicit PresetFolders(const TempDataRoot& root) : root_(root) {}

    void Bank(int bank, const std::string& name) const;
    void SubBank(int bank, int subBank, const std::string& name) const;
    void Preset(int bank, int subBank, int preset, const std::string& name,
                const std::string& parameters = "") const;

    static std::string BankPath(int bank);
    static std::string SubBankPath(int bank, int subBank);
    static std::string PresetPath(int bank, int subBank, int preset);

private:
    const TempDataRoot& root_;
};
