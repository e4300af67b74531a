/*
 * Keeps the second level of the library, a list of presets, in step with its numbered folders on
 * disk. Each entry records whether this sub-bank owns the preset, so the "All" bank can list
 * presets held by other sub-banks without deleting them. Adding, removing and sorting change both
 * the list and the folders named by the presets' indices, and the index of each preset is kept
 * equal to its folder number. Owned presets that are removed move to removed_, so pointers to them
 * held elsewhere stay valid.
 */
#include "CSubBank.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "CCPFileIO.h"
#include "PluginSpecific.h"
#include "PresetPaths.h"
#include "Quarantine.h"
#include "Renumerotation.h"
#include "SuppressionDossier.h"

CSubBank::CSubBank(const PluginSpecific* names) : specific(names) {}

// The copy owns new copies of every preset, numbered from 0 upward in list order whatever their
// indices were in the source.
CSubBank::CSubBank(const CSubBank& other) : index(other.index), specific(other.specific), name(other.name)
{
    for (const Entry& entry : other.presets_)
    {
        auto* copy = new CPreset(*entry.preset);
        copy->index = int(presets_.size());
        presets_.push_back({copy, true});
    }
}

CSubBank::~CSubBank()
{
    ClearPresets();
}

int CSubBank::ClearPresets()
{
    // Only owned entries are deleted; presets listed from other sub-banks belong to those
    // sub-banks.
    for (const Entry& entry : presets_)
        if (entry.owned)
            delete entry.preset;
    presets_.clear();
    return 0;
}

int CSubBank::SetName(const char* text)
{
    if (text != nullptr)
        name = text;
    return 0;
}

CPreset* CSubBank::GetPresetAt(int position) const
{
    if (position < 0 || position >= GetNbPresets())
        return nullptr;
    return presets_[size_t(position)].preset;
}

int CSubBank::SearchPresetName(const char* wanted) const
{
    if (wanted == nullptr)
        return -1;
    for (size_t i = 0; i < presets_.size(); ++i)
        if (presets_[i].preset->name == wanted)
            return int(i);
    return -1;
}

int CSubBank::AddPreset(CPreset* preset, const std::string& bankPath, int subBankNumber, bool createFiles)
{
    if (preset == nullptr)
        return -1;
    // The index is the next position at the end of the list, which is also the number of the
    // preset's folder. The entry stays in the list even when creating its files then fails.
    preset->index = GetNbPresets();
    presets_.push_back({preset, true});
    if (!createFiles)
        return 0;
    return CreatePresetFile(preset->GetName(), bankPath, subBankNumber, preset->index);
}

void CSubBank::AddPresetAll(CPreset* preset, const std::string&, int)
{
    if (preset != nullptr)
        presets_.push_back({preset, false});
}

int CSubBank::CreatePresetFile(const char* presetName, const std::string& bankPath, int subBankNumber,
                               int presetNumber)
{
    using namespace PresetPaths;
    const std::string subBankPath = SubBankFolder(specific, bankPath, subBankNumber);
    const std::string folder = PresetFolder(specific, bankPath, subBankNumber, presetNumber);
    // A folder left behind a numbering gap still holds a preset: it goes to
    // the quarantine rather than under the new preset's name.
    int status = Quarantine::ClearPlaceFor(specific, folder);
    if (status != CCPFileIO::kOk)
        return status;
    std::unique_ptr<CCPFileIO> io(CCPFileIO::GetFileIO(specific));
    // Creates the folder named from INSTRUMENT_STRING and the preset number under the sub-bank
    // folder.
    status = io->Mkdir(subBankPath.c_str(), Numbered(CCPFileIO::INSTRUMENT_STRING, presetNumber).c_str());
    if (status != CCPFileIO::kOk)
        return status;
    status = WritePresetFiles(*io, folder, presetName);
    // The place was empty: a preset whose files could not all be written
    // (a full disk) leaves no folder behind.
    if (status != CCPFileIO::kOk)
        SuppressionDossier::Supprime(specific, folder);
    return status;
}

int CSubBank::WritePresetFiles(CCPFileIO& io, const std::string& folder, const char* presetName)
{
    using namespace PresetPaths;
    int status = io.Open(Join(specific, folder, CCPFileIO::INSTRUMENT_NAME).c_str(), "w");
    if (status != CCPFileIO::kOk)
    {
        io.Close();
        return status;
    }
    // A null name writes an empty name file; the parameters file is created empty.
    const std::string text = presetName != nullptr ? presetName : "";
    io.Write(text.data(), 1, int(text.size()));
    status = io.Close();
    if (status != CCPFileIO::kOk)
        return status;
    status = io.Open(Join(specific, folder, CCPFileIO::PARAMETERS_NAME).c_str(), "w");
    if (status != CCPFileIO::kOk)
        return status;
    return io.Close();
}

int CSubBank::DeletePresetFile(const std::string& bankPath, int subBankNumber, int presetNumber)
{
    return SuppressionDossier::Supprime(specific, PresetPaths::PresetFolder(specific, bankPath, subBankNumber,
                                                                          presetNumber));
}

int CSubBank::RemovePresetAt(const std::string& bankPath, int subBankNumber, int position)
{
    if (position < 0 || position >= GetNbPresets())
        return -1;
    // The entry is copied before the erase. The folder deleted is the one given by the preset's
    // index, not by its position in the list.
    const Entry entry = presets_[size_t(position)];
    const int status = DeletePresetFile(bankPath, subBankNumber, entry.preset->index);
    if (status != CCPFileIO::kOk)
        return status;
    presets_.erase(presets_.begin() + position);
    // Owned presets are kept alive in removed_ rather than deleted, since the "All" bank may still
    // point to them.
    if (entry.owned)
        removed_.emplace_back(entry.preset);
    return 0;
}

int CSubBank::Sort(const std::string& bankPath, int subBankNumber)
{
    // Stable, byte-wise order of names: equal names keep their order, and uppercase letters sort
    // before lowercase ones.
    std::stable_sort(presets_.begin(), presets_.end(), [](const Entry& a, const Entry& b) {
        return std::strcmp(a.preset->GetName(), b.preset->GetName()) < 0;
    });
    return SortFiles(bankPath, subBankNumber);
}

int CSubBank::SortFiles(const std::string& bankPath, int subBankNumber)
{
    // Collects the old folder numbers in the new list order. Names "b" (index 0) and "a" (index 1)
    // give [1, 0] after sorting.
    std::vector<int> anciens;
    for (const Entry& entry : presets_)
        anciens.push_back(entry.preset->index);
    const int status = Renumerotation::RenumeroteListe(
        specific, PresetPaths::SubBankFolder(specific, bankPath, subBankNumber), CCPFileIO::INSTRUMENT_STRING, anciens);
    // Indices are set to the list positions even when the renumbering fails.
    for (int i = 0; i < GetNbPresets(); ++i)
        presets_[size_t(i)].preset->index = i;
    return status;
}
