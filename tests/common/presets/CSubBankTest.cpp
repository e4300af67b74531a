/*
 * Tests how CSubBank keeps its preset list in step with the preset folders under save/P0/B0 when
 * sorting, removing and adding. Load fills a sub-bank from the name files already on disk, so the
 * list order matches the folder order. NameOn and ParamsOn read a folder's name and parameter
 * files back, to check that each folder moved as a whole.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CSubBank.h"
#include "FolderSnapshot.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"

namespace
{
class SubBankTest : public ::testing::Test
{
protected:
    // A sub-bank of the presets on disk in save/P0/B0, listed in folder order.
    void Load(CSubBank& subBank, int count)
    {
        for (int p = 0; p < count; ++p)
        {
            auto* preset = new CPreset();
            preset->SetName(root.ReadFile(PresetFolders::PresetPath(0, 0, p) + "/NomInstrument").c_str());
            // false here, since the folders exist already; tests pass true when a new preset needs
            // its folder written.
            subBank.AddPreset(preset, kBank, 0, false);
        }
    }
    std::string NameOn(int p) { return root.ReadFile(PresetFolders::PresetPath(0, 0, p) + "/NomInstrument"); }
    std::string ParamsOn(int p) { return root.ReadFile(PresetFolders::PresetPath(0, 0, p) + "/Parametres"); }

    // The bank folder every sub-bank path in these tests lies under.
    const std::string kBank = "save/P0";
    TempDataRoot root;
    PresetFolders folders{root};
    PluginSpecific names{"Korvane2", "ZELK"};
};
} // namespace

// The two presets named "a" keep their relative order. Each folder moves with its parameter file,
// and every preset's index follows its new place.
TEST_F(SubBankTest, SortingRenumbersFoldersSoNamesReadInOrder)
{
    folders.Preset(0, 0, 0, "b", "third");
    folders.Preset(0, 0, 1, "a", "first");
    folders.Preset(0, 0, 2, "a", "second");
    CSubBank subBank(&names);
    Load(subBank, 3);
    EXPECT_EQ(subBank.Sort(kBank, 0), 0);
    EXPECT_EQ(NameOn(0) + NameOn(1) + NameOn(2), "aab");
    EXPECT_EQ(ParamsOn(0) + ParamsOn(1) + ParamsOn(2), "firstsecondthird");
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(subBank.GetPresetAt(p)->index, p);
    // Three preset folders with two files each.
    EXPECT_EQ(TakeSnapshot(root.At("save/P0/B0")).size(), 9u); // no temporary folder left

    // Byte-wise: upper case first. An ordered list renames nothing.
    const FolderSnapshot before = TakeSnapshot(root.Path());
    EXPECT_EQ(subBank.Sort(kBank, 0), 0);
    EXPECT_EQ(TakeSnapshot(root.Path()), before);
    auto* zeta = new CPreset();
    zeta->SetName("Zeta");
    // Byte order puts upper-case letters before lower case, so "Zeta" sorts ahead of "a".
    // SearchPresetName matches case-sensitively.
    subBank.AddPreset(zeta, kBank, 0, true);
    EXPECT_EQ(subBank.Sort(kBank, 0), 0);
    EXPECT_EQ(NameOn(0), "Zeta");
    EXPECT_EQ(subBank.SearchPresetName("Zeta"), 0);
    EXPECT_EQ(subBank.SearchPresetName("zeta"), -1);
}

// Removal deletes I1 but neither renames I2 nor renumbers the remaining presets; only the next
// Sort brings "c" and its files down to index 1.
TEST_F(SubBankTest, RemovingDeletesTheFolderAndTheNextSortClosesTheGap)
{
    folders.Preset(0, 0, 0, "a", "1");
    folders.Preset(0, 0, 1, "b", "2");
    folders.Preset(0, 0, 2, "c", "3");
    CSubBank subBank(&names);
    Load(subBank, 3);
    CPreset* third = subBank.GetPresetAt(2);
    EXPECT_EQ(subBank.RemovePresetAt(kBank, 0, 1), 0);
    EXPECT_FALSE(root.Exists(PresetFolders::PresetPath(0, 0, 1)));
    EXPECT_EQ(third->index, 2);
    EXPECT_EQ(subBank.Sort(kBank, 0), 0);
    EXPECT_EQ(third->index, 1);
    EXPECT_EQ(ParamsOn(1), "3");
    // Out-of-range indices and a null preset are refused, and the count stays at 2.
    EXPECT_EQ(subBank.RemovePresetAt(kBank, 0, 7), -1);
    EXPECT_EQ(subBank.GetPresetAt(-1), nullptr);
    EXPECT_EQ(subBank.GetPresetAt(2), nullptr);
    EXPECT_EQ(subBank.AddPreset(nullptr, kBank, 0, true), -1);
    EXPECT_EQ(subBank.GetNbPresets(), 2);
}

TEST_F(SubBankTest, AFailedRenameStopsTheRenumberingAndIsReported)
{
    folders.Preset(0, 0, 0, "b");
    folders.Preset(0, 0, 1, "a");
    CSubBank subBank(&names);
    Load(subBank, 2);
    // The folder vanished behind the list's back.
    std::filesystem::remove_all(root.At(PresetFolders::PresetPath(0, 0, 1)));
    // Sort must rename I1, which is gone, so it returns a nonzero status.
    EXPECT_NE(subBank.Sort(kBank, 0), 0);
}

TEST_F(SubBankTest, CreatingAPresetNeverReusesAFolderThatHoldsSomething)
{
    // I1 was hidden by a numbering gap; a new preset at 1 must not take it over.
    folders.Preset(0, 0, 0, "a", "mine");
    folders.Preset(0, 0, 1, "hidden", "keep me");
    CSubBank subBank(&names);
    Load(subBank, 1);
    auto* fresh = new CPreset();
    fresh->SetName("new");
    // The list holds only I0, so the new preset goes to index 1. The folder found there still
    // holds files, so it is moved to the quarantine before a fresh I1 with an empty parameter file
    // is written.
    EXPECT_EQ(subBank.AddPreset(fresh, kBank, 0, true), 0);
    EXPECT_EQ(NameOn(1), "new");
    EXPECT_EQ(ParamsOn(1), "");
    EXPECT_EQ(root.ReadFile("quarantine/save_P0_B0_I1/Parametres"), "keep me");

    // A folder that cannot be made: no files and the status.
    root.WriteFile("save/P0/B1", "a file in the way");
    // A plain file at B1 stands where sub-bank 1's folder would go.
    EXPECT_NE(subBank.CreatePresetFile("x", kBank, 1, 0), 0);
}
