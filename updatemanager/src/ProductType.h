/*
 * Product type names, matched against the second element of product keys.
 */
#pragma once

namespace Tobrisk::UpdateManager::ProductType {

constexpr const char* kSoft = "soft";
constexpr const char* kFirmware = "firmware";
constexpr const char* kManual = "manual";

} // namespace Tobrisk::UpdateManager::ProductType
