/*
 * Writes bank files into a scratch data root and runs the autoloader, loadNewBanksIfNeeded,
 * against TreeSupport, which answers from a shared PresetTree. The tests check which files are
 * taken and that a loaded bank is not imported again, whatever its file is called. They also check
 * that a removed bank comes back, that two threads running at once import a bank only once, and
 * that a missing folder imports nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "CBank.h"
#include "CCPFileIO.h"
#include "IAutoloaderSupport.h"
#include "PresetFolders.h"
#include "PresetTree.h"
#include "RecordBanque.h"

namespace
{
// Builds a bank file from records in order, with bankName as the bank's name.
std::string BankFile(const std::string& bankName)
{
    return Record("ZELK", "0000") + Record("BANK", bankName) + Record("NBSB", "01") + Record("SBNK", "S")
           + Record("NBPR", "01") + Record("PRST", "p") + Record("NBPA", "00");
}

// What the instrument base answers: the shared tree, and an import that adds
// the bank under a name no bank has yet.
class TreeSupport : public IAutoloaderSupport
{
public:
    TreeSupport(PresetTree& tree, std::string folder) : tree_(tree), folder_(std::move(folder)) {}

    bool isBankLoaded(const char* name) const override { return tree_.SearchBankName(name) >= 0; }
    bool importBank(CCPFileIO* file) override
    {
        // The lock covers the whole import, so the name search and the add are a single step for
        // any other thread that takes the lock.
        auto lock = tree_.Lock();
        auto bank = std::make_unique<CBank>(&tree_.Specific());
        if (bank->ImportBank(tree_.Specific().saveFolder, file, CBank::ImportReport::Log) != 0)
            return false;
        std::string name = bank->GetName();
        // A taken name gets a counter appended to the bank's own name: "Pads" becomes "Pads0",
        // then "Pads1".
        for (int counter = 0; tree_.SearchBankName(name.c_str()) >= 0; ++counter)
            name = std::string(bank->GetName()) + std::to_string(counter);
        bank->SetName(name.c_str());
        // The tree now owns the bank, and its index is read only after AddBank.
        CBank* added = bank.release();
        tree_.AddBank(added, false);
        tree_.SetBankFileName(name.c_str(), added->index);
        tree_.Sort();
        ++imports;
        return true;
    }
    std::string getAutoLoadPath() const override { return folder_; }

    // Atomic, because the stress test counts from two threads.
    std::atomic<int> imports{0};

private:
    PresetTree& tree_;
    std::string folder_;
};

class AutoloadTest : public ::testing::Test
{
protected:
    // The autoloader picks files by this extension.
    AutoloadTest() { names.exportExt = ".kpt"; }

    TempDataRoot root;
    PluginSpecific names{"Korvane2", "ZELK"};
};
} // namespace

TEST_F(AutoloadTest, ImportsEachNewBankOnceWhateverItsFileIsCalled)
{
    root.WriteFile("autoload/Pads.kpt", BankFile("Pads"));
    // The bank's name comes from the data inside the file, not from the file name, and the
    // upper-case extension is accepted.
    root.WriteFile("autoload/Other.KPT", BankFile("Leads"));
    root.WriteFile("autoload/._Pads.kpt", "resource fork, not a bank");
    root.WriteFile("autoload/notes.txt", BankFile("Text"));
    root.MakeFolder("autoload/Sub.kpt");
    PresetTree tree(names);
    TreeSupport support(tree, root.At("autoload/"));
    support.loadNewBanksIfNeeded(names);
    // Only Pads and Leads are imported; "._Pads.kpt", notes.txt and the folder Sub.kpt are all
    // passed over.
    EXPECT_EQ(support.imports.load(), 2);
    EXPECT_GE(tree.SearchBankName("Pads"), 0);
    EXPECT_GE(tree.SearchBankName("Leads"), 0);
    EXPECT_EQ(tree.GetNbBank(), 2);

    // The next instance finds both loaded, also the one whose file name differs.
    support.loadNewBanksIfNeeded(names);
    EXPECT_EQ(support.imports.load(), 2);

    // A deleted bank comes back.
    ASSERT_EQ(tree.SuprimeRepertoireFichier(tree.SearchBankName("Pads")), 0);
    support.loadNewBanksIfNeeded(names);
    EXPECT_EQ(support.imports.load(), 3);
}

// Threads meet in the import: also run under ThreadSanitizer.
TEST_F(AutoloadTest, StressTwoInstancesBuiltAtOnceImportABankOnce)
{
    root.WriteFile("autoload/Pads.kpt", BankFile("Pads"));
    PresetTree tree(names);
    TreeSupport first(tree, root.At("autoload"));
    TreeSupport second(tree, root.At("autoload"));
    // Two instances share one tree and one folder and run at the same time; between them, the bank
    // is imported exactly once.
    std::thread a([&] { first.loadNewBanksIfNeeded(names); });
    std::thread b([&] { second.loadNewBanksIfNeeded(names); });
    a.join();
    b.join();
    EXPECT_EQ(first.imports.load() + second.imports.load(), 1);
    EXPECT_EQ(tree.GetNbBank(), 1);
}

TEST_F(AutoloadTest, AMissingFolderIsTheNormalCase)
{
    PresetTree tree(names);
    // The autoload folder is never created.
    TreeSupport support(tree, root.At("autoload"));
    support.loadNewBanksIfNeeded(names);
    EXPECT_EQ(support.imports.load(), 0);
}
