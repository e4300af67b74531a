#pragma once

#include <string>

namespace Tobrisk::UpdateManager::SkuRule {

// A SKU goes into a request path and into file names, so only
// letters, digits, ".", "_" and "-" are accepted (and never "." or ".." alone,
// which name folders).
bool IsValid(const std::string& sku);

// The message that explains why a SKU was refused.
std::string Refusal(const std::string& sku);

} // namespace Tobrisk::UpdateManager::SkuRule
