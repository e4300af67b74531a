/*
 * Checks where the data root comes from. A non-empty override variable is used as it stands;
 * otherwise an absolute XDG_DATA_HOME is used, or else HOME's .local/share, and in those two cases
 * the product's folders are appended. Also checks that CJuceFileIO and PluginDataDirectory reach
 * the same folder, that only getPath creates it, and that PluginSpecific's names survive a copy.
 * ScopedEnv sets each variable for one scope and puts the old value back afterwards.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CJuceFileIO.h"
#include "DataRoot.h"
#include "PluginDataDirectory.h"
#include "PluginSpecific.h"
#include "TempDataRoot.h"

namespace
{
// Sets or clears an environment variable for one scope.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied because setenv may invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name))
        {
            had_ = true;
            old_ = old;
        }
        // A null value removes the variable for the scope.
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object.
    const char* name_;
    std::string old_;
    bool had_ = false;
};
} // namespace

TEST(DataRoot, FollowsXdgDataHomeThenHomeUnlessOverridden)
{
    struct Case
    {
        const char* override_;
        const char* xdg;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "/data/xdg", "/data/xdg/Tobrisk/Korvane2"},
        {nullptr, nullptr, "/home/tester/.local/share/Tobrisk/Korvane2"},
        {nullptr, "", "/home/tester/.local/share/Tobrisk/Korvane2"},
        // The XDG rules ignore a relative path.
        {nullptr, "relative/xdg", "/home/tester/.local/share/Tobrisk/Korvane2"},
        {"/elsewhere/root", "/data/xdg", "/elsewhere/root"},
        {"", "/data/xdg", "/data/xdg/Tobrisk/Korvane2"},
    };
    ScopedEnv home("HOME", "/home/tester");
    for (const Case& c : cases)
    {
        // Both variables are declared inside the loop, so they are restored after each case.
        ScopedEnv root(DataRoot::kOverrideVariable, c.override_);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(DataRoot::ForProduct("Korvane2"), c.expected)
            << (c.override_ ? c.override_ : "-") << " " << (c.xdg ? c.xdg : "-");
    }
}

TEST(DataRoot, FileObjectsAndTheDataDirectoryAgreeAndOnlyGetPathCreates)
{
    TempDataRoot scratch;
    ScopedEnv root(DataRoot::kOverrideVariable, nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", scratch.Path().c_str());
    PluginSpecific names("Korvane2", "ZELK");
    CJuceFileIO io(&names);
    std::string ioRoot;
    // GetSavePath only reports the path; it does not create the folder.
    io.GetSavePath(ioRoot);
    EXPECT_EQ(ioRoot, scratch.Path() + "/Tobrisk/Korvane2");
    EXPECT_FALSE(scratch.Exists("Tobrisk"));

    // getPath returns the same path and creates the folder.
    EXPECT_EQ(PluginDataDirectory::getPath("Korvane2").toStdString(), ioRoot);
    EXPECT_TRUE(scratch.Exists("Tobrisk/Korvane2"));
    // A folder name with a separator is nested folders for getPath.
    EXPECT_EQ(PluginDataDirectory::getPath("Outer/Inner").toStdString(),
              scratch.Path() + "/Tobrisk/Outer/Inner");
    EXPECT_TRUE(scratch.Exists("Tobrisk/Outer/Inner"));
}

TEST(PluginSpecific, HoldsTheFixedNamesAndCopiesEveryField)
{
    PluginSpecific names("Korvane2", "ZELK");
    names.exportExt = ".kpt";
    names.macFileCreator = PluginSpecific::FourCharCode("Tkzv");
    // FourCharCode packs the four characters with the first in the highest byte.
    EXPECT_EQ(names.macFileCreator, 0x546b7a76u);
    EXPECT_EQ(names.saveFolder, "save");
    EXPECT_EQ(names.controlMidiFile, "save/controlMidi");
    EXPECT_EQ(names.treeFileName, "kptt.dat");
    EXPECT_EQ(names.separator, "/");
    EXPECT_EQ(names.windowsRegistry, "");
    EXPECT_EQ(names.macFileTypeSnd, 0u);

    // The copy carries the fields set after construction as well as the fixed ones.
    const PluginSpecific copy(names);
    EXPECT_EQ(copy.folderName, "Korvane2");
    EXPECT_EQ(copy.firstChunkName, "ZELK");
    EXPECT_EQ(copy.exportExt, ".kpt");
    EXPECT_EQ(copy.macFileCreator, names.macFileCreator);
    EXPECT_EQ(copy.modifiedPrefix, "modified");
}
