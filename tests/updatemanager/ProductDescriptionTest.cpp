#include "FixedOs.h"
#include "JsonTree.h"
#include "LogCapture.h"
#include "ProductDescription.h"
#include "ProductDescriptionFactory.h"
#include "Resources.h"
#include "UnameOsVersionProvider.h"

#include <boost/property_tree/json_parser.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::FixedOs;
using Tobrisk::Testing::Parse;

namespace {

// A private folder for resource files, given back to the resources holder's
// default afterwards.
class ResourcesFolder {
public:
    ResourcesFolder()
    {
        char pattern[] = "/tmp/korvane2-notes XXXXXX";
        mRoot = mkdtemp(pattern);
        mSaved = CSingleton<Resources>::getInstance()->mResourcesFolder;
        CSingleton<Resources>::getInstance()->mResourcesFolder = mRoot + "/";
    }
    ~ResourcesFolder()
    {
        CSingleton<Resources>::getInstance()->mResourcesFolder = mSaved;
        std::filesystem::remove_all(mRoot);
    }
    const std::string& Root() const { return mRoot; }

private:
    std::string mRoot;
    std::string mSaved;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ProductDescription, StringVersionToIntTable)
{
    struct Case {
        const char* version;
        std::uint64_t packed;
    };
    const Case cases[] = {
        {"1.2", 0x0001000200000000ull},   {"1.2.3", 0x0001000200030000ull},   {"1.2.3.4", 0x0001000200030004ull},
        {"1.2.3.4.9", 0x0001000200030004ull}, {"1.2.3.4.x", 0x0001000200030004ull}, {"5", 0},
        {"", 0},                           {"1.x", 0},                         {"1..2", 0},
        {"1.70000", 0},                    {" 1.2", 0},                        {"+1.2", 0x0001000200000000ull},
        {"-1.0", 0xFFFF000000000000ull},   {"65535.65535.65535.65535", 0xFFFFFFFFFFFFFFFFull}, {"1.2.", 0},
        {"0.0", 0},                        {"-.1", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProductDescription::StringVersionToInt(c.version), c.packed) << '"' << c.version << '"';
}

TEST(ProductDescription, OsRangeAgainstTheRunningVersion)
{
    struct Case {
        OsVersion os;
        const char* min;
        const char* max;
        bool supported;
    };
    const OsVersion running{10, 9, 5};
    const Case cases[] = {
        {running, "10.7", "", true},  {running, "10.10", "", false}, {running, "", "10.9", true},
        {running, "", "10.9.4", false}, {running, "", "ten", false},  {running, "10.9.5", "10.9.5", true},
        {running, "", "", true},      {OsVersion{0, 0, 0}, "99.0", "1.0", true},
        {OsVersion{6, 1, 0}, "5.10", "6.1", true},
    };
    for (const Case& c : cases) {
        ProductDescription description;
        description.mOsMinVersion = c.min;
        description.mOsMaxVersion = c.max;
        EXPECT_EQ(description.IsOsSupported(FixedOs(c.os)), c.supported) << c.min << " .. " << c.max;
    }
}

TEST(UnameOsVersionProvider, KernelReleaseTexts)
{
    struct Case {
        const char* release;
        unsigned major, minor, patch;
    };
    const Case cases[] = {
        {"6.1.0-13-amd64", 6, 1, 0}, {"5.15.133.1-microsoft-standard-WSL2", 5, 15, 133}, {"4.19", 4, 19, 0},
        {"6.5-rc2", 6, 5, 0},        {"garbage", 0, 0, 0},                              {"7", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const Case& c : cases) {
        const OsVersion version = UnameOsVersionProvider::ParseRelease(c.release);
        EXPECT_EQ(version.major, c.major) << c.release;
        EXPECT_EQ(version.minor, c.minor) << c.release;
        EXPECT_EQ(version.patch, c.patch) << c.release;
    }
    EXPECT_GT(UnameOsVersionProvider::Instance().GetOsVersion().major, 0u);
}

TEST(ProductDescriptionFactory, FillsEveryField)
{
    ResourcesFolder folder;
    const auto entry = Parse(R"({"product_sku": "K2", "name": "Korvane2", "permalink": "http://h/k2.tar.gz", "version": "2.1.0",
        "links": {"product_page": {"href": "http://h/page"}}, "resources_site_link": "http://h/site",
        "release_notes_html": "<p>notes</p>", "platform_min_version": "5.10", "platform_max_version": "6.9",
        "platform_display_version": "Linux 5.10 or later", "size": 12345, "checksum": "0123456789abcdef0123456789abcdef"})");
    ProductDescription description;
    ASSERT_TRUE(ProductDescriptionFactory().Create("K2", "soft", "0.0", entry, description));
    EXPECT_EQ(description.mSku, "K2");
    EXPECT_EQ(description.mType, "soft");
    EXPECT_EQ(description.mLocalVersion, "0.0");
    EXPECT_EQ(description.mName, "Korvane2");
    EXPECT_EQ(description.mPermalink, "http://h/k2.tar.gz");
    EXPECT_EQ(description.mVersion, "2.1.0");
    EXPECT_EQ(description.mProductPage, "http://h/page");
    EXPECT_EQ(description.mOsMinVersion, "5.10");
    EXPECT_EQ(description.mOsMaxVersion, "6.9");
    EXPECT_EQ(description.mOsDisplayVersion, "Linux 5.10 or later");
    EXPECT_EQ(description.mSize, 12345);
    EXPECT_EQ(description.mChecksum, "0123456789abcdef0123456789abcdef");
    const std::string notes = folder.Root() + "/temp/K2.html";
    EXPECT_EQ(ReadFile(notes), "<p>notes</p>");
    // The folder's blank is encoded; the rest of the path stays as it is.
    std::string encoded = notes;
    encoded.replace(encoded.find(' '), 1, "%20");
    EXPECT_EQ(description.mReleaseNotes, "file://" + encoded);
}

TEST(ProductDescriptionFactory, RequiredKeysAndSkuMatch)
{
    struct Case {
        const char* name;
        const char* sku;
        const char* entry;
        bool created;
        const char* version; // what mVersion holds afterwards
    };
    const Case cases[] = {
        {"other SKU", "K2", R"({"product_sku": "K3", "name": "n", "permalink": "p", "version": "1.0", "resources_site_link": "s"})", false, "untouched"},
        {"no name", "K2", R"({"product_sku": "K2", "permalink": "p", "version": "1.0", "resources_site_link": "s"})", false, "untouched"},
        {"links without page, no site link", "K2", R"({"product_sku": "K2", "name": "n", "permalink": "p", "version": "1.0", "links": {}})", false, "1.0"},
        {"site link in place of the page", "K2", R"({"product_sku": "K2", "name": "n", "permalink": "p", "version": "1.0", "resources_site_link": "s"})", true, "1.0"},
        {"refused SKU", "K 2", R"({"product_sku": "K 2", "name": "n", "permalink": "p", "version": "1.0", "resources_site_link": "s"})", false, "untouched"},
    };
    for (const Case& c : cases) {
        ProductDescription description;
        description.mVersion = "untouched";
        EXPECT_EQ(ProductDescriptionFactory().Create(c.sku, "soft", "0.0", Parse(c.entry), description), c.created) << c.name;
        EXPECT_EQ(description.mVersion, c.version) << c.name;
    }
}

TEST(ProductDescriptionFactory, SizeTexts)
{
    struct Case {
        const char* size;
        std::int64_t expected;
    };
    const Case cases[] = {{"12345", 12345}, {"\"12345\"", 12345}, {"\"12k\"", 0}, {"-5", 0}, {"null", 0}};
    for (const Case& c : cases) {
        const std::string json = std::string(R"({"product_sku": "K2", "name": "n", "permalink": "p", "version": "1.0", "resources_site_link": "s", "size": )") + c.size + "}";
        ProductDescription description;
        ASSERT_TRUE(ProductDescriptionFactory().Create("K2", "soft", "0.0", Parse(json), description)) << c.size;
        EXPECT_EQ(description.mSize, c.expected) << c.size;
    }
}

TEST(Resources, FolderIsTheUpdatersOwnUnderTheUserCache)
{
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("XDG_CACHE_HOME", "/tmp/cache-root", 1);
    EXPECT_EQ(Resources().mResourcesFolder, "/tmp/cache-root/korvane2-updater/");
    setenv("XDG_CACHE_HOME", "relative/is/ignored", 1);
    const std::string fromHome = Resources().mResourcesFolder;
    EXPECT_EQ(fromHome.substr(fromHome.size() - std::string("/.cache/korvane2-updater/").size()), "/.cache/korvane2-updater/");
    if (saved != nullptr)
        setenv("XDG_CACHE_HOME", restore.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}
