#pragma once

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Tobrisk::UpdateManager {

// The resources server's answer for one product, validated: the entry count
// matches "total", and the first entry describes the product.
class ProductResources {
public:
    explicit ProductResources(const boost::property_tree::ptree& answer);

    bool IsValidResources() const { return mValidResources; }
    const boost::property_tree::ptree& GetProductProperties() const { return mProductProperties; }

    // "/api/resources/" + type + "/" + sku + "/" + platform + "/" + version,
    // each piece percent-encoded; empty, with an error logged, for a SKU that
    // is refused.
    static std::string CreatePath(const std::string& sku, const std::string& type, const std::string& platform, const std::string& version);

    void Show() const;
    static void Show(const std::string& name, const boost::property_tree::ptree& tree, int depth);

private:
    void Init(const boost::property_tree::ptree& answer);

    bool mValidResources = false;
    boost::property_tree::ptree mProductProperties;
};

} // namespace Tobrisk::UpdateManager
