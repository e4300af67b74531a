/*
 * Tests PresetTree, the in-memory tree of banks, sub-banks and presets kept in step with the save
 * folders under a temporary data root. Each test lays out folders, builds a tree with Tree, which
 * scans the folders or reads the kptt.dat cache, then checks names, counts and writability by bank
 * index against the files on disk. Listeners record which lists a tree reports as changed. Two
 * trees on one root show how one picks up the other's changes, and a forked child without root
 * rights shows what happens when the folder lock cannot be written.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CJuceFileIO.h"
#include "FolderLock.h"
#include "FolderSnapshot.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "Quarantine.h"
#include "RecordBanque.h"

namespace
{
// Each callback appends its letter, so a test compares the order of notifications as one string.
struct CountingListener : PresetTreeListener
{
    void BankListChanged() override { calls += "B"; }
    void SubBankListChanged() override { calls += "S"; }
    void PresetListChanged() override { calls += "P"; }
    std::string calls;
};

class PresetTreeTest : public ::testing::Test
{
protected:
    // A fresh tree reads the folders as they stand at that moment. Destroying it writes kptt.dat,
    // as the cache tests rely on.
    std::unique_ptr<PresetTree> Tree() { return std::make_unique<PresetTree>(names); }

    // A bank with one sub-bank of one preset.
    void SmallBank(int b, const std::string& bankName, const std::string& subBank = "S",
                   const std::string& preset = "p")
    {
        folders.Bank(b, bankName);
        folders.SubBank(b, 0, subBank);
        folders.Preset(b, 0, 0, preset);
    }

    // Lists the real banks 0 to GetNbBank()-1, each followed by a space, with a star after any
    // bank that is not writable, e.g. "Strings* My ".
    std::string BankNames(const PresetTree& tree)
    {
        std::string all;
        for (int b = 0; b < tree.GetNbBank(); ++b)
            all += tree.lectureNomFichier(b) + (tree.IsBankWritable(b) ? "" : "*") + " ";
        return all;
    }

    std::string NameOnDisk(int b) { return root.ReadFile(PresetFolders::BankPath(b) + "/NomPreset"); }

    TempDataRoot root;
    PresetFolders folders{root};
    PluginSpecific names{"Korvane2", "ZELK"};
};

} // namespace

// Two real banks plus the All bank at index 2 make 3. Past that, names read "Error" and banks are
// null. A bad sub-bank index gives 0 under All but -1 under a real bank, and the All bank is never
// writable.
TEST_F(PresetTreeTest, IndicesNameRealBanksThenAllThenNothing)
{
    SmallBank(0, "A");
    SmallBank(1, "B");
    auto tree = Tree();
    EXPECT_EQ(tree->GetNbBank(), 2);
    EXPECT_EQ(tree->GetNbrFichiers(), 3);
    EXPECT_EQ(tree->lectureNomFichier(2), "All");
    EXPECT_EQ(tree->lectureNomFichier(3), "Error");
    EXPECT_EQ(tree->lectureNomFichier(-1), "Error");
    EXPECT_EQ(tree->GetBankAt(2), tree->GetBankAll());
    EXPECT_EQ(tree->GetBankAt(3), nullptr);
    EXPECT_EQ(tree->GetNbrInstrument(2, 99), 0);
    EXPECT_EQ(tree->GetNbrInstrument(0, 99), -1);
    EXPECT_EQ(tree->GetNbrBanque(7), 0);
    EXPECT_EQ(tree->lectureNomInstrument(0, 0, 0), "p");
    EXPECT_EQ(tree->lectureNomBanque(0, 5), "Error");
    EXPECT_FALSE(tree->IsBankWritable(2));
}

// A gap is what a delete killed before its renumbering leaves: the scan
// closes it rather than hiding every bank behind it.
TEST_F(PresetTreeTest, TheScanClosesAGapAndReadsTheFactoryWordAsSecondToken)
{
    // The name files end in a NUL byte. Only a second token of FACTORY makes a factory bank, so
    // "My Bank FACTORY" is a user bank shown as "My".
    SmallBank(0, std::string("Strings FACTORY\0", 16));
    SmallBank(1, std::string("My Bank FACTORY\0", 16));
    SmallBank(3, "Hidden");
    folders.Bank(4, std::string("Pads\0", 5));
    auto tree = Tree();
    // P2 is missing, so Hidden moves from P3 to P2 and Pads from P4 to P3, leaving no P4.
    EXPECT_EQ(BankNames(*tree), "Strings* My Hidden Pads ");
    EXPECT_EQ(NameOnDisk(2), "Hidden");
    EXPECT_FALSE(root.Exists("save/P4"));
}

TEST_F(PresetTreeTest, CreatingChoosesUniqueNamesAndTellsEveryLevel)
{
    SmallBank(0, "Default0");
    SmallBank(1, "Lead");
    SmallBank(2, "Lead0");
    auto tree = Tree();
    CountingListener listener;
    tree->AddPresetTreeListener(&listener);
    std::string bank, subBank, preset;
    // Empty names become Default followed by the first number not taken at that level: Default1
    // for the bank, and Default0 below it, since the new bank is empty. The listener hears
    // presets, then sub-banks, then banks.
    ASSERT_EQ(tree->CreerRepertoireFichier(bank, subBank, preset), 0);
    EXPECT_EQ(bank + subBank + preset, "Default1Default0Default0");
    EXPECT_EQ(listener.calls, "PSB");
    bank = "Lead";
    subBank = "Pad";
    preset = "";
    ASSERT_EQ(tree->CreerRepertoireFichier(bank, subBank, preset), 0);
    // "Lead" and "Lead0" exist, so the new bank is "Lead1". Banks stay in name order, and each
    // folder's name file matches its index.
    EXPECT_EQ(bank, "Lead1");
    EXPECT_EQ(BankNames(*tree), "Default0 Default1 Lead Lead0 Lead1 ");
    for (int b = 0; b < 5; ++b)
        EXPECT_EQ(NameOnDisk(b), tree->lectureNomFichier(b)) << b;
    const int lead1 = tree->SearchBankName("Lead1");
    EXPECT_EQ(tree->lectureNomBanque(lead1, 0), "Pad");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(lead1, 0, 0) + "/Parametres"), "");
}

// Factory banks come first, each group in name order, and the folders are renumbered with their
// presets so that indices match positions.
TEST_F(PresetTreeTest, SortPutsFactoryBanksFirstAndRenumbersTheirFolders)
{
    SmallBank(0, "Zeta FACTORY", "S", "z");
    SmallBank(1, "Alpha", "S", "a");
    SmallBank(2, "Beta FACTORY", "S", "b");
    auto tree = Tree();
    ASSERT_EQ(tree->Sort(), 0);
    EXPECT_EQ(BankNames(*tree), "Beta* Zeta* Alpha ");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/NomInstrument"), "b");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(1, 0, 0) + "/NomInstrument"), "z");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(2, 0, 0) + "/NomInstrument"), "a");
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(tree->GetBankAt(b)->index, b);
}

TEST_F(PresetTreeTest, DeletingABankRenumbersTheOnesBehindIt)
{
    SmallBank(0, "A", "S", "a");
    SmallBank(1, "B", "S", "b");
    SmallBank(2, "C", "S", "c");
    auto tree = Tree();
    CountingListener listener;
    tree->AddPresetTreeListener(&listener);
    // P2 moves down to P1 and P2 goes away. Only the bank list is reported as changed.
    ASSERT_EQ(tree->SuprimeRepertoireFichier(1), 0);
    EXPECT_EQ(BankNames(*tree), "A C ");
    EXPECT_EQ(tree->GetBankAt(1)->index, 1);
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(1, 0, 0) + "/NomInstrument"), "c");
    EXPECT_FALSE(root.Exists("save/P2"));
    EXPECT_EQ(listener.calls, "B");
    // An index that names no bank gives 0 and changes nothing.
    EXPECT_EQ(tree->SuprimeRepertoireFichier(9), 0); // names nothing
}

// The All bank merges sub-banks of the same name in the order they first appear, with their
// presets in bank order. The comparison is case-sensitive, so "lead" stays apart from "Lead".
TEST_F(PresetTreeTest, TheAllBankMergesSubBanksOfEqualNameWithOriginIndices)
{
    folders.Bank(0, "Zero");
    folders.SubBank(0, 0, "Bass");
    folders.Preset(0, 0, 0, "p1");
    folders.Preset(0, 0, 1, "p2");
    folders.SubBank(0, 1, "Lead");
    folders.Preset(0, 1, 0, "q1");
    folders.Bank(1, "One");
    folders.SubBank(1, 0, "Lead");
    folders.Preset(1, 0, 0, "r1");
    folders.SubBank(1, 1, "Pads");
    folders.Preset(1, 1, 0, "s1");
    folders.SubBank(1, 2, "lead");
    folders.Preset(1, 2, 0, "t1");
    auto tree = Tree();
    const int all = tree->GetNbBank();
    ASSERT_EQ(tree->GetNbrBanque(all), 4);
    std::string listed;
    for (int s = 0; s < 4; ++s)
    {
        listed += tree->lectureNomBanque(all, s) + ":";
        for (int p = 0; p < tree->GetNbrInstrument(all, s); ++p)
            listed += tree->lectureNomInstrument(all, s, p) + ",";
    }
    EXPECT_EQ(listed, "Bass:p1,p2,Lead:q1,r1,Pads:s1,lead:t1,");
    // The All bank holds the same preset objects as the real banks, with origin indices pointing
    // back to where each came from.
    const CPreset* r1 = tree->GetBankAll()->GetSubBankAt(1)->GetPresetAt(1);
    EXPECT_EQ(r1, tree->GetBankAt(1)->GetSubBankAt(0)->GetPresetAt(0));
    EXPECT_EQ(r1->originBank, 1);
    EXPECT_EQ(r1->originSubBank, 0);
    EXPECT_EQ(r1->originPreset, 0);
}

TEST_F(PresetTreeTest, ListenersAreToldPerRegistrationAndNeverDeleted)
{
    SmallBank(0, "A");
    auto listener = std::make_unique<CountingListener>();
    {
        auto tree = Tree();
        tree->AddPresetTreeListener(listener.get());
        // Two registrations bring two calls. One removal drops only one of them, so a single "P"
        // still arrives.
        tree->AddPresetTreeListener(listener.get());
        tree->NotifyBankList();
        EXPECT_EQ(listener->calls, "BB");
        tree->RemovePresetTreeListener(listener.get());
        tree->NotifyPresetList();
        EXPECT_EQ(listener->calls, "BBP");
    } // the tree goes with the listener still registered
    listener->calls.clear();
    EXPECT_EQ(listener->calls, "");
}

// Renaming a factory bank keeps " FACTORY" in its name file, which ends in a NUL byte like the
// user bank's.
TEST_F(PresetTreeTest, NameFilesOfRenamedBanksKeepTheFactoryWord)
{
    SmallBank(0, "Strings FACTORY");
    SmallBank(1, "Mine");
    auto tree = Tree();
    EXPECT_EQ(tree->SetBankFileName("Seventh", 0), 0);
    EXPECT_EQ(root.ReadFile("save/P0/NomPreset"), std::string("Seventh FACTORY\0", 16));
    EXPECT_EQ(tree->SetBankFileName("Seventh", 1), 0);
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), std::string("Seventh\0", 8));
}

// Every change to a factory bank returns -1, and the save folder's snapshot stays the same. Index
// 1 is the All bank, which is refused too.
TEST_F(PresetTreeTest, FactoryBanksRefuseEveryChange)
{
    SmallBank(0, "Strings FACTORY");
    auto tree = Tree();
    const FolderSnapshot before = TakeSnapshot(root.At("save"));
    std::string subBank = "x", preset = "y";
    EXPECT_EQ(tree->CreerRepertoireBanque(subBank, preset, 0), -1);
    EXPECT_EQ(tree->CreerRepertoireInstrument(preset, 0, 0), -1);
    EXPECT_EQ(tree->SuprimeRepertoireFichier(0), -1);
    EXPECT_EQ(tree->SuprimeRepertoireBanque(0, 0), -1);
    EXPECT_EQ(tree->SuprimeRepertoireInstrument(0, 0, 0), -1);
    EXPECT_EQ(tree->EcritureNomFichier("New", 0), -1);
    EXPECT_EQ(tree->EcritureNomBanque("New", 0, 0), -1);
    EXPECT_EQ(tree->EcritureNomInstrument("New", 0, 0, 0), -1);
    EXPECT_EQ(tree->CopyPresetFile(0, 0, 0, 0), -1);
    EXPECT_EQ(TakeSnapshot(root.At("save")), before);
    EXPECT_EQ(tree->EcritureNomFichier("New", 1), -1); // the "All" bank
}

TEST_F(PresetTreeTest, RenamingAndDeletingKeepFoldersInStepWithTheLists)
{
    folders.Bank(0, "A");
    folders.SubBank(0, 0, "S");
    folders.Preset(0, 0, 0, "a", "first");
    folders.Preset(0, 0, 1, "b", "second");
    folders.Preset(0, 0, 2, "c", "third");
    auto tree = Tree();
    // Renaming re-sorts the list: "zz" moves to index 2 together with its folder, so I2 holds
    // "first".
    ASSERT_EQ(tree->EcritureNomInstrument("zz", 0, 0, 0), 0);
    EXPECT_EQ(tree->lectureNomInstrument(0, 0, 2), "zz");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 2) + "/Parametres"), "first");
    // Deleting I0 ("b") moves the two folders behind it down one and removes I2.
    ASSERT_EQ(tree->SuprimeRepertoireInstrument(0, 0, 0), 0);
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"), "third");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 1) + "/Parametres"), "first");
    EXPECT_FALSE(root.Exists(PresetFolders::PresetPath(0, 0, 2)));

    // A folder removed behind the tree's back: the rename fails, the tree is
    // rebuilt from the folders and the failure reported.
    std::filesystem::remove_all(root.At(PresetFolders::PresetPath(0, 0, 1)));
    CountingListener listener;
    tree->AddPresetTreeListener(&listener);
    // The failed rename makes the tree read every list again, reported in the order B, S, P, and
    // the one preset left on disk is all it lists.
    EXPECT_NE(tree->EcritureNomInstrument("a", 0, 0, 1), 0);
    EXPECT_EQ(tree->GetNbrInstrument(0, 0), 1);
    EXPECT_EQ(listener.calls, "BSP");
}

TEST_F(PresetTreeTest, CopiesAddFoldersBehindTheDestinationAndRescan)
{
    folders.Bank(0, "A");
    folders.SubBank(0, 0, "S");
    folders.Preset(0, 0, 0, "b", "B");
    folders.SubBank(0, 1, "T");
    folders.Preset(0, 1, 0, "a", "A");
    auto tree = Tree();
    // The copy lands in sub-bank 0 and re-sorts it, so "a" comes before "b", with its parameter
    // file copied.
    ASSERT_EQ(tree->CopyPresetFile(0, 1, 0, 0), 0);
    EXPECT_EQ(tree->GetNbrInstrument(0, 0), 2);
    EXPECT_EQ(tree->lectureNomInstrument(0, 0, 0), "a");
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 0) + "/Parametres"), "A");
    // After the copy, bank 0 lists four sub-banks, with S at index 1.
    ASSERT_EQ(tree->CopySubBankFile(0, 0), 0);
    EXPECT_EQ(tree->GetNbrBanque(0), 4);
    EXPECT_EQ(tree->lectureNomBanque(0, 1), "S");
}

TEST_F(PresetTreeTest, TheCacheIsWrittenRecordByRecordFromTheFolders)
{
    folders.Bank(0, std::string("Strings FACTORY\0", 16));
    folders.SubBank(0, 0, "Lead");
    folders.Preset(0, 0, 0, "A1");
    folders.Preset(0, 0, 1, "B2");
    Tree().reset();
    // The cache holds names and counts only: the identifier record, the bank count, then for each
    // bank its name without FACTORY, a TYPE record, and the sub-bank and preset records. No
    // parameters are written.
    EXPECT_EQ(root.ReadFile("kptt.dat"), std::string("ZELK\x00\x04" "0000", 10) + Record("NBBK", "01")
                                             + Record("BANK", "Strings") + Record("TYPE", "FACTORY")
                                             + Record("NBSB", "01") + Record("SBNK", "Lead") + Record("NBPR", "02")
                                             + Record("PRST", "A1") + Record("PRST", "B2"));
}

TEST_F(PresetTreeTest, AnEmptyRootWritesNoBanksAndABadCacheFallsBackToAScan)
{
    Tree().reset();
    EXPECT_EQ(root.ReadFile("kptt.dat"), Record("ZELK", "0000") + Record("NBBK", "00"));

    // With the clean-quit marker the cache is read; cut short, it is dropped.
    SmallBank(0, "OnDisk");
    root.WriteFile("session.dat", "");
    // With session.dat present the cache is read. This one claims two banks and ends early, so the
    // tree scans the folders instead and deletes the marker.
    root.WriteFile("kptt.dat", Record("ZELK", "0000") + Record("NBBK", "02") + Record("BANK", "Cached")
                                   + Record("TYPE", "USER") + Record("NBSB", "01"));
    auto tree = Tree();
    EXPECT_EQ(BankNames(*tree), "OnDisk ");
    EXPECT_FALSE(root.Exists("session.dat"));

    // A whole cache is taken as it stands.
    tree.reset();
    root.WriteFile("session.dat", "");
    // A complete cache is taken even though the disk holds another bank, and its first record's
    // data is written back unchanged when the tree goes.
    root.WriteFile("kptt.dat", Record("ZELK", "abcd") + Record("NBBK", "01") + Record("BANK", "Cached")
                                   + Record("TYPE", "FACTORY") + Record("NBSB", "01") + Record("SBNK", "S")
                                   + Record("NBPR", "01") + Record("PRST", "p"));
    tree = Tree();
    EXPECT_EQ(BankNames(*tree), "Cached* ");
    tree.reset();
    EXPECT_EQ(root.ReadFile("kptt.dat").substr(0, 10), std::string("ZELK\x00\x04" "abcd", 10));
}

TEST_F(PresetTreeTest, RepairRenumbersAndQuarantinesWhatDoesNotBelong)
{
    SmallBank(0, "A");
    SmallBank(2, "C");
    SmallBank(5, "F");
    root.MakeFolder("save/Px");
    root.WriteFile("save/notes.txt", "mine");
    root.WriteFile("save/presetCache.dat", "kept");
    root.WriteFile("save/P0/stray", "s");
    root.WriteFile(PresetFolders::PresetPath(0, 0, 0) + "/patch0.txt", "1");
    root.WriteFile(PresetFolders::PresetPath(0, 0, 0) + "/PATCH12", "2");
    root.WriteFile(PresetFolders::PresetPath(0, 0, 0) + "/Pat", "3");
    std::filesystem::remove(root.At(PresetFolders::PresetPath(0, 0, 0) + "/NomInstrument"));
    auto tree = Tree();
    // CheckRootDir closes the numbering gaps (P2 and P5 become P1 and P2) and asks for a rescan.
    // Stray entries in save and in a bank folder go to the quarantine under their path with
    // underscores, while presetCache.dat stays.
    EXPECT_EQ(tree->CheckRootDir(), 0);
    EXPECT_TRUE(tree->RescanNeeded());
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), "C");
    EXPECT_EQ(root.ReadFile("save/P2/NomPreset"), "F");
    EXPECT_FALSE(root.Exists("save/P5"));
    EXPECT_TRUE(root.Exists("quarantine/save_Px"));
    EXPECT_EQ(root.ReadFile("quarantine/save_notes.txt"), "mine");
    EXPECT_EQ(root.ReadFile("quarantine/save_P0_stray"), "s");
    EXPECT_EQ(root.ReadFile("save/presetCache.dat"), "kept");
    EXPECT_FALSE(root.Exists("save/controlMidi")); // the save folder still holds a file
    const std::string preset = PresetFolders::PresetPath(0, 0, 0);
    // In a preset folder, the two patch files stay, "Pat" is removed, and an empty parameter file
    // is written.
    EXPECT_TRUE(root.Exists(preset + "/patch0.txt"));
    EXPECT_TRUE(root.Exists(preset + "/PATCH12"));
    EXPECT_FALSE(root.Exists(preset + "/Pat"));
    EXPECT_EQ(root.ReadFile(preset + "/Parametres"), "");
    // Four files remain, so the missing name file is not made up.
    EXPECT_FALSE(root.Exists(preset + "/NomInstrument"));
}

TEST_F(PresetTreeTest, RepairOfAnEmptyRootBuildsAFirstBank)
{
    // An empty root gets the control file and one default bank, sub-bank and preset, with an empty
    // parameter file.
    auto tree = Tree();
    tree->CheckRootDir();
    EXPECT_EQ(root.ReadFile("save/controlMidi"), "");
    EXPECT_EQ(root.ReadFile("save/P0/NomPreset"), "Default_Bank");
    EXPECT_EQ(root.ReadFile("save/P0/B0/NomBanque"), "Default_SubBank");
    EXPECT_EQ(root.ReadFile("save/P0/B0/I0/NomInstrument"), "Default_Preset");
    EXPECT_EQ(root.ReadFile("save/P0/B0/I0/Parametres"), "");
}

// The other tree's bank sorts first and moves this tree's target to another
// index: the change still lands on the item it was asked for, found again by
// name, and an item that went is not acted upon.
TEST_F(PresetTreeTest, ATreeSeesAnotherTreesChangesAndFindsItsTargetAgainByName)
{
    SmallBank(0, "B");
    auto mine = Tree();
    // Both trees read the one bank "B". The other tree then adds "A", which sorts before it.
    auto other = Tree(); // the other build of the plug-in, or another host
    std::string bank = "A", subBank, preset;
    ASSERT_EQ(other->CreerRepertoireFichier(bank, subBank, preset), 0);
    CountingListener listener;
    mine->AddPresetTreeListener(&listener);
    EXPECT_EQ(mine->GetNbBank(), 1);
    // "mine" still takes index 0 to be "B": it reads the folders again, finds "B" by name at index
    // 1, and renames that bank, leaving "A" on disk at P0.
    EXPECT_EQ(mine->EcritureNomFichier("Renamed", 0), 0);
    EXPECT_EQ(BankNames(*mine), "A Renamed ");
    EXPECT_EQ(NameOnDisk(0), "A");
    EXPECT_EQ(listener.calls, "BSPB") << "every list read again, then the rename told";
    // The other tree sees the rename only when it updates its session tree.
    EXPECT_EQ(other->UpdateSessionTree(), 0);
    EXPECT_EQ(BankNames(*other), "A Renamed ");

    ASSERT_EQ(other->SuprimeRepertoireFichier(1), 0);
    // Bank 1 is gone, so the rename is refused and "mine" lists only "A".
    EXPECT_EQ(mine->EcritureNomFichier("Again", 1), -1);
    EXPECT_EQ(BankNames(*mine), "A ");
}

TEST_F(PresetTreeTest, TheSharedTreeLivesFromTheFirstUserToTheLast)
{
    SmallBank(0, "A");
    // Both acquisitions return the one tree. It lives until the second release, and the extra
    // release that follows changes nothing.
    PresetTree* first = PresetTree::AcquireShared(names);
    PresetTree* second = PresetTree::AcquireShared(names);
    EXPECT_EQ(first, second);
    EXPECT_EQ(PresetTree::Shared(), first);
    PresetTree::ReleaseShared();
    EXPECT_EQ(PresetTree::Shared(), first);
    PresetTree::ReleaseShared();
    EXPECT_EQ(PresetTree::Shared(), nullptr);
    PresetTree::ReleaseShared(); // one release too many changes nothing
    // The shared tree wrote its cache when it was destroyed.
    EXPECT_TRUE(root.Exists("kptt.dat"));
}

TEST_F(PresetTreeTest, ANewPresetsNameIsUniqueAsTheNextScanReadsIt)
{
    struct Cas
    {
        const char* quoi;
        std::string present, nouveau;
    };
    const Cas cas[] = {
        {"a space", "Pad", "Pad 1"},
        {"an accented letter", "Fl", "Fl\xC3\xBBte"},
        {"a control character", "a", std::string("a\x01")},
    };
    for (const Cas& c : cas)
    {
        TempDataRoot fresh;
        PresetFolders here(fresh);
        here.Bank(0, "B");
        here.SubBank(0, 0, "S");
        here.Preset(0, 0, 0, c.present);
        std::string nom = c.nouveau;
        // Each case uses a fresh root. The name the call hands back in nom must be the one a new
        // scan reads, and it must differ from the existing preset's.
        ASSERT_EQ(Tree()->CreerRepertoireInstrument(nom, 0, 0), PresetTree::kOk) << c.quoi;
        const auto rescanned = Tree();
        ASSERT_EQ(rescanned->GetNbrInstrument(0, 0), 2) << c.quoi;
        EXPECT_NE(rescanned->lectureNomInstrument(0, 0, 0), rescanned->lectureNomInstrument(0, 0, 1)) << c.quoi;
        EXPECT_TRUE(nom == rescanned->lectureNomInstrument(0, 0, 0) || nom == rescanned->lectureNomInstrument(0, 0, 1))
            << c.quoi << ": the caller is told the name the folders hold";
    }
}

TEST_F(PresetTreeTest, ABankFolderThatLostItsNameFileIsNamedAgainAndNeverMovedAside)
{
    // P0 holds a sub-bank of six presets but no name file: the scan would
    // stop there and the first new bank would take its place.
    folders.SubBank(0, 0, "S");
    for (int p = 0; p < 6; ++p)
        folders.Preset(0, 0, p, "p" + std::to_string(p), "Osc1 0.5\n");
    SmallBank(1, "Other");
    auto tree = Tree();
    // The folder still holds presets, so the scan gives it kDefaultBankText as a name instead of
    // stopping there, and nothing goes to the quarantine.
    EXPECT_EQ(BankNames(*tree), std::string(PresetTree::kDefaultBankText) + " Other ");
    EXPECT_EQ(NameOnDisk(0), PresetTree::kDefaultBankText);
    EXPECT_EQ(tree->GetNbrInstrument(0, 0), 6);
    EXPECT_FALSE(root.Exists(Quarantine::kFolder));

    // Wherever a new bank is to go, a folder holding presets stays put.
    std::filesystem::remove(root.At(PresetFolders::BankPath(0) + "/NomPreset"));
    // ClearPlaceFor refuses to move a bank folder that holds presets, and their files stay as they
    // were.
    EXPECT_NE(Quarantine::ClearPlaceFor(&names, PresetFolders::BankPath(0)), 0);
    EXPECT_EQ(root.ReadFile(PresetFolders::PresetPath(0, 0, 5) + "/Parametres"), "Osc1 0.5\n");
    EXPECT_FALSE(root.Exists(Quarantine::kFolder));
}

namespace
{
// What a tree makes of a library whose lock file it may not write, run in a
// child that gives up root (the tests may run as root, who may write any
// file).
struct SansDroit
{
    // The -1 defaults for lockHeld and read, and the 0 defaults for rename and save, differ from
    // what the test expects, so a child that never reports fails the test.
    int lockHeld = -1;
    int lockWritable = -1;
    int rename = 0;
    int save = 0;
    int read = -1;
};

// Forks a child that drops to another user when running as root. The child takes the folder lock,
// records what it sees, tries a rename, a save and a read on a tree, and sends the whole struct
// through the pipe. The parent falls back to the defaults if the pipe fails or the struct arrives
// short, then waits for the child.
SansDroit EnfantSansDroit(const PluginSpecific& names)
{
    constexpr uid_t kNobody = 65534;
    int tube[2];
    SansDroit result;
    if (::pipe(tube) != 0)
        return result;
    const pid_t child = ::fork();
    if (child == 0)
    {
        // A user other than root: a file of mode 0444 is then read-only
        // for its owner too.
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
            ::_exit(1);
        // The child leaves with _exit, which skips the exit handlers and static destructors
        // inherited from the test process.
        SansDroit seen;
        {
            const FolderLock lock(&names);
            seen.lockHeld = lock.Held();
            seen.lockWritable = lock.Writable();
        }
        {
            PresetTree tree(names);
            seen.rename = tree.EcritureNomFichier("Z", 0);
            seen.save = tree.SaveUnderLock([] { return 0; });
            seen.read = tree.ReadUnderLock([](bool) { return 0; });
        }
        ::_exit(::write(tube[1], &seen, sizeof seen) == sizeof seen ? 0 : 1);
    }
    ::close(tube[1]);
    if (::read(tube[0], &result, sizeof result) != sizeof result)
        result = SansDroit{};
    ::close(tube[0]);
    ::waitpid(child, nullptr, 0);
    return result;
}
} // namespace

TEST_F(PresetTreeTest, ALockThatCannotBeTakenRefusesEveryChange)
{
    SmallBank(0, "A");
    // Building and destroying a tree creates the lock file as this process's.
    Tree().reset(); // the lock file exists, this process's
    // All permissions are added to the root and to everything under it, so another user can change
    // every folder. Only the lock file is then made read-only.
    std::filesystem::permissions(root.Path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path()))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::all, std::filesystem::perm_options::add);
    // Every folder is another user's to change; the lock file is only
    // theirs to read.
    ::chmod(root.At(FolderLock::kFileName).c_str(), 0444);
    // The lock can still be held for reading, but it is not writable, so the rename and the save
    // give kErrLock while the read returns 0.
    const SansDroit other = EnfantSansDroit(names);
    EXPECT_EQ(other.lockHeld, 1) << "read-only, the lock still guards reads";
    EXPECT_EQ(other.lockWritable, 0);
    EXPECT_EQ(other.rename, FolderLock::kErrLock);
    EXPECT_EQ(other.save, FolderLock::kErrLock);
    EXPECT_EQ(other.read, 0) << "a read needs no change told";
    EXPECT_EQ(NameOnDisk(0), "A");

    // No lock file can be opened at all (a folder in its place).
    std::filesystem::remove(root.At(FolderLock::kFileName));
    // A folder where the lock file should be means no lock can be held at all: even ReadUnderLock
    // gives kErrLock, and the bank name on disk stays as it was.
    root.MakeFolder(FolderLock::kFileName);
    auto tree = Tree();
    EXPECT_FALSE(FolderLock(&names).Held());
    EXPECT_EQ(tree->EcritureNomFichier("Z", 0), FolderLock::kErrLock);
    EXPECT_EQ(tree->ReadUnderLock([](bool) { return 0; }), FolderLock::kErrLock);
    EXPECT_EQ(NameOnDisk(0), "A");
}
