/*
 * Holds one id/value pair as two strings, refusing a null text or one longer than kMaxLength (255
 * bytes) in the constructor and in both setters.
 */
#include "CParam.h"

#include <cstring>

bool CParam::Fits(const char* text)
{
    return text != nullptr && std::strlen(text) <= kMaxLength;
}

CParam::CParam(const char* id, const char* value)
{
    if (Fits(id) && Fits(value))
    {
        id_ = id;
        value_ = value;
    }
}

int CParam::SetID(const char* id)
{
    if (!Fits(id))
        return -1;
    id_ = id;
    return 0;
}

int CParam::SetValue(const char* value)
{
    if (!Fits(value))
        return -1;
    value_ = value;
    return 0;
}
