#include "ArchiveUnpacker.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;

TEST(ArchiveUnpacker, UnpacksFilesFoldersAndInnerLinks)
{
    TempFolder folder;
    Testing::WriteTar(folder / "a.tar.gz",
                      {{"usr", "", TarEntry::kFolder},
                       {"usr/lib/k2/libk2.so", "binary", TarEntry::kFile},
                       {"usr/lib/k2/current", "libk2.so", TarEntry::kSymlink},
                       {"usr/lib/k2/up", "../k2/libk2.so", TarEntry::kSymlink},
                       {"usr/lib/k2/same", "usr/lib/k2/libk2.so", TarEntry::kHardlink}},
                      true);
    std::filesystem::create_directory(folder / "out");
    std::string reason;
    ASSERT_TRUE(ArchiveUnpacker::Unpack(folder / "a.tar.gz", folder / "out", reason)) << reason;
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/libk2.so"), "binary");
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/current"), "binary");
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/same"), "binary");
}

TEST(ArchiveUnpacker, RefusesTheWholeArchiveForOneEntryThatLeaves)
{
    const TarEntry good{"good.txt", "good", TarEntry::kFile};
    const TarEntry bad[] = {
        {"/etc/k2.conf", "x", TarEntry::kFile},
        {"../outside.txt", "x", TarEntry::kFile},
        {"a/../../outside.txt", "x", TarEntry::kFile},
        {"link", "/etc/passwd", TarEntry::kSymlink},
        {"a/link", "../../outside", TarEntry::kSymlink},
        {"hard", "../outside", TarEntry::kHardlink},
        {"null", "", TarEntry::kDevice},
    };
    for (const TarEntry& entry : bad) {
        TempFolder folder;
        Testing::WriteTar(folder / "a.tar", {good, entry}, false);
        std::filesystem::create_directory(folder / "out");
        std::string reason;
        EXPECT_FALSE(ArchiveUnpacker::Unpack(folder / "a.tar", folder / "out", reason)) << entry.path;
        EXPECT_FALSE(reason.empty()) << entry.path;
        EXPECT_TRUE(std::filesystem::is_empty(folder / "out")) << entry.path;
    }
}

TEST(ArchiveUnpacker, NotAnArchiveIsRefused)
{
    TempFolder folder;
    Testing::WriteFile(folder / "a.tar.gz", "this is no archive at all");
    std::string reason;
    EXPECT_FALSE(ArchiveUnpacker::Unpack(folder / "a.tar.gz", folder.Path(), reason));
    EXPECT_FALSE(ArchiveUnpacker::Unpack(folder / "missing.tar.gz", folder.Path(), reason));
}

TEST(ArchiveUnpacker, LinkContainmentTable)
{
    struct Case {
        const char* entry;
        const char* target;
        bool contained;
    };
    const Case cases[] = {
        {"a/b/link", "../c", true}, {"a/b/link", "../../c", true}, {"a/b/link", "../../../c", false},
        {"link", "c/./d", true},    {"link", "/abs", false},       {"link", "", false},
        {"a/link", "..", true},     {"a/link", "../..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveUnpacker::IsLinkContained(c.entry, c.target), c.contained) << c.entry << " -> " << c.target;
}
