#pragma once

#include "ProductDescription.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Tobrisk::UpdateManager {

// Fills a ProductDescription from the product entry of the server's answer
// and stores its release notes as a local HTML file.
class ProductDescriptionFactory {
public:
    virtual ~ProductDescriptionFactory() = default;

    // False when the entry names another SKU, a required key is missing, or
    // the SKU is refused; the record is then partly filled at most.
    virtual bool Create(const std::string& sku, const std::string& type, const std::string& localVersion,
                        const boost::property_tree::ptree& properties, ProductDescription& description);

private:
    static void StoreReleaseNotes(const std::string& sku, const std::string& html, ProductDescription& description);
};

} // namespace Tobrisk::UpdateManager
