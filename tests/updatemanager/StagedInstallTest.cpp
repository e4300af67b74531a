#include "StagedInstall.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Every entry under a folder: path and content (the target of a link, "/"
// for a folder), links never followed.
std::map<std::string, std::string> Snapshot(const std::string& root)
{
    std::map<std::string, std::string> entries;
    for (auto walk = fs::recursive_directory_iterator(root); walk != fs::recursive_directory_iterator(); ++walk) {
        const std::string path = fs::path(walk->path()).lexically_relative(root).string();
        if (walk->is_symlink())
            entries[path] = "-> " + fs::read_symlink(walk->path()).string();
        else if (walk->is_directory())
            entries[path] = "/";
        else
            entries[path] = Testing::ReadFile(walk->path());
    }
    return entries;
}

// A target holding an older install, and a folder outside it.
class TargetFixture {
public:
    TargetFixture()
    {
        fs::create_directories(mFolder / "target/usr/lib/vst");
        fs::create_directories(mFolder / "elsewhere");
        Testing::WriteFile(mFolder / "target/usr/lib/vst/Korvane2.so", "old plug-in");
        Testing::WriteFile(mFolder / "target/usr/lib/vst/Other.so", "someone else's");
        fs::create_symlink(mFolder / "elsewhere", mFolder / "target/linked");
        fs::create_directories(mFolder / "target/usr/share/korvane2/presets");
    }
    std::string Target() const { return mFolder / "target"; }
    std::string Path(const std::string& name) const { return mFolder / name; }

private:
    TempFolder mFolder;
};

} // namespace

TEST(StagedInstall, ReplacesFilesEntersFoldersAndLeavesNoStaging)
{
    TargetFixture fixture;
    Testing::WriteTar(fixture.Path("p.tar"),
                      {{"usr/lib/vst/Korvane2.so", "new plug-in", TarEntry::kFile},
                       {"usr/share/korvane2/readme.txt", "read me", TarEntry::kFile},
                       {"usr/share/korvane2/current", "readme.txt", TarEntry::kSymlink},
                       {"opt/k2/bin/tool", "tool", TarEntry::kFile}},
                      false);
    std::map<std::string, std::string> expected = Snapshot(fixture.Target());
    expected["usr/lib/vst/Korvane2.so"] = "new plug-in";
    expected["usr/share/korvane2/readme.txt"] = "read me";
    expected["usr/share/korvane2/current"] = "-> readme.txt";
    expected["opt"] = expected["opt/k2"] = expected["opt/k2/bin"] = "/";
    expected["opt/k2/bin/tool"] = "tool";
    std::string reason;
    EXPECT_EQ(StagedInstall::Install(fixture.Path("p.tar"), fixture.Target(), reason), StagedInstall::Outcome::kInstalled) << reason;
    EXPECT_EQ(Snapshot(fixture.Target()), expected);
}

TEST(StagedInstall, AFailureLeavesTheTargetAsItWas)
{
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;
    };
    // Each package starts by replacing the plug-in, then fails.
    const TarEntry plugin{"usr/lib/vst/Korvane2.so", "new plug-in", TarEntry::kFile};
    const Case cases[] = {
        {"a name the file system refuses", {plugin, {"usr/lib/vst/" + std::string(300, 'n'), "x", TarEntry::kFile}}},
        {"a file where the target has a folder", {plugin, {"usr/lib/a.so", "a", TarEntry::kFile}, {"usr/share/korvane2/presets", "x", TarEntry::kFile}}},
        {"a folder where the target has a link", {plugin, {"linked/x", "x", TarEntry::kFile}}},
        {"chained links", {plugin, {"a", ".", TarEntry::kSymlink}, {"a/b", "..", TarEntry::kSymlink}, {"a/b/x", "x", TarEntry::kFile}}},
    };
    for (const Case& c : cases) {
        TargetFixture fixture;
        Testing::WriteTar(fixture.Path("p.tar"), c.entries, false);
        const std::map<std::string, std::string> before = Snapshot(fixture.Target());
        std::string reason;
        EXPECT_EQ(StagedInstall::Install(fixture.Path("p.tar"), fixture.Target(), reason), StagedInstall::Outcome::kTargetUnchanged) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
        EXPECT_EQ(Snapshot(fixture.Target()), before) << c.name;
        EXPECT_TRUE(fs::is_empty(fixture.Path("elsewhere"))) << c.name;
    }
}
