/*
 * Builds a ProductDescription from one product entry of the server's answer. Create checks the SKU
 * first, then reads the required keys inside one try block, so a missing name, permalink, version
 * or product page ends in false. The optional keys read afterwards default to empty text. Release
 * notes, when present, go through StoreReleaseNotes, which writes them under the Resources
 * singleton's folder and records a file URL in the description.
 */
#include "ProductDescriptionFactory.h"

#include "CLog.h"
#include "Resources.h"
#include "SkuRule.h"
#include "UrlText.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace Tobrisk::UpdateManager {

namespace {

constexpr const char* kKeySku = "product_sku";
constexpr const char* kKeyName = "name";
constexpr const char* kKeyPermalink = "permalink";
constexpr const char* kKeyVersion = "version";
constexpr const char* kKeyProductPage = "links.product_page.href";
constexpr const char* kKeySiteLink = "resources_site_link";
constexpr const char* kKeyReleaseNotes = "release_notes_html";
constexpr const char* kKeyOsMin = "platform_min_version";
constexpr const char* kKeyOsMax = "platform_max_version";
constexpr const char* kKeyOsDisplay = "platform_display_version";
constexpr const char* kKeySize = "size";
constexpr const char* kKeyChecksum = "checksum";
constexpr const char* kKeySha256 = "sha256";
constexpr const char* kNotesFolder = "temp";
constexpr const char* kNotesExtension = ".html";
constexpr const char* kFileScheme = "file://";

// Gives empty text both when the key is absent and when its value is empty.
std::string Optional(const boost::property_tree::ptree& properties, const char* key)
{
    return properties.get<std::string>(key, std::string());
}

// Digits only, within 64 bits; 0 otherwise.
std::int64_t ReadSize(const std::string& text)
{
    // At most eighteen digits keeps value * 10 + digit below the int64 limit, since eighteen nines
    // is under 9.22e18; nineteen digits give 0 even when they would fit.
    if (text.empty() || text.size() > 18)
        return 0;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool ProductDescriptionFactory::Create(const std::string& sku, const std::string& type, const std::string& localVersion,
                                       const boost::property_tree::ptree& properties, ProductDescription& description)
{
    // The SKU later becomes a file name in StoreReleaseNotes, so it is checked before anything is
    // read.
    if (!SkuRule::IsValid(sku)) {
        Log(kLogDescription, kLogError, SkuRule::Refusal(sku));
        return false;
    }
    try {
        // An entry for another SKU is refused without any message, while a missing product_sku key
        // throws and is printed below.
        if (properties.get<std::string>(kKeySku) != sku)
            return false;
        description.mSku = sku;
        description.mType = type;
        description.mLocalVersion = localVersion;
        description.mName = properties.get<std::string>(kKeyName);
        description.mPermalink = properties.get<std::string>(kKeyPermalink);
        description.mVersion = properties.get<std::string>(kKeyVersion);
        description.mProductPage = Optional(properties, kKeyProductPage);
        // The site link is required only when the product page is absent or empty.
        if (description.mProductPage.empty())
            description.mProductPage = properties.get<std::string>(kKeySiteLink);
    } catch (const boost::property_tree::ptree_error& error) {
        std::cout << error.what() << std::endl;
        return false;
    }
    const std::string notes = Optional(properties, kKeyReleaseNotes);
    // Notes are stored only after every required key was read, so an entry that fails leaves no
    // file.
    if (!notes.empty())
        StoreReleaseNotes(sku, notes, description);
    description.mOsMinVersion = Optional(properties, kKeyOsMin);
    description.mOsMaxVersion = Optional(properties, kKeyOsMax);
    description.mOsDisplayVersion = Optional(properties, kKeyOsDisplay);
    // A size with a sign, spaces or more than eighteen digits becomes 0, the value for unknown.
    description.mSize = ReadSize(Optional(properties, kKeySize));
    description.mChecksum = Optional(properties, kKeyChecksum);
    description.mSha256 = Optional(properties, kKeySha256);
    return true;
}

void ProductDescriptionFactory::StoreReleaseNotes(const std::string& sku, const std::string& html, ProductDescription& description)
{
    const std::string resourcesFolder = CSingleton<Resources>::getInstance()->mResourcesFolder;
    // With no folder, the path below starts at "temp", relative to the working directory; the
    // error is logged and the write still goes ahead.
    if (resourcesFolder.empty())
        Log(kLogDescription, kLogError, "Resources Folder not yet defined");
    const std::string folder = resourcesFolder + kNotesFolder;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        // The notes are a courtesy: without a folder for them the description
        // is still good.
        Log(kLogDescription, kLogError, "Could not create the release notes folder ", folder, ": ", error.message());
        return;
    }
    // IsValid allows no '/' in a SKU, so the file name stays inside the notes folder.
    const std::string file = folder + "/" + sku + kNotesExtension;
    std::ofstream out(file, std::ios::out | std::ios::trunc);
    if (out)
        out << html;
    description.mReleaseNotes = kFileScheme + UrlText::EncodeFileUrl(file);
}

} // namespace Tobrisk::UpdateManager
