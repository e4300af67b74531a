/*
 * Keeps a preset's name, its index and three owned lists (parameters, attributes and patches)
 * behind the same bounds-checked access. The two helpers return null for any position outside the
 * list. TakeOut releases the entry to the caller before erasing its slot. Attributes are looked up
 * by exact name, and ConsiderAttribut and SetAttrValue never add a name that is already present.
 */
#include "CPreset.h"

#include <cstring>

namespace
{
template <typename T>
T* At(const std::vector<std::unique_ptr<T>>& list, int position)
{
    if (position < 0 || position >= int(list.size()))
        return nullptr;
    return list[size_t(position)].get();
}

template <typename T>
T* TakeOut(std::vector<std::unique_ptr<T>>& list, int position)
{
    if (position < 0 || position >= int(list.size()))
        return nullptr;
    // The entry is released before the erase, so erasing the slot does not destroy the object the
    // caller now owns.
    T* taken = list[size_t(position)].release();
    list.erase(list.begin() + position);
    return taken;
}
} // namespace

// Each parameter and attribute is copied into a new object, so the two presets never share
// entries.
CPreset::CPreset(const CPreset& other) : index(other.index), name(other.name)
{
    for (const auto& param : other.params_)
        params_.push_back(std::make_unique<CParam>(*param));
    for (const auto& attribut : other.attributs_)
        attributs_.push_back(std::make_unique<CAttribut>(*attribut));
}

int CPreset::SetName(const char* text)
{
    if (text != nullptr)
        name = text;
    return 0;
}

void CPreset::AddParam(CParam* param)
{
    if (param != nullptr)
        params_.emplace_back(param);
}

CParam* CPreset::GetParamAt(int position) const
{
    return At(params_, position);
}

CParam* CPreset::RemoveParamAt(int position)
{
    return TakeOut(params_, position);
}

void CPreset::AddAttribut(CAttribut* attribut)
{
    if (attribut != nullptr)
        attributs_.emplace_back(attribut);
}

CAttribut* CPreset::GetAttributAt(int position) const
{
    return At(attributs_, position);
}

CAttribut* CPreset::RemoveAttributAt(int position)
{
    return TakeOut(attributs_, position);
}

int CPreset::FindAttribut(const char* wanted) const
{
    for (size_t i = 0; i < attributs_.size(); ++i)
    {
        const char* attr = attributs_[i]->GetAttr();
        // strcmp needs a non-null wanted, and every caller in this file passes a non-null name.
        if (attr != nullptr && std::strcmp(attr, wanted) == 0)
            return int(i);
    }
    return -1;
}

int CPreset::ConsiderAttribut(const char* text)
{
    if (text == nullptr)
        return -1;
    const char* equals = std::strchr(text, '=');
    if (equals == nullptr)
        return -1;
    // Splits at the first '=': "Gain=3=4" gives the name "Gain" and the value "3=4", and an empty
    // name before the '=' is accepted.
    const std::string attrName(text, size_t(equals - text));
    if (FindAttribut(attrName.c_str()) < 0)
        attributs_.push_back(std::make_unique<CAttribut>(attrName.c_str(), equals + 1));
    return 0;
}

bool CPreset::IsAttrExisting(const char* wanted) const
{
    return wanted != nullptr && FindAttribut(wanted) >= 0;
}

int CPreset::SetAttrValue(const char* attrName, const char* value)
{
    if (attrName == nullptr)
        return 0;
    const int found = FindAttribut(attrName);
    if (found >= 0)
        attributs_[size_t(found)]->SetValue(value);
    else
        attributs_.push_back(std::make_unique<CAttribut>(attrName, value));
    return 0;
}

void CPreset::AddPatch(CPatch* patch)
{
    if (patch != nullptr)
        patches_.emplace_back(patch);
}

CPatch* CPreset::GetPatchAt(int position) const
{
    return At(patches_, position);
}

CPatch* CPreset::RemovePatchAt(int position)
{
    return TakeOut(patches_, position);
}
