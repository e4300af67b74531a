/*
 * Declares the scanner, which holds per-SKU finder sets built from a definition file and reports
 * installed versions keyed by SKU and type.
 */
#pragma once

#include "VersionFinderSet.h"

#include <boost/property_tree/ptree.hpp>

#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace Tobrisk::UpdateManager {

// Tells which version of each defined product is installed, from the rules
// of a definition file.
class Scanner {
public:
    using ProductKey = std::pair<std::string, std::string>;
    // The type half of every key the scanner returns.
    static constexpr const char* kSoftType = "soft";

    explicit Scanner(std::filesystem::path path);

    bool Load(const std::filesystem::path& path);
    void AddProduct(const std::string& sku, const boost::property_tree::ptree& rules);
    std::pair<ProductKey, std::string> Scan(const std::string& sku) const;
    std::map<ProductKey, std::string> Scan() const;
    // The result of the load done by the constructor; later Load calls leave it unchanged.
    bool IsInitialized() const { return mInitialized; }
    bool HasDefinition(const std::string& sku) const { return mDefinitions.count(sku) != 0; }

private:
    std::map<std::string, VersionFinderSet> mDefinitions;
    bool mInitialized = false;
};

} // namespace Tobrisk::UpdateManager
