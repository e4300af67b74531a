#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CParam.h"

// A named list of parameters. No operation of this system fills or stores a
// patch list; the class belongs to the preset's data model all the same.
class CPatch
{
public:
    CPatch() = default;
    CPatch(const CPatch& other);
    CPatch& operator=(const CPatch&) = delete;

    int SetName(const char* name);
    const std::string& GetName() const { return name_; }
    void AddParam(CParam* param);
    int GetNbParams() const { return int(params_.size()); }
    CParam* GetParamAt(int position) const;
    // Takes the parameter out without destroying it; the caller owns it.
    CParam* RemoveParamAt(int position);
    void ClearParams() { params_.clear(); }

private:
    std::vector<std::unique_ptr<CParam>> params_;
    std::string name_;
};
