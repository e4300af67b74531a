/*
 * Builds the root-relative paths of banks, sub-banks and presets by joining prefixed numbers with
 * the product's separator, each level nested in the one above, and turns a relative path into an
 * absolute one under the product's data root.
 */
#include "PresetPaths.h"

#include "CCPFileIO.h"
#include "DataRoot.h"
#include "PluginSpecific.h"

std::string PresetPaths::Join(const PluginSpecific* names, const std::string& folder, const std::string& entry)
{
    // names must not be null: the separator comes from it.
    return folder + names->separator + entry;
}

std::string PresetPaths::Numbered(const char* prefix, int number)
{
    return prefix + std::to_string(number);
}

std::string PresetPaths::BankFolder(const PluginSpecific* names, int bank)
{
    return Join(names, names->saveFolder, Numbered(CCPFileIO::FICHIER_STRING, bank));
}

std::string PresetPaths::SubBankFolder(const PluginSpecific* names, const std::string& bankPath, int subBank)
{
    return Join(names, bankPath, Numbered(CCPFileIO::BANQUE_STRING, subBank));
}

std::string PresetPaths::PresetFolder(const PluginSpecific* names, const std::string& bankPath, int subBank,
                                      int preset)
{
    return Join(names, SubBankFolder(names, bankPath, subBank), Numbered(CCPFileIO::INSTRUMENT_STRING, preset));
}

std::string PresetPaths::Absolute(const PluginSpecific* names, const std::string& relative)
{
    const std::string root = DataRoot::ForProduct(names != nullptr ? names->folderName : std::string());
    // An empty relative path gives the root itself, with no trailing slash.
    return relative.empty() ? root : root + "/" + relative;
}
