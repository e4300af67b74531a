/*
 * Keeps a named list of parameters that it owns through unique pointers. AddParam takes ownership
 * of a non-null pointer, GetParamAt lends one within bounds, and RemoveParamAt hands ownership
 * back to the caller. Copying builds a new copy of every parameter.
 */
#include "CPatch.h"

CPatch::CPatch(const CPatch& other) : name_(other.name_)
{
    for (const auto& param : other.params_)
        params_.push_back(std::make_unique<CParam>(*param));
}

int CPatch::SetName(const char* name)
{
    if (name == nullptr)
        return -1;
    name_ = name;
    return 0;
}

void CPatch::AddParam(CParam* param)
{
    if (param != nullptr)
        params_.emplace_back(param);
}

CParam* CPatch::GetParamAt(int position) const
{
    if (position < 0 || position >= GetNbParams())
        return nullptr;
    return params_[size_t(position)].get();
}

CParam* CPatch::RemoveParamAt(int position)
{
    if (position < 0 || position >= GetNbParams())
        return nullptr;
    CParam* taken = params_[size_t(position)].release();
    params_.erase(params_.begin() + position);
    return taken;
}
