/*
 * Checks ArchiveUnpacker against tar archives that Testing::WriteTar builds in a fresh TempFolder.
 * A valid archive is unpacked with its folders, files, relative symlinks, a link to a link, and a
 * hard link, and each file is read back through its link. Each entry that would reach outside the
 * output folder, collide with an earlier path, or be a device node must make Unpack refuse the
 * whole archive. The refusal must set a reason, leave the output folder empty, put nothing beside
 * it and leave the outside file untouched. Input that is not an archive, or is missing, fails, and
 * a table pins IsLinkContained's lexical rule.
 */
#include "ArchiveUnpacker.h"
#include "TempFolder.h"
#include "TestHelperLauncher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <vector>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::TarEntry;
using Tobrisk::Testing::TempFolder;

TEST(ArchiveUnpacker, UnpacksFilesFoldersAndInnerLinks)
{
    TempFolder folder;
    // alias resolves through up, itself a link climbing out of k2 and back in, so reading alias
    // exercises a chain of two links.
    Testing::WriteTar(folder / "a.tar.gz",
                      {{"usr", "", TarEntry::kFolder},
                       {"usr/lib/k2/libk2.so", "binary", TarEntry::kFile},
                       {"usr/lib/k2/current", "libk2.so", TarEntry::kSymlink},
                       {"usr/lib/k2/up", "../k2/libk2.so", TarEntry::kSymlink},
                       {"usr/lib/k2/alias", "up", TarEntry::kSymlink},
                       {"usr/lib/k2/same", "usr/lib/k2/libk2.so", TarEntry::kHardlink}},
                      true);
    // Unpack is given an output folder that already exists.
    std::filesystem::create_directory(folder / "out");
    std::string reason;
    ASSERT_TRUE(ArchiveUnpacker::Unpack(folder / "a.tar.gz", folder / "out", reason)) << reason;
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/libk2.so"), "binary");
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/current"), "binary");
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/same"), "binary");
    EXPECT_EQ(Testing::ReadFile(folder / "out/usr/lib/k2/alias"), "binary");
}

TEST(ArchiveUnpacker, RefusesTheWholeArchiveForOneEntryThatLeaves)
{
    struct Case {
        const char* name;
        std::vector<TarEntry> entries;
    };
    // Every case writes good.txt first, so a refusal must also remove an entry that was already
    // written.
    const TarEntry good{"good.txt", "good", TarEntry::kFile};
    // For chained links, a is out itself, so out/b points to "..", and a/b/escaped.txt lands in
    // box. For the on-disk case, "a/../.." looks like d from d/e, but a is a link to out, so a/..
    // is box and c reaches folder.
    const Case cases[] = {
        {"absolute path", {good, {"/etc/k2.conf", "x", TarEntry::kFile}}},
        {"climbing path", {good, {"../outside.txt", "x", TarEntry::kFile}}},
        {"climbing inner path", {good, {"a/../../outside.txt", "x", TarEntry::kFile}}},
        {"absolute link", {good, {"link", "/etc/passwd", TarEntry::kSymlink}}},
        {"climbing link", {good, {"a/link", "../../outside", TarEntry::kSymlink}}},
        {"device", {good, {"null", "", TarEntry::kDevice}}},
        // Each link alone stays inside; together they climb out.
        {"write through chained links",
         {good, {"a", ".", TarEntry::kSymlink}, {"a/b", "..", TarEntry::kSymlink}, {"a/b/escaped.txt", "x", TarEntry::kFile}}},
        {"chained links resolved on disk", {good, {"d/e/a", "../..", TarEntry::kSymlink}, {"d/e/c", "a/../..", TarEntry::kSymlink}}},
        {"write through an inner link", {good, {"sub", "", TarEntry::kFolder}, {"in", "sub", TarEntry::kSymlink}, {"in/x", "x", TarEntry::kFile}}},
        {"hard link outside", {good, {"hard", "../outside", TarEntry::kHardlink}}},
        {"hard link to an absolute file", {good, {"hard", "/etc/passwd", TarEntry::kHardlink}}},
        {"hard link to a file the archive did not write", {good, {"hard", "other.txt", TarEntry::kHardlink}}},
        {"hard link to a link", {good, {"soft", "good.txt", TarEntry::kSymlink}, {"hard", "soft", TarEntry::kHardlink}}},
        {"hard link before its file", {{"hard", "good.txt", TarEntry::kHardlink}, good}},
        {"path named twice", {good, {"good.txt", ".", TarEntry::kSymlink}}},
        {"file under a file", {good, {"good.txt/x", "x", TarEntry::kFile}}},
        {"name too long for the file system", {good, {std::string(300, 'n'), "x", TarEntry::kFile}}},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        // A file beside box whose content must survive every case, for instance a hard link or
        // write that reached it.
        Testing::WriteFile(folder / "outside", "outside");
        std::filesystem::create_directories(folder / "box/out");
        Testing::WriteTar(folder / "a.tar", c.entries, false);
        std::string reason;
        EXPECT_FALSE(ArchiveUnpacker::Unpack(folder / "a.tar", folder / "box/out", reason)) << c.name;
        EXPECT_FALSE(reason.empty()) << c.name;
        // Nothing of it stays, inside or beside the folder.
        EXPECT_TRUE(std::filesystem::is_empty(folder / "box/out")) << c.name;
        // box must hold only out; an entry that climbed one level, such as box/escaped.txt, makes
        // the count 2.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder / "box"), {}), 1) << c.name;
        EXPECT_EQ(Testing::ReadFile(folder / "outside"), "outside") << c.name;
    }
}

TEST(ArchiveUnpacker, NotAnArchiveIsRefused)
{
    TempFolder folder;
    Testing::WriteFile(folder / "a.tar.gz", "this is no archive at all");
    std::string reason;
    // Both unreadable content and a missing archive path must fail.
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
    // The target is resolved from the entry's own folder, so "../../c" from a/b reaches the root
    // while "../../../c" leaves it. An empty or absolute target is never contained.
    const Case cases[] = {
        {"a/b/link", "../c", true}, {"a/b/link", "../../c", true}, {"a/b/link", "../../../c", false},
        {"link", "c/./d", true},    {"link", "/abs", false},       {"link", "", false},
        {"a/link", "..", true},     {"a/link", "../..", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArchiveUnpacker::IsLinkContained(c.entry, c.target), c.contained) << c.entry << " -> " << c.target;
}
