#pragma once
#include <cstddef>
#include <string>

// One id/value pair of a preset, as a bank file carries it: the id is a key
// of the preset's parameter text file (or "@ATTR"), the value the text that
// follows it there.
class CParam
{
public:
    // Longest id or value held; longer text is refused.
    static constexpr std::size_t kMaxLength = 255;

    CParam() = default;
    // Takes both texts when each fits; otherwise both stay empty.
    CParam(const char* id, const char* value);
    CParam(const CParam&) = default;
    CParam& operator=(const CParam&) = default;

    const char* GetID() const { return id_.c_str(); }
    const char* GetValue() const { return value_.c_str(); }
    // -1 and no change for a null or too long text, else 0.
    int SetID(const char* id);
    int SetValue(const char* value);

private:
    static bool Fits(const char* text);

    std::string id_;
    std::string value_;
};
