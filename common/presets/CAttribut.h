#pragma once
#include <optional>
#include <string>

// A name/value attribute of a preset, kept from its "@ATTR" lines so that
// every rewrite of the preset file carries it on; the plug-in does not
// interpret it. A default-constructed attribute has neither text.
class CAttribut
{
public:
    CAttribut() = default;
    CAttribut(const char* attr, const char* value);
    CAttribut(const CAttribut&) = default;
    CAttribut& operator=(const CAttribut&) = default;

    // Null when absent.
    const char* GetAttr() const { return attr_ ? attr_->c_str() : nullptr; }
    const char* GetValue() const { return value_ ? value_->c_str() : nullptr; }
    void SetAttr(const char* attr);
    void SetValue(const char* value);

private:
    static std::optional<std::string> Copy(const char* text);

    std::optional<std::string> attr_;
    std::optional<std::string> value_;
};
