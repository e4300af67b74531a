#include "BundleVersion.h"
#include "FileVersionFinder.h"
#include "LogCapture.h"
#include "Scanner.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TempFolder;

namespace {

// A bundle folder whose property list carries the given version.
void MakeBundle(const std::string& path, const std::string& version)
{
    std::filesystem::create_directories(path + "/Contents");
    Testing::WriteFile(path + "/Contents/Info.plist",
                       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
                       "  <key>CFBundleName</key>\n  <string>Korvane2</string>\n"
                       "  <key>CFBundleVersion</key>\n  <string>" + version + "</string>\n</dict>\n</plist>\n");
}

// Points HOME and the data folder at a temporary folder for one test.
class TemporaryHome {
public:
    TemporaryHome() : mHome(Saved("HOME")), mData(Saved("XDG_DATA_HOME"))
    {
        setenv("HOME", mFolder.Path().c_str(), 1);
        unsetenv("XDG_DATA_HOME");
    }
    ~TemporaryHome()
    {
        Restore("HOME", mHome);
        Restore("XDG_DATA_HOME", mData);
    }
    std::string operator/(const std::string& name) const { return mFolder / name; }

private:
    static std::pair<bool, std::string> Saved(const char* name)
    {
        const char* value = std::getenv(name);
        return {value != nullptr, value != nullptr ? value : ""};
    }
    static void Restore(const char* name, const std::pair<bool, std::string>& saved)
    {
        if (saved.first)
            setenv(name, saved.second.c_str(), 1);
        else
            unsetenv(name);
    }
    TempFolder mFolder;
    std::pair<bool, std::string> mHome;
    std::pair<bool, std::string> mData;
};

} // namespace

TEST(Scanner, BundleVersionTexts)
{
    struct Case {
        const char* bundle;
        bool found;
        const char* version; // what the version text holds afterwards
    };
    const Case cases[] = {
        {"1.02.003", true, "1.2.3"},  {"1.2.3.4", true, "1.2.3.4"}, {"1.2.3.4.5", true, "1.2.3.4"},
        {"2.5", false, "before"},     {"1.2.3.b4", false, "1.2.3"}, {"x.2.3", false, "before"},
        {" 7.8.9rc", true, "7.8.9"},  {"1..2..3", true, "1.2.3"},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        MakeBundle(folder / "K2.app", c.bundle);
        std::string version = "before";
        EXPECT_EQ(SharedObject::GetBundleVersionMac(folder / "K2.app", version), c.found) << c.bundle;
        EXPECT_EQ(version, c.version) << c.bundle;
    }
}

TEST(Scanner, RulesFromADefinitionFile)
{
    TemporaryHome home;
    MakeBundle(home / "apps/K2.app", "2.1.0");
    MakeBundle(home / "apps/Broken.app", "2.5");
    MakeBundle(home / ".local/share/Tobrisk/K3.app", "3.0.1");
    Testing::WriteFile(home / "scanner.json", R"({"scanner": [
        {"name": "Korvane2", "sku": "K2", "rules": [{"file": "<user>apps/Missing.app"}, {"file": "<user>apps/K2.app"}]},
        {"name": "Broken", "sku": "BR", "rules": [{"file": "<user>apps/Broken.app"}]},
        {"name": "Data", "sku": "K3", "rules": [{}, {"regkey": ["HKLM/Software/Tobrisk", "Version"]}, {"file": "<data>Tobrisk/K3.app", "ignored": 1}]},
        {"name": "Registry only", "sku": "RG", "rules": [{"regkey": ["only one"]}]},
        {"name": "No SKU", "rules": []},
        {"name": "Later rules", "sku": "BR", "rules": [{"file": "<user>apps/K2.app"}]}
    ]})");
    Testing::LogCapture capture({kLogUpdateManager});
    const Scanner scanner(home / "scanner.json");
    EXPECT_TRUE(scanner.IsInitialized());
    EXPECT_EQ(scanner.Scan("K2").second, "2.1.0");
    EXPECT_EQ(scanner.Scan("BR").second, "2.1.0");
    EXPECT_EQ(scanner.Scan("K3").second, "3.0.1");
    EXPECT_TRUE(scanner.HasDefinition("RG"));
    EXPECT_EQ(scanner.Scan("RG").second, "not_installed");
    EXPECT_EQ(scanner.Scan("XX").second, "not_installed");
    EXPECT_EQ(scanner.Scan("K2").first, Scanner::ProductKey("K2", "soft"));
    EXPECT_EQ(scanner.Scan().size(), 4u);
    EXPECT_TRUE(capture.Contains("Bad scanner definition for product 'No SKU': ")) << capture.All();
    EXPECT_TRUE(capture.Contains("Missing a string in RegkeyVersionFinder definition in json 'regkey'"));
    EXPECT_TRUE(capture.Contains("Could not add Unknown Rule 'regkey'"));
}

TEST(Scanner, BundleThereWithoutAReadableVersionIsUnknown)
{
    TemporaryHome home;
    MakeBundle(home / "apps/Broken.app", "2.5");
    Testing::WriteFile(home / "scanner.json", R"({"scanner": [{"name": "B", "sku": "BR", "rules": [{"file": "<user>apps/Broken.app"}]}]})");
    EXPECT_EQ(Scanner(home / "scanner.json").Scan("BR").second, "unknown");
}

TEST(Scanner, DefinitionFilesThatDefineNothing)
{
    TempFolder folder;
    Testing::WriteFile(folder / "empty.json", "{}");
    Testing::WriteFile(folder / "bad.json", "not json");
    struct Case {
        std::string path;
        bool initialized;
    };
    const Case cases[] = {{"", false}, {folder / "missing.json", false}, {folder / "bad.json", false}, {folder / "empty.json", true}};
    for (const Case& c : cases) {
        const Scanner scanner(c.path);
        EXPECT_EQ(scanner.IsInitialized(), c.initialized) << c.path;
        EXPECT_EQ(scanner.Scan("K2").second, "not_installed") << c.path;
        EXPECT_TRUE(scanner.Scan().empty()) << c.path;
    }
}

TEST(Scanner, KnownLocationMarkers)
{
    TemporaryHome home;
    struct Case {
        const char* path;
        std::string expected;
    };
    const Case cases[] = {
        {"<user>apps/K2.app", home / "apps/K2.app"},
        {"<data>Tobrisk/K2.app", home / ".local/share/Tobrisk/K2.app"},
        {"<pf64>vst/K2.so", "/usr/local/lib/vst/K2.so"},
        {"<pf86>vst/K2.so", "/usr/lib/vst/K2.so"},
        {"<other>K2.app", "<other>K2.app"},
        {"<user", "<user"},
        {"plain/K2.app", "plain/K2.app"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileVersionFinder::ReplaceKnownLocation(c.path), c.expected) << c.path;
}

TEST(Scanner, TokenizeDropsEmptyRuns)
{
    std::vector<std::string> tokens;
    stlutils::tokenize("..1..02.x.", tokens, ".");
    EXPECT_EQ(tokens, (std::vector<std::string>{"1", "02", "x"}));
}
