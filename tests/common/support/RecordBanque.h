#pragma once
// One record of a bank file as the bank reader takes it: a four-letter id,
// the data's length in two bytes, high first, then the data.
#include <string>

inline std::string Record(const std::string& id, const std::string& data)
{
    return id + char(data.size() >> 8) + char(data.size() & 0xFF) + data;
}
