/*
 * Loads a JSON scanner definition into one VersionFinderSet per SKU and answers version queries
 * from those sets. Load reads the "scanner" node, and AddProduct turns each product's rules into
 * file or registry-key finders. Both Scan overloads ask the sets and key each result by the SKU
 * paired with "soft". A product whose entry is malformed is logged and skipped without stopping
 * the others.
 */
#include "Scanner.h"

#include "CLog.h"
#include "CTiming.h"
#include "FileVersionFinder.h"
#include "JsonBody.h"
#include "RegKeyVersionFinder.h"

#include <boost/property_tree/ptree.hpp>

namespace Tobrisk::UpdateManager {

namespace {
constexpr const char* kScannerKey = "scanner";
constexpr const char* kNameKey = "name";
constexpr const char* kSkuKey = "sku";
constexpr const char* kRulesKey = "rules";
constexpr const char* kFileRule = "file";
constexpr const char* kRegKeyRule = "regkey";

std::wstring Widen(const std::string& text)
{
    // Each byte becomes one wide character, which keeps ASCII text unchanged.
    return std::wstring(text.begin(), text.end());
}
} // namespace

Scanner::Scanner(std::filesystem::path path)
{
    mInitialized = Load(path);
}

bool Scanner::Load(const std::filesystem::path& path)
{
    if (!path.empty()) {
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        // A failed existence check fails the load without a log line, while a missing file is
        // logged as a warning.
        if (error)
            return false;
        if (!exists) {
            Log(kLogUpdateManager, kLogWarning, "Could not find scanner definition file: ", path.string());
            return false;
        }
    }
    boost::property_tree::ptree document;
    std::string error;
    if (!JsonBody::ParseFile(path.string(), document, error)) {
        Log(kLogUpdateManager, kLogError, " Caught exception while parsing json file ", path.string(), ": ", error);
        return false;
    }
    const auto products = document.get_child_optional(kScannerKey);
    if (!products) {
        Log(kLogUpdateManager, kLogError, "'scanner' node not found in scanner definition file: No such node (scanner)");
        // A document without the node still counts as loaded, with no products defined.
        return true;
    }
    for (const auto& entry : *products) {
        std::string name;
        // name is read first so that the warning can name the product when its sku or rules are
        // missing or malformed.
        try {
            name = entry.second.get<std::string>(kNameKey);
            const std::string sku = entry.second.get<std::string>(kSkuKey);
            AddProduct(sku, entry.second.get_child(kRulesKey));
        } catch (const boost::property_tree::ptree_error& error) {
            Log(kLogUpdateManager, kLogWarning, "Bad scanner definition for product '", name, "': ", error.what());
        }
    }
    return true;
}

void Scanner::AddProduct(const std::string& sku, const boost::property_tree::ptree& rules)
{
    // operator[] creates the entry even when no rule is added, so HasDefinition reports the SKU; a
    // SKU listed twice adds its rules to the same set.
    VersionFinderSet& set = mDefinitions[sku];
    for (const auto& rule : rules) {
        if (rule.second.empty())
            continue;
        // Each rule is an object whose first member chooses the finder kind, as in {"file":
        // "<user>App"}; later members are ignored.
        const std::string& key = rule.second.begin()->first;
        const boost::property_tree::ptree& value = rule.second.begin()->second;
        if (key == kFileRule) {
            set.Add(std::make_unique<FileVersionFinder>(value.data()));
            continue;
        }
        if (key == kRegKeyRule) {
            if (value.size() >= 2 && value.size() <= 3) {
                std::vector<std::wstring> texts;
                for (const auto& element : value)
                    texts.push_back(Widen(element.second.data()));
                // With two strings, padding to three leaves the third one empty.
                texts.resize(3);
                set.Add(std::make_unique<RegKeyVersionFinder>(texts[0], texts[1], texts[2]));
                continue;
            }
            Log(kLogUpdateManager, kLogWarning, "Missing a string in RegkeyVersionFinder definition in json '", key, "'");
        }
        Log(kLogUpdateManager, kLogWarning, "Could not add Unknown Rule '", key, "'");
    }
    Log(kLogUpdateManager, kLogInfo, set.Size(), " scan rules to find ", sku);
}

std::pair<Scanner::ProductKey, std::string> Scanner::Scan(const std::string& sku) const
{
    Log(kLogUpdateManager, kLogInfo, "Searching for ", sku);
    // An SKU without a definition keeps "not_installed"; a defined one takes the set's text, which
    // is a version, "unknown" or "not_installed".
    std::pair<ProductKey, std::string> result{{sku, kSoftType}, VersionFinder::kNotInstalled};
    const auto found = mDefinitions.find(sku);
    if (found != mDefinitions.end()) {
        std::string version;
        bool exists = false;
        found->second.Get(version, exists);
        result.second = version;
    }
    return result;
}

std::map<Scanner::ProductKey, std::string> Scanner::Scan() const
{
    CTiming timing("Complete Scan", true);
    Log(kLogUpdateManager, kLogInfo, "Complete Scan");
    std::map<ProductKey, std::string> versions;
    for (const auto& [sku, set] : mDefinitions) {
        std::string version;
        bool exists = false;
        set.Get(version, exists);
        versions[{sku, kSoftType}] = version;
    }
    return versions;
}

} // namespace Tobrisk::UpdateManager
