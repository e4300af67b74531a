/*
 * Tests bank export and import between the preset folders under a temporary data root and the
 * record files CBank writes and reads. The fixture lays out one bank on disk. Export writes a
 * chosen part of it to out.kpt through a CJuceFileIO opened for writing. Import and ImportBytes
 * read a file back through a CBank, which creates the next numbered bank folder under save. Header
 * and Record build the expected byte streams, so tests can compare whole files or feed in damaged
 * ones, and ScriptedDialogs collects the warnings an import would show.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "CBank.h"
#include "CJuceFileIO.h"
#include "FolderSnapshot.h"
#include "PluginSpecific.h"
#include "PresetFolders.h"
#include "RecordBanque.h"
#include "ScriptedDialogs.h"

namespace
{
class BankTest : public ::testing::Test
{
protected:
    // Bank P0 "Strings" gets two sub-banks. A1 carries an attribute line and two parameter lines,
    // and C3 has an empty parameter file, so exports can be checked with and without parameters.
    BankTest()
    {
        names.exportExt = ".kpt";
        // Strings: Lead (A1, B2), Pad (C3).
        folders.Bank(0, "Strings");
        folders.SubBank(0, 0, "Lead");
        folders.Preset(0, 0, 0, "A1", "@ATTR tempo=1\nOsc1 0.5\nCable3 Lfo1\n");
        folders.Preset(0, 0, 1, "B2", "Osc1 0.25\n");
        folders.SubBank(0, 1, "Pad");
        folders.Preset(0, 1, 0, "C3", "");
    }

    // The kind selects bank, sub-bank or preset export, with bank, subBank and preset naming the
    // item. Every call overwrites out.kpt by default. The file is closed whatever ExportBank
    // returned, so a test can read what a failed export left behind.
    int Export(int kind, int bank, int subBank, int preset, const std::string& file = "out.kpt")
    {
        CJuceFileIO io(&names);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // returning void and this helper returns the export status.
        EXPECT_EQ(io.Open(file.c_str(), "wb"), CCPFileIO::kOk);
        CBank exporter(&names);
        const int status = exporter.ExportBank(&io, kind, "save", bank, subBank, preset);
        EXPECT_EQ(io.Close(), CCPFileIO::kOk);
        return status;
    }

    // Imports under the "save" base folder into the bank the caller passes, so the test can
    // inspect it afterwards. The report mode decides whether a failure goes to a dialog or to the
    // log. The result of Close is not checked.
    int Import(const std::string& file, CBank& bank, CBank::ImportReport report = CBank::ImportReport::MessageBox)
    {
        CJuceFileIO io(&names);
        EXPECT_EQ(io.Open(file.c_str(), "rb"), CCPFileIO::kOk);
        const int status = bank.ImportBank("save", &io, report);
        io.Close();
        return status;
    }

    // Writes the given bytes to in.kpt and imports them into a throwaway bank; used for hand-built
    // and damaged files whose only result of interest is the status and the folders left behind.
    int ImportBytes(const std::string& bytes, CBank::ImportReport report = CBank::ImportReport::MessageBox)
    {
        root.WriteFile("in.kpt", bytes);
        CBank bank(&names);
        return Import("in.kpt", bank, report);
    }

    // The three records a bank file opens with: the plug-in's identifier record, the bank name and
    // the sub-bank count as two-digit text, e.g. Header("Keys", "02").
    static std::string Header(const std::string& bankName, const std::string& subBanks)
    {
        return Record("ZELK", "0000") + Record("BANK", bankName) + Record("NBSB", subBanks);
    }

    // Every path in the tests is relative to this root.
    TempDataRoot root;
    PresetFolders folders{root};
    // The second argument is the identifier that Header writes as the file's first record.
    PluginSpecific names{"Korvane2", "ZELK"};
    // Collects the warnings an import shows; tests check it stays empty where no dialog should
    // appear.
    ScriptedDialogs dialogs;
};
} // namespace

// P0 is taken, so the import lands in P1, and the snapshot comparison checks that every file and
// its content came back as exported.
TEST_F(BankTest, ExportThenImportRebuildsTheSameFolders)
{
    ASSERT_EQ(Export(CBank::kExportBank, 0, 0, 0), 0);
    CBank imported(&names);
    ASSERT_EQ(Import("out.kpt", imported), 0);
    EXPECT_EQ(imported.ImportedBankNumber(), 1);
    EXPECT_STREQ(imported.GetName(), "Strings");
    ASSERT_EQ(imported.GetNbSubBank(), 2);
    EXPECT_EQ(imported.GetSubBankAt(0)->GetPresetAt(0)->GetNbParams(), 3);
    const FolderSnapshot original = TakeSnapshot(root.At("save/P0"));
    const FolderSnapshot copy = TakeSnapshot(root.At("save/P1"));
    EXPECT_EQ(copy, original) << Describe(copy);
    EXPECT_TRUE(dialogs.warnings.empty());
}

// Even a single preset is written with the full bank header, a sub-bank count of 01 and only the
// sub-bank that holds it. A preset with an empty parameter file gets NBPA 00 and no PARA or PARV
// records.
TEST_F(BankTest, ExportWritesTheRecordsOfEachKind)
{
    ASSERT_EQ(Export(CBank::kExportPreset, 0, 0, 1), 0);
    EXPECT_EQ(root.ReadFile("out.kpt"), Header("Strings", "01") + Record("SBNK", "Lead") + Record("NBPR", "01")
                                            + Record("PRST", "B2") + Record("NBPA", "01")
                                            + Record("PARA", "Osc1") + Record("PARV", "0.25"));
    ASSERT_EQ(Export(CBank::kExportSubBank, 0, 1, 0), 0);
    EXPECT_EQ(root.ReadFile("out.kpt"), Header("Strings", "01") + Record("SBNK", "Pad") + Record("NBPR", "01")
                                            + Record("PRST", "C3") + Record("NBPA", "00"));
    // 7 is none of the export kinds: the status is still 0 and the file stays empty.
    ASSERT_EQ(Export(7, 0, 0, 0), 0);
    EXPECT_EQ(root.ReadFile("out.kpt"), "");
}

// "Keys FACTORY" is exported as "Keys". Only S0 and S1 are counted, giving 02, because index 2 is
// missing. The Nom lines repeating the names and the # line are not exported, so P's NBPA is 01,
// directly followed by Osc1.
TEST_F(BankTest, ExportCountsConsecutiveFoldersAndSkipsHeadersAndTheFactoryWord)
{
    folders.Bank(1, "Keys FACTORY");
    folders.SubBank(1, 0, "S0");
    folders.Preset(1, 0, 0, "P", "Nom Keys\nNom S0\nNom P\n# note\nOsc1 0.5\n");
    folders.SubBank(1, 1, "S1");
    folders.Preset(1, 1, 0, "Q", "");
    folders.SubBank(1, 3, "S3"); // after a gap: not counted
    folders.Preset(1, 3, 0, "R", "");
    ASSERT_EQ(Export(CBank::kExportBank, 1, 0, 0), 0);
    const std::string file = root.ReadFile("out.kpt");
    const std::string header = Header("Keys", "02");
    EXPECT_EQ(file.substr(0, header.size()), header);
    EXPECT_EQ(file.find("S3"), std::string::npos);
    EXPECT_NE(file.find(Record("NBPA", "01") + Record("PARA", "Osc1")), std::string::npos);

    // A preset without its parameter file fails the export before anything is written.
    std::filesystem::remove(root.At(PresetFolders::PresetPath(1, 1, 0) + "/Parametres"));
    // Every preset's parameter file is needed before any byte is written: one missing file gives
    // kErrOpen and an empty out.kpt.
    EXPECT_EQ(Export(CBank::kExportBank, 1, 0, 0), CCPFileIO::kErrOpen);
    EXPECT_EQ(root.ReadFile("out.kpt"), "");
}

// Each damaged file must fail with its status and leave no P1 folder. The final check shows that
// none of these failures brings up a dialog, even with the default MessageBox report.
TEST_F(BankTest, ImportFailuresLeaveNoFolder)
{
    const std::string preset = Record("PRST", "P") + Record("NBPA", "01") + Record("PARA", "Osc1");
    const std::string good = Header("B", "01") + Record("SBNK", "S") + Record("NBPR", "01") + preset;
    struct Case
    {
        const char* what;
        std::string bytes;
        int status;
    };
    // "cut in a PARV" is 8 bytes: the four-letter identifier, a length of 4, and only 2 data
    // bytes, so the read runs out. Counts of 00, non-numbers, negatives and values as large as
    // 99999999 or 100000 give kErrCount. A stored length of 0x0201, which is 513, exceeds the
    // 512-byte chunk buffer.
    const Case cases[] = {
        {"cut in a PARV", good + std::string("PARV\x00\x04" "0.", 8), CChunk::kErrRead},
        {"NBSB 00", Header("B", "00"), CBank::kErrCount},
        {"NBSB not a number", Header("B", "xx"), CBank::kErrCount},
        {"NBPR 00", Header("B", "01") + Record("SBNK", "S") + Record("NBPR", "00"), CBank::kErrCount},
        {"NBPA negative", Header("B", "01") + Record("SBNK", "S") + Record("NBPR", "01") + Record("PRST", "P")
                              + Record("NBPA", "-1"),
         CBank::kErrCount},
        {"huge NBSB", Header("B", "99999999"), CBank::kErrCount},
        {"huge NBPA", Header("B", "01") + Record("SBNK", "S") + Record("NBPR", "01") + Record("PRST", "P")
                          + Record("NBPA", "100000"),
         CBank::kErrCount},
        {"empty file", "", CChunk::kErrRead},
        {"length beyond the buffer", Header("B", "01") + std::string("SBNK\x02\x01", 6) + std::string(513, 's'),
         CChunk::kErrRead},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ImportBytes(c.bytes), c.status) << c.what;
        // A failed import must not leave a half-built bank folder behind.
        EXPECT_FALSE(root.Exists("save/P1")) << c.what;
    }
    EXPECT_TRUE(dialogs.warnings.empty());
}

// BNK1 stands where BANK is expected, so the file is not taken for a bank file.
TEST_F(BankTest, AFileWithoutItsBankRecordIsReportedAsCorrupted)
{
    const std::string bytes = Record("ZELK", "0000") + Record("BNK1", "B") + Record("NBSB", "01");
    EXPECT_EQ(ImportBytes(bytes), CBank::kErrNotBankFile);
    // ASSERT before indexing, so that an empty list cannot be read past its end.
    ASSERT_EQ(dialogs.warnings.size(), 1u);
    EXPECT_EQ(dialogs.warnings[0], "Import failed: Your file seems to be corrupted !");
    EXPECT_FALSE(root.Exists("save/P1"));
    // While a plug-in is being built the same failure goes to the log only.
    EXPECT_EQ(ImportBytes(bytes, CBank::ImportReport::Log), CBank::kErrNotBankFile);
    EXPECT_EQ(dialogs.warnings.size(), 1u);
}

// The first record's identifier differs from the plug-in's, yet the import succeeds. With P0 and
// P2 in use, the first import takes P1, the first free number.
TEST_F(BankTest, ImportTakesTheFirstFreeNumberAndMovesAFolderWithContentAside)
{
    const std::string file = Record("XXXX", "abcd") + Record("BANK", "New") + Record("NBSB", "01")
                             + Record("SBNK", "S") + Record("NBPR", "01") + Record("PRST", "P")
                             + Record("NBPA", "00");
    folders.Bank(2, "Other");
    EXPECT_EQ(ImportBytes(file), 0);
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), "New");
    // NBPA 00 still produces an empty parameter file.
    EXPECT_EQ(root.ReadFile("save/P1/B0/I0/Parametres"), "");

    // P3 holds a sub-bank but lost its name file: it goes to the quarantine
    // rather than into the new bank, or leaving a gap the scan stops at.
    folders.SubBank(3, 0, "orphan");
    // P0 to P2 are taken, so the bank goes to P3. Its orphaned content moves to the quarantine
    // under a name made of its path with slashes turned into underscores, and the four banks then
    // count from P0 without a gap.
    EXPECT_EQ(ImportBytes(file), 0);
    EXPECT_EQ(root.ReadFile("save/P3/NomPreset"), "New");
    EXPECT_EQ(root.ReadFile("save/P3/B0/NomBanque"), "S");
    EXPECT_EQ(root.ReadFile("quarantine/save_P3/B0/NomBanque"), "orphan");
    EXPECT_EQ(CBank::GetNbBank(&names), 4);
}

// Names and values are cleaned before they are written to disk.
TEST_F(BankTest, NamesAndValuesFromAFileAreCleanedToWhatTheFilesCanHold)
{
    // The 13-byte bank name holds a slash, a control byte, a space and an embedded NUL.
    const std::string file = Header(std::string("../ev\x01l na\0me", 13), "01") + Record("SBNK", "a/b")
                             + Record("NBPR", "01") + Record("PRST", "") + Record("NBPA", "02")
                             + Record("PARA", "Osc 1") + Record("PARV", "0.5\nInjected 1")
                             + Record("PARA", "") + Record("PARV", "dropped");
    EXPECT_EQ(ImportBytes(file), 0);
    // Each of those bytes became an underscore while the dots stayed. "a/b" likewise becomes
    // "a_b", and the empty preset name becomes "Default".
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), ".._ev_l_na_me");
    EXPECT_EQ(root.ReadFile("save/P1/B0/NomBanque"), "a_b");
    EXPECT_EQ(root.ReadFile("save/P1/B0/I0/NomInstrument"), "Default");
    // The space in the identifier and the newline and space in the value become underscores, so
    // the parameter stays on one "id value" line. The parameter with an empty identifier is
    // dropped together with its value.
    EXPECT_EQ(root.ReadFile("save/P1/B0/I0/Parametres"), "Osc_1 0.5_Injected_1\n");
}

// A name whose words are separated by a space and end in FACTORY gives a factory bank: userFlag 0,
// GetName without the word, and the name file keeping it whole. With a tab as the separator the
// bank stays a user bank and the tab becomes an underscore.
TEST_F(BankTest, OnlyAFileThatSaysSoMakesAFactoryBank)
{
    auto body = [](const std::string& bankName) {
        return Header(bankName, "01") + Record("SBNK", "S") + Record("NBPR", "01") + Record("PRST", "P")
               + Record("NBPA", "00");
    };
    root.WriteFile("f.kpt", body("Korvane2 FACTORY"));
    CBank factory(&names);
    ASSERT_EQ(Import("f.kpt", factory), 0);
    EXPECT_EQ(factory.userFlag, 0);
    EXPECT_STREQ(factory.GetName(), "Korvane2");
    EXPECT_EQ(root.ReadFile("save/P1/NomPreset"), "Korvane2 FACTORY");

    root.WriteFile("u.kpt", body("Mine\tFACTORY"));
    CBank user(&names);
    ASSERT_EQ(Import("u.kpt", user), 0);
    EXPECT_EQ(user.userFlag, 1);
    EXPECT_EQ(root.ReadFile("save/P2/NomPreset"), "Mine_FACTORY");
}

TEST_F(BankTest, SortingSwapsSubBankFoldersThroughTemporaryNames)
{
    CBank bank(&names);
    for (const char* subBankName : {"b", "a"})
    {
        auto* subBank = new CSubBank(&names);
        subBank->SetName(subBankName);
        // Passing true writes each sub-bank's folder as it is added, in order: "b" in B0, "a" in
        // B1.
        ASSERT_EQ(bank.AddSubBank(subBank, "save/P5", true), 0);
    }
    EXPECT_EQ(root.ReadFile("save/P5/B0/NomBanque"), "b");
    // Sort exchanges the folders so that B0 holds "a". The entry count shows that no temporary
    // folder is left.
    EXPECT_EQ(bank.Sort("save/P5"), 0);
    EXPECT_EQ(root.ReadFile("save/P5/B0/NomBanque"), "a");
    EXPECT_EQ(root.ReadFile("save/P5/B1/NomBanque"), "b");
    EXPECT_EQ(TakeSnapshot(root.At("save/P5")).size(), 4u);

    // Removal deletes B0's folder and its list entry. Index 4 lies beyond the one remaining
    // sub-bank, so the call gives kErrBad.
    EXPECT_EQ(bank.RemoveSubBankAt("save/P5", 0), 0);
    EXPECT_FALSE(root.Exists("save/P5/B0"));
    EXPECT_EQ(bank.GetNbSubBank(), 1);
    EXPECT_EQ(bank.RemoveSubBankAt("save/P5", 4), CBank::kErrBad);
}

// P1 has no name file, so the bank count stops at 1, and P2 is reported missing even though its
// folder exists. Strings has two sub-banks and Lead two presets, but Pad has no preset at index 1.
TEST_F(BankTest, CountingStopsAtTheFirstMissingNameFile)
{
    folders.Bank(2, "Gap");
    EXPECT_EQ(CBank::GetNbBank(&names), 1);
    EXPECT_EQ(CBank::IsBankExisting(&names, 2), 0);
    EXPECT_EQ(CBank::GetNbSubBankFile(&names, "save/P0"), 2);
    EXPECT_EQ(CBank::GetNbPrstFile(&names, "save/P0", 0), 2);
    EXPECT_EQ(CBank::IsPresetExisting(&names, "save/P0", 1, 1), -1);
}
