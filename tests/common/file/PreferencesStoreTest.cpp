#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "LimiteFichier.h"
#include "TempDataRoot.h"
#include "jucePreferencesManagerImplementation.h"

namespace
{
using Store = jucePreferencesManagerImplementation;

// Long enough for a deferred write to have happened, with margin for a
// loaded machine.
void WaitPastTheWriteDelay()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(Store::kWriteDelayMs * 2 + 200));
}

class PreferencesTest : public ::testing::Test
{
protected:
    juce::File File() const { return juce::File(root.At("Korvane.prefs")); }
    TempDataRoot root;
};
} // namespace

TEST_F(PreferencesTest, LoadsKeyColonValueLinesAndWritesThemBackInOrder)
{
    root.WriteFile("Korvane.prefs", "windowheight:700\r\na:b:c\n\n:x\nno colon here\nWindowHeight:710\n");
    {
        Store store;
        store.setPreferenceFile(File());
        EXPECT_EQ(store.getValue("windowheight"), "710");
        EXPECT_EQ(store.getValue("A"), "b:c");
        EXPECT_EQ(store.getAllProperties().size(), 2);
        EXPECT_EQ(store.completedWrites(), 0); // loading is not a change
        store.setPrefIntValue("windowHEIGHT", 720);
        EXPECT_TRUE(store.ensureWrittenToFile());
        EXPECT_EQ(store.completedWrites(), 1);
    }
    EXPECT_EQ(root.ReadFile("Korvane.prefs"), "windowheight:720\na:b:c\n");

    Store reloaded;
    reloaded.setPreferenceFile(File());
    EXPECT_EQ(reloaded.getValue("a"), "b:c");
    EXPECT_EQ(reloaded.getPrefIntValue("windowheight", 646), 720);
}

// A hand-edited file in another encoding: its line keeps its colon where
// the bytes have it, and what the store writes loads back unchanged.
TEST_F(PreferencesTest, ALineThatIsNotUtf8IsReadByteForByteAndSavesStable)
{
    root.WriteFile("Korvane.prefs", "last\x99\xbd\xf5la\xebr;a:d\nok:\xc3\xa9t\xc3\xa9\n");
    const juce::String key = juce::String::fromUTF8("last\xc2\x99\xc2\xbd\xc3\xb5la\xc3\xabr;a");
    Store store;
    store.setPreferenceFile(File());
    EXPECT_EQ(store.getValue(key), "d");
    EXPECT_EQ(store.getValue("ok"), juce::String::fromUTF8("\xc3\xa9t\xc3\xa9"));
}

// Whatever a file holds, what the store writes of it loads back to the same
// settings and is written again byte for byte.
TEST_F(PreferencesTest, WhatIsWrittenLoadsBackTheSameAndSavesStable)
{
    const std::string kContents[] = {
        "last\x99\xbd\xf5la\xebr;a:d\nok:\xc3\xa9t\xc3\xa9\n",
        // Overlong and surrogate sequences JUCE takes for valid UTF-8.
        "dth:10me=\xc0\x9e\r\xce\x9b\xff\xff;actor0me:d\n",
        "k:\xc0\x8a\nz:\xed\xa0\x80\n",
        "cut:\xe2\x82\nfar:\xf4\x90\x80\x80\nnote:\xf0\x9f\x8e\xb9\n",
    };
    for (const std::string& contents : kContents)
    {
        SCOPED_TRACE(::testing::PrintToString(contents));
        root.WriteFile("Korvane.prefs", contents);
        juce::StringPairArray loaded;
        std::string written;
        {
            Store store;
            store.setPreferenceFile(File());
            store.setPrefValue("other", "1");
            ASSERT_TRUE(store.ensureWrittenToFile());
            loaded = store.getAllProperties();
            written = root.ReadFile("Korvane.prefs");
        }
        Store reloaded;
        reloaded.setPreferenceFile(File());
        EXPECT_TRUE(reloaded.getAllProperties() == loaded) << ::testing::PrintToString(written);
        reloaded.setPrefValue("other", "2");
        reloaded.setPrefValue("other", "1");
        ASSERT_TRUE(reloaded.ensureWrittenToFile());
        EXPECT_EQ(root.ReadFile("Korvane.prefs"), written);
    }
}

TEST_F(PreferencesTest, ABurstOfChangesIsWrittenOnceAndAnUnchangedValueNotAtAll)
{
    Store store;
    store.setPreferenceFile(File());
    for (int i = 0; i < 5; ++i)
    {
        store.setPrefIntValue("windowheight", 700 + i);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(store.completedWrites(), 0);
    WaitPastTheWriteDelay();
    EXPECT_EQ(store.completedWrites(), 1);
    EXPECT_EQ(root.ReadFile("Korvane.prefs"), "windowheight:704\n");

    store.setPrefIntValue("windowheight", 704);
    WaitPastTheWriteDelay();
    EXPECT_EQ(store.completedWrites(), 1);
}

TEST_F(PreferencesTest, AMissingKeyReadWithItsDefaultIsStoredButAPlainReadStoresNothing)
{
    Store store;
    store.setPreferenceFile(File());
    EXPECT_EQ(store.getIntValue("configimported", 0), 0);
    EXPECT_FALSE(store.containsKey("configimported"));
    EXPECT_EQ(store.getPrefValueIfExists("windowheight", "1"), "");
    EXPECT_EQ(store.getPrefIntValue("windowheight", 646), 646);
    WaitPastTheWriteDelay();
    EXPECT_EQ(root.ReadFile("Korvane.prefs"), "windowheight:646\n");
}

// A new plug-in instance binds the process store to the file again while the
// last change may still wait for its write.
TEST_F(PreferencesTest, AChangeNotYetWrittenSurvivesBindingTheFileAgain)
{
    Store store;
    store.setPreferenceFile(File());
    store.setPrefIntValue("windowheight", 348);
    ASSERT_TRUE(store.ensureWrittenToFile());
    store.setPrefIntValue("windowheight", 646);
    store.setPreferenceFile(File());
    EXPECT_EQ(store.getPrefIntValue("windowheight", 0), 646);
    EXPECT_EQ(root.ReadFile("Korvane.prefs"), "windowheight:646\n");
}

TEST_F(PreferencesTest, PendingChangesAreWrittenWhenTheProcessStoreGoes)
{
    Store::instance().setPreferenceFile(File());
    Store::instance().setPrefValue("configimported", "1");
    Store::deleteInstance();
    EXPECT_FALSE(Store::ProcessStore::Exists());
    EXPECT_EQ(root.ReadFile("Korvane.prefs"), "configimported:1\n");
}

TEST_F(PreferencesTest, AStoreWithoutAFileReportsTheFailedWrite)
{
    Store store;
    store.setPrefValue("k", "v");
    EXPECT_FALSE(store.ensureWrittenToFile());
    EXPECT_TRUE(store.ensureWrittenToFile()); // nothing pending any more
}

// A full disk: the write fails and says so, the file keeps what it held, and
// the changes stay pending until there is room again (a setting made
// meanwhile included), when the next write stores them all.
TEST_F(PreferencesTest, OnAFullDiskTheFileStaysWholeAndTheChangesWaitForRoom)
{
    constexpr int kReglages = 300;
    constexpr rlim_t kPlace = 4096; // the file takes about twice that
    Store store;
    store.setPreferenceFile(File());
    for (int i = 0; i < kReglages; ++i)
        store.setPrefIntValue("setting" + juce::String(i), i);
    ASSERT_TRUE(store.ensureWrittenToFile());
    const std::string avant = root.ReadFile("Korvane.prefs");
    ASSERT_GT(avant.size(), size_t(kPlace));
    {
        LimiteFichier plein(kPlace);
        store.setPrefIntValue("setting0", -1);
        EXPECT_FALSE(store.ensureWrittenToFile());
        EXPECT_EQ(root.ReadFile("Korvane.prefs"), avant);
        store.setPrefValue("late", "1");
        EXPECT_FALSE(store.ensureWrittenToFile());
        EXPECT_EQ(root.ReadFile("Korvane.prefs"), avant);
    }
    EXPECT_TRUE(store.ensureWrittenToFile());
    Store relue;
    relue.setPreferenceFile(File());
    EXPECT_EQ(relue.getAllProperties().size(), kReglages + 1);
    EXPECT_EQ(relue.getPrefIntValue("setting0", 0), -1);
    EXPECT_EQ(relue.getPrefIntValue("setting299", 0), 299);
    EXPECT_EQ(relue.getValue("late"), "1");
}
