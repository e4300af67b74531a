#pragma once
#include <string>

class PluginSpecific;

// Root-relative paths of the numbered preset folders:
//   save / "P" b                       a bank folder, name file "NomPreset"
//   bank folder / "B" s                a sub-bank folder, name file "NomBanque"
//   bank folder / "B" s / "I" p        a preset folder, "NomInstrument" and "Parametres"
// Numbers in plain decimal; bare numbers name the temporary folders of a
// renumbering and never clash with the prefixed names.
namespace PresetPaths
{
std::string Join(const PluginSpecific* names, const std::string& folder, const std::string& entry);
std::string BankFolder(const PluginSpecific* names, int bank);
std::string SubBankFolder(const PluginSpecific* names, const std::string& bankPath, int subBank);
std::string PresetFolder(const PluginSpecific* names, const std::string& bankPath, int subBank, int preset);
// "P3", "B0", "I12".
std::string Numbered(const char* prefix, int number);

// Hidden folders of the save folder that the scan never lists: a bank being
// imported (renamed into its "P" b only when whole) and a folder being
// deleted (renamed away in one step, then emptied).
constexpr const char* kImportPrefix = ".import-";
constexpr const char* kDeletePrefix = ".supprime-";
// The absolute path of a root-relative entry.
std::string Absolute(const PluginSpecific* names, const std::string& relative);
} // namespace PresetPaths
