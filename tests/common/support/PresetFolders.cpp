/*
 * Spells bank, sub-bank and preset folder paths relative to the data root, each nested in the one
 * above, and writes their name and parameter files through the test's TempDataRoot.
 */
#include "PresetFolders.h"

std::string PresetFolders::BankPath(int bank)
{
    return "save/P" + std::to_string(bank);
}

std::string PresetFolders::SubBankPath(int bank, int subBank)
{
    return BankPath(bank) + "/B" + std::to_string(subBank);
}

std::string PresetFolders::PresetPath(int bank, int subBank, int preset)
{
    // E.g. bank 0, sub-bank 1, preset 2 gives save/P0/B1/I2.
    return SubBankPath(bank, subBank) + "/I" + std::to_string(preset);
}

void PresetFolders::Bank(int bank, const std::string& name) const
{
    root_.WriteFile(BankPath(bank) + "/NomPreset", name);
}

void PresetFolders::SubBank(int bank, int subBank, const std::string& name) const
{
    root_.WriteFile(SubBankPath(bank, subBank) + "/NomBanque", name);
}

void PresetFolders::Preset(int bank, int subBank, int preset, const std::string& name,
                           const std::string& parameters) const
{
    root_.WriteFile(PresetPath(bank, subBank, preset) + "/NomInstrument", name);
    // Parametres is written even when empty, so every preset folder holds both files.
    root_.WriteFile(PresetPath(bank, subBank, preset) + "/Parametres", parameters);
}
