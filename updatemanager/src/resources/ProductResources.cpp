/*
 * Validates the resources server's answer for one product and builds the request path that asks
 * for it. The constructor runs Init, which accepts the answer only when "resources" has children
 * and their count equals "total". It then keeps the first child as the product's properties and
 * sets the valid flag. A parse failure is logged and leaves the object invalid, with empty
 * properties. Show prints a tree recursively.
 */
#include "ProductResources.h"

#include "CLog.h"
#include "SkuRule.h"
#include "UrlText.h"

#include <cstdint>
#include <iostream>
#include <sstream>

namespace Tobrisk::UpdateManager {

namespace {
constexpr const char* kApiRoot = "/api/resources/";
constexpr const char* kTotalKey = "total";
constexpr const char* kResourcesKey = "resources";

// "total" as a 32-bit integer, whether the answer wrote it as a number or as
// text; anything else raises the tree library's conversion error.
std::int32_t ReadTotal(const std::string& text)
{
    std::istringstream in(text);
    std::int32_t total = 0;
    in >> total;
    // Leading spaces are skipped, but trailing text fails: "3" passes, while "3x" and "" throw.
    if (in.fail() || in.peek() != std::char_traits<char>::eof())
        throw boost::property_tree::ptree_bad_data("conversion of data to type \"int\" failed", text);
    return total;
}
} // namespace

ProductResources::ProductResources(const boost::property_tree::ptree& answer)
{
    Init(answer);
}

void ProductResources::Init(const boost::property_tree::ptree& answer)
{
    try {
        const std::int32_t total = ReadTotal(answer.get<std::string>(kTotalKey));
        // A copy of the subtree; the chosen entry is copied out of it again below.
        const boost::property_tree::ptree entries = answer.get_child(kResourcesKey);
        const std::size_t count = entries.size();
        if (count == 0) {
            Log(kLogUpdateManager, kLogWarning, "Resource is empty");
        } else if (static_cast<std::int64_t>(total) == static_cast<std::int64_t>(count)) {
            mValidResources = true;
            // Only the first entry is kept, even when total and count agree on more than one.
            mProductProperties = entries.begin()->second;
        } else {
            Log(kLogUpdateManager, kLogError, "Invalid resources: ", "got ", count, " while ", "total indicates ", total);
        }
    } catch (const std::exception& error) {
        Log(kLogUpdateManager, kLogError, "Error in resource parsing: ", error.what());
    } catch (...) {
        Log(kLogUpdateManager, kLogError, "Unknown error in resource parsing");
    }
}

std::string ProductResources::CreatePath(const std::string& sku, const std::string& type, const std::string& platform, const std::string& version)
{
    // The empty path tells the caller that the SKU was refused.
    if (!SkuRule::IsValid(sku)) {
        Log(kLogUpdateManager, kLogError, SkuRule::Refusal(sku));
        return std::string();
    }
    return kApiRoot + UrlText::EncodePathSegment(type) + "/" + UrlText::EncodePathSegment(sku) + "/" +
           UrlText::EncodePathSegment(platform) + "/" + UrlText::EncodePathSegment(version);
}

void ProductResources::Show() const
{
    Show("", mProductProperties, 0);
}

void ProductResources::Show(const std::string& name, const boost::property_tree::ptree& tree, int depth)
{
    // One space of indent per level; each node prints as "+name : value {" with its children
    // inside.
    const std::string indent(static_cast<std::size_t>(depth), ' ');
    std::cout << indent << "+" << name << " : " << tree.data() << " {\n";
    for (const auto& child : tree)
        Show(child.first, child.second, depth + 1);
    std::cout << indent << "}\n";
}

} // namespace Tobrisk::UpdateManager
