/*
 * Checks a SKU character by character against a fixed ASCII set, and builds the message given when
 * one is refused.
 */
#include "SkuRule.h"

namespace Tobrisk::UpdateManager::SkuRule {

bool IsValid(const std::string& sku)
{
    // Only the exact names "." and ".." are refused, so "..." passes.
    if (sku.empty() || sku == "." || sku == "..")
        return false;
    for (const char c : sku) {
        const bool accepted = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
        if (!accepted)
            return false;
    }
    return true;
}

std::string Refusal(const std::string& sku)
{
    return "Invalid SKU \"" + sku + "\": only letters, digits, '.', '_' and '-' are accepted";
}

} // namespace Tobrisk::UpdateManager::SkuRule
