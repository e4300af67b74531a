#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CAttribut.h"
#include "CParam.h"
#include "CPatch.h"

// The third level of the library: one preset, on disk the folder "I" n of its
// sub-bank with its name file and "Parametres". In memory its name, its
// position, the origin indices that tie an entry of the "All" bank to the
// real preset, and three lists: parameters (filled only while a bank file is
// exported or imported), attributes (kept from "@ATTR" lines) and patches
// (never filled here).
class CPreset
{
public:
    static constexpr const char* kDefaultName = "Preset?";

    CPreset() = default;
    explicit CPreset(bool) {}
    // Copies the name, the index, the parameters and the attributes; the
    // patches and the origin indices are not copied.
    CPreset(const CPreset& other);
    CPreset& operator=(const CPreset&) = delete;
    ~CPreset() = default;

    int SetName(const char* name);
    const char* GetName() const { return name.c_str(); }

    void AddParam(CParam* param);
    int GetNbParams() const { return int(params_.size()); }
    CParam* GetParamAt(int position) const;
    // Takes the entry out without destroying it; the caller owns it.
    CParam* RemoveParamAt(int position);

    void AddAttribut(CAttribut* attribut);
    int GetNbAttributs() const { return int(attributs_.size()); }
    CAttribut* GetAttributAt(int position) const;
    CAttribut* RemoveAttributAt(int position);
    void CleanAttributs() { attributs_.clear(); }
    // Adds the attribute of a "name=value" text unless the name is known
    // (the first definition wins; names compare case-sensitively). -1 when
    // the text holds no '=', else 0.
    int ConsiderAttribut(const char* text);
    bool IsAttrExisting(const char* name) const;
    int SetAttrValue(const char* name, const char* value);

    void AddPatch(CPatch* patch);
    int GetNbPatchs() const { return int(patches_.size()); }
    CPatch* GetPatchAt(int position) const;
    CPatch* RemovePatchAt(int position);

    int SetFileName(const char*) { return 0; }

    int index = -1;           // position in its sub-bank = number of its folder "I" n
    int originBank = -1;      // for an entry of the "All" bank: the real bank
    int originSubBank = -1;   // the real sub-bank in that bank
    int originPreset = -1;    // the real preset in that sub-bank
    std::string name = kDefaultName;

private:
    int FindAttribut(const char* name) const;

    std::vector<std::unique_ptr<CParam>> params_;
    std::vector<std::unique_ptr<CAttribut>> attributs_;
    std::vector<std::unique_ptr<CPatch>> patches_;
};
