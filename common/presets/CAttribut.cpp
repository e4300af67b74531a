/*
 * Keeps an attribute's name and value as owned copies. A null argument is kept as absent, not as
 * an empty string.
 */
#include "CAttribut.h"

std::optional<std::string> CAttribut::Copy(const char* text)
{
    if (text == nullptr)
        return std::nullopt;
    return std::string(text);
}

CAttribut::CAttribut(const char* attr, const char* value) : attr_(Copy(attr)), value_(Copy(value)) {}

void CAttribut::SetAttr(const char* attr)
{
    attr_ = Copy(attr);
}

void CAttribut::SetValue(const char* value)
{
    value_ = Copy(value);
}
