#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CPreset.h"

class CCPFileIO;
class PluginSpecific;

// The second level of the library: a sub-bank folder "B" s in its bank
// folder, with its name file and one numbered folder per preset. The class
// keeps the folders in step with its sorted list: after Sort the folder
// "I" p holds the preset at position p.
//
// A sub-bank of the "All" bank lists presets owned by the real sub-banks
// (AddPresetAll) and never deletes them.
class CSubBank
{
public:
    static constexpr const char* kDefaultName = "SubBank?";

    explicit CSubBank(const PluginSpecific* names);
    // Copies every preset (each copy's index is its position), the name, the
    // index and the product names.
    CSubBank(const CSubBank& other);
    CSubBank& operator=(const CSubBank&) = delete;
    ~CSubBank();

    int ClearPresets();
    int SetName(const char* text);
    const char* GetName() const { return name.c_str(); }
    int GetNbPresets() const { return int(presets_.size()); }
    CPreset* GetPresetAt(int position) const;
    int SearchPresetName(const char* wanted) const;

    // Appends the preset (now owned) with its position as index and, when
    // asked, creates its folder and files; their status is returned.
    int AddPreset(CPreset* preset, const std::string& bankPath, int subBankNumber, bool createFiles);
    // Lists a preset of a real sub-bank without owning it or touching it.
    void AddPresetAll(CPreset* preset, const std::string& = {}, int = 0);
    int CreatePresetFile(const char* presetName, const std::string& bankPath, int subBankNumber,
                         int presetNumber);
    // Deletes the preset's folder, then takes it out of the list; the object
    // lives on (the "All" bank may list it) until the sub-bank goes or
    // ReleaseRemoved. On a failed delete the list keeps the preset and the
    // failure is returned; -1 for a position outside the list.
    int RemovePresetAt(const std::string& bankPath, int subBankNumber, int position);
    int DeletePresetFile(const std::string& bankPath, int subBankNumber, int presetNumber);
    // Frees the presets taken out by RemovePresetAt.
    void ReleaseRemoved() { removed_.clear(); }

    // Stable sort by byte-wise name, then SortFiles. 0, or the failure of
    // the first rename that failed (the folders are then put back as they
    // were, and the caller reads them again).
    int Sort(const std::string& bankPath, int subBankNumber);
    // Renumbers the preset folders after the list's order, journaled.
    int SortFiles(const std::string& bankPath, int subBankNumber);

    int index = -1; // position in its bank = number of its folder "B" s
    const PluginSpecific* specific;
    std::string name = kDefaultName;

private:
    // The new preset's name file and empty parameter file.
    int WritePresetFiles(CCPFileIO& io, const std::string& folder, const char* presetName);
    struct Entry
    {
        CPreset* preset;
        bool owned;
    };
    std::vector<Entry> presets_;
    std::vector<std::unique_ptr<CPreset>> removed_;
};
