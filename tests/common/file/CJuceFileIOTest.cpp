/*
 * Tests a file reader and writer through the CCPFileIO status codes: line and token scanners,
 * counted binary reads, replacing a file only on Close, listings, folder operations, and the
 * import and export dialogs. The binary defines its own fsync, which records, while sSynchros
 * points at a vector, the path each synced descriptor names and what the watched file held at that
 * moment. A test that watches sets sCibleSurveillee, then sSynchros, then opens and closes the
 * file, then sets sSynchros back to null. The fixture gives each test a temporary folder and a
 * name set whose export extension is ".kpt".
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CJuceFileIO.h"
#include "FolderSnapshot.h"
#include "ScriptedDialogs.h"
#include "PluginSpecific.h"
#include "TempDataRoot.h"

namespace
{
// Every fsync of the process while a test watches: the synced path, and what
// the watched file held at that moment (so a test can tell before from after
// the rename).
struct Synchro
{
    // Path the descriptor resolves to through /proc/self/fd; empty when readlink fails.
    std::string chemin;
    // Contents of sCibleSurveillee when the fsync happened, read with Lu.
    std::string cibleAlors;
};
// Null outside a watching test; fsync records only while this points at a vector the test owns.
std::vector<Synchro>* sSynchros = nullptr;
std::string sCibleSurveillee;

// Reads the whole file in 256-byte chunks; a file that cannot be opened yields an empty string, so
// recording inside fsync never fails.
std::string Lu(const std::string& chemin)
{
    std::string texte;
    if (std::FILE* f = std::fopen(chemin.c_str(), "rb"))
    {
        char tampon[256];
        for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;)
            texte.append(tampon, n);
        std::fclose(f);
    }
    return texte;
}
} // namespace

// The test binary's own fsync comes before the C library's: it notes the call
// and passes it on.
extern "C" int fsync(int descripteur)
{
    using Fsync = int (*)(int);
    // Resolved once. RTLD_NEXT finds the next fsync in lookup order, past this one, so every call
    // still reaches the real sync.
    static const auto suivant = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
    if (sSynchros != nullptr)
    {
        // readlink does not add a terminator, so the string below is built from the n bytes it
        // returned.
        char chemin[PATH_MAX] = {};
        const std::string lien = "/proc/self/fd/" + std::to_string(descripteur);
        const ssize_t n = ::readlink(lien.c_str(), chemin, sizeof chemin - 1);
        sSynchros->push_back({n > 0 ? std::string(chemin, size_t(n)) : std::string(), Lu(sCibleSurveillee)});
    }
    // Forwarded whether or not recording is on, so the code under test sees the real result.
    return suivant(descripteur);
}

namespace
{
class FileIOTest : public ::testing::Test
{
protected:
    // The dialog tests rely on this extension appearing as "*.kpt" and replacing the chosen one.
    FileIOTest() { names.exportExt = ".kpt"; }

    // Opens `bytes` as the file "in.txt" for reading.
    std::unique_ptr<CJuceFileIO> Reading(const std::string& bytes)
    {
        // EXPECT rather than ASSERT, so a failed open is reported and the reader is still
        // returned.
        root.WriteFile("in.txt", bytes);
        auto io = std::make_unique<CJuceFileIO>(&names);
        EXPECT_EQ(io->Open("in.txt", "r"), CCPFileIO::kOk);
        return io;
    }

    TempDataRoot root;
    PluginSpecific names{"Korvane2", "ZELK"};
};

} // namespace

TEST_F(FileIOTest, LineScannersReadOneLinePerValue)
{
    // A marker no case uses as a value; it stands for the end-of-data status.
    constexpr int kEnd = -1000000;
    struct Case
    {
        std::string bytes;
        std::vector<int> results; // values, or kEnd for the end-of-data status
    };
    // Each ScanInt reads the first number of a line and drops the rest ("34" is never seen). CR,
    // CRLF and NUL each end a line. A last value without a line feed still reads. An empty line
    // reports end of data, yet the next call reads on. "-3x" gives -3 and "abc" gives 0 with kOk.
    const Case cases[] = {
        {"12 34\n56\n", {12, 56, kEnd}},
        {"7\r\n8\r9", {7, 8, 9, kEnd}},
        {"\n5\n", {kEnd, 5}},
        {"  -3x\nabc\n", {-3, 0}},
        {std::string("4\0" "6\n", 4), {4, 6}},
    };
    for (const Case& c : cases)
    {
        auto io = Reading(c.bytes);
        for (int expected : c.results)
        {
            // A value no case expects, so a scanner that leaves it untouched shows up.
            int value = -999;
            const int result = io->ScanInt(&value);
            if (expected == kEnd)
                EXPECT_EQ(result, CCPFileIO::kErrEndOfData) << c.bytes;
            else
            {
                EXPECT_EQ(result, CCPFileIO::kOk) << c.bytes;
                EXPECT_EQ(value, expected) << c.bytes;
            }
        }
        io->Close();
    }
}

TEST_F(FileIOTest, TokenScannersSplitOnEveryByteOutsideTheTokenRange)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::string> tokens; // "<end>" for -27, "<nul>" for 0 with an empty token
    };
    // The cases show that '{', '|', '}', '~', 0x7f and bytes above 0x7f split tokens as blanks do,
    // so "caf\xc3\xa9" gives only "caf". Two NULs in a row give one empty token with kOk.
    const Case cases[] = {
        {"  abc{def", {"abc", "def", "<end>"}},
        {"abc", {"abc", "<end>"}},
        {" \t\r\n ", {"<end>"}},
        {"caf\xc3\xa9 ok", {"caf", "ok"}},
        {"a|b}c~d\x7f" "e", {"a", "b", "c", "d", "e"}},
        {std::string("x\0\0y", 4), {"x", "<nul>", "y"}},
    };
    for (const Case& c : cases)
    {
        auto io = Reading(c.bytes);
        for (const std::string& expected : c.tokens)
        {
            char token[64];
            const int result = io->ScanString(token, sizeof token);
            if (expected == "<end>")
                EXPECT_EQ(result, CCPFileIO::kErrEndOfData) << c.bytes;
            else
            {
                EXPECT_EQ(result, CCPFileIO::kOk) << c.bytes;
                EXPECT_EQ(std::string(token), expected == "<nul>" ? "" : expected) << c.bytes;
            }
        }
        io->Close();
    }
}

TEST_F(FileIOTest, AnOverlongTokenIsConsumedWholeAndComesBackEmpty)
{
    // 300 bytes cannot fit in 8: the token is consumed whole and returned empty with kOk, and
    // "next" is read intact after it.
    auto io = Reading(std::string(300, 'k') + " next\n");
    char token[8];
    EXPECT_EQ(io->ScanString(token, sizeof token), CCPFileIO::kOk);
    EXPECT_STREQ(token, "");
    EXPECT_EQ(io->ScanString(token, sizeof token), CCPFileIO::kOk);
    EXPECT_STREQ(token, "next");

    // A 400-digit number gives kOk but leaves the value at -1, and the next float reads normally.
    auto floats = Reading(std::string(400, '9') + " 0.25\n");
    float value = -1.0f;
    EXPECT_EQ(floats->ScanFloat(&value), CCPFileIO::kOk);
    EXPECT_EQ(value, -1.0f);
    EXPECT_EQ(floats->ScanFloat(&value), CCPFileIO::kOk);
    EXPECT_EQ(value, 0.25f);
}

TEST_F(FileIOTest, ALastFloatNeedsASeparatorBehindIt)
{
    float value = -1.0f;
    auto withLineFeed = Reading("0.5\n");
    EXPECT_EQ(withLineFeed->ScanFloat(&value), CCPFileIO::kOk);
    EXPECT_EQ(value, 0.5f);
    withLineFeed->Close();

    value = -1.0f;
    // Unlike ScanInt, a float at the very end with nothing after it gives end of data and leaves
    // the value untouched.
    auto atEnd = Reading("0.5");
    EXPECT_EQ(atEnd->ScanFloat(&value), CCPFileIO::kErrEndOfData);
    EXPECT_EQ(value, -1.0f);
}

TEST_F(FileIOTest, ScannersRefuseWithoutAnOpenReader)
{
    // Never opened. The scanners and Write give kErrFailed, but Read gives kErrNoReader.
    CJuceFileIO io(&names);
    int i = 0;
    float f = 0;
    char s[4];
    EXPECT_EQ(io.ScanInt(&i), CCPFileIO::kErrFailed);
    EXPECT_EQ(io.ScanFloat(&f), CCPFileIO::kErrFailed);
    EXPECT_EQ(io.ScanString(s, sizeof s), CCPFileIO::kErrFailed);
    EXPECT_EQ(io.Read(s, 1, 1), CCPFileIO::kErrNoReader);
    EXPECT_EQ(io.Write(s, 1, 1), CCPFileIO::kErrFailed);
    EXPECT_EQ(io.GetStatus(), CCPFileIO::kStatusClosed);
    EXPECT_EQ(io.Close(), CCPFileIO::kErrNothingOpen);
    EXPECT_EQ(io.Open("missing", "r"), CCPFileIO::kErrOpen);
}

TEST_F(FileIOTest, ReadCountsItemsAndReportsAShortRead)
{
    auto io = Reading("abcdef");
    char buffer[8] = {};
    // The result counts whole items: one item of 4 bytes gives 1.
    EXPECT_EQ(io->Read(buffer, 4, 1), 1);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Only 2 of 4 bytes are left: the read reports end of data, yet the two bytes are still
    // copied.
    EXPECT_EQ(io->Read(buffer, 4, 1), CCPFileIO::kErrEndOfData);
    EXPECT_EQ(std::string(buffer, 2), "ef");
    EXPECT_EQ(io->Close(), CCPFileIO::kOk);
    EXPECT_EQ(io->Close(), CCPFileIO::kErrNothingOpen);
}

TEST_F(FileIOTest, WritingReplacesTheFileOnlyWhenItIsComplete)
{
    root.WriteFile("f.bin", "old content that is long");
    CJuceFileIO io(&names);
    ASSERT_EQ(io.Open("f.bin", "w"), CCPFileIO::kOk);
    // The bytes go to a temporary until Close, so f.bin keeps its old content meanwhile.
    EXPECT_EQ(io.Write("new", 1, 3), CCPFileIO::kOk);
    // Until Close the old file stands.
    EXPECT_EQ(root.ReadFile("f.bin"), "old content that is long");
    EXPECT_EQ(io.Close(), CCPFileIO::kOk);
    EXPECT_EQ(root.ReadFile("f.bin"), "new");
    EXPECT_EQ(io.Close(), CCPFileIO::kErrNothingOpen);

    // An object deleted mid-write leaves the old file and no stray sibling.
    {
        // Destroyed without Close.
        CJuceFileIO interrupted(&names);
        ASSERT_EQ(interrupted.Open("f.bin", "wb"), CCPFileIO::kOk);
        interrupted.Write("partial", 1, 7);
    }
    EXPECT_EQ(root.ReadFile("f.bin"), "new");
    // Only regular files are counted; one entry means the temporary was removed along with the
    // object.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root.Path()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1);
}

TEST_F(FileIOTest, AReplaceIsSyncedBeforeAndAfterItsRename)
{
    root.WriteFile("f.bin", "old");
    // Canonical, because readlink gives resolved paths and the temporary folder may sit behind a
    // symlink.
    const std::string dossier = std::filesystem::canonical(root.Path()).string();
    std::vector<Synchro> synchros;
    // Set before Open, so every fsync from Open to Close is recorded. sSynchros is cleared right
    // after Close, so later fsyncs never touch this local vector.
    sCibleSurveillee = root.At("f.bin");
    sSynchros = &synchros;
    CJuceFileIO io(&names);
    ASSERT_EQ(io.Open("f.bin", "w"), CCPFileIO::kOk);
    io.Write("new", 1, 3);
    const int fermeture = io.Close();
    sSynchros = nullptr;
    EXPECT_EQ(fermeture, CCPFileIO::kOk);
    // The new bytes are on disk while the old file still stands; the folder
    // entry is synced once it names them.
    ASSERT_EQ(synchros.size(), 2u);
    // A prefix test: the first sync is on a sibling named "f.bin." plus a suffix, taken while
    // f.bin still held "old".
    EXPECT_EQ(synchros[0].chemin.rfind(dossier + "/f.bin.", 0), 0u) << synchros[0].chemin;
    EXPECT_EQ(synchros[0].cibleAlors, "old");
    // The second sync is on the folder, after the rename made f.bin hold "new".
    EXPECT_EQ(synchros[1].chemin, dossier);
    EXPECT_EQ(synchros[1].cibleAlors, "new");
}

TEST_F(FileIOTest, ALineLongerThanTheBoundStopsTheReadWithAnError)
{
    // One MiB per line. The expectations need this to exceed CCPFileIO::kMaxLineBytes.
    const size_t kLong = 1 << 20;
    using Scan = int (*)(CJuceFileIO&);
    struct Case
    {
        const char* what;
        std::string line;
        Scan scan;
    };
    // Captureless lambdas, so each converts to the plain function pointer Scan.
    const Scan gets = [](CJuceFileIO& io) {
        char b[4];
        return io.Gets(0, b);
    };
    const Scan scanInt = [](CJuceFileIO& io) {
        int v = 0;
        return io.ScanInt(&v);
    };
    const Scan scanString = [](CJuceFileIO& io) {
        char b[32];
        return io.ScanString(b, sizeof b);
    };
    const Scan scanFloat = [](CJuceFileIO& io) {
        float v = 0;
        return io.ScanFloat(&v);
    };
    // "ab " repeated to at least kLong bytes: each token is short, and only the line as a whole
    // crosses the bound.
    std::string petitsJetons;
    while (petitsJetons.size() < kLong)
        petitsJetons += "ab ";
    const Case cases[] = {
        {"rest of a line", std::string(kLong, 'x'), gets},
        {"line number", std::string(kLong, '7'), scanInt},
        {"one long token", std::string(kLong, 'x'), scanString},
        {"blanks before a token", std::string(kLong, ' '), scanString},
        {"many short tokens", petitsJetons, scanString},
        {"long number", std::string(kLong, '1'), scanFloat},
    };
    for (const Case& c : cases)
    {
        // ScanString takes "Nom" and Gets drops the rest of that line, so the scans start at the
        // long line.
        auto io = Reading("Nom ok\n" + c.line + "\nVOLUME 1\n");
        char mot[32];
        ASSERT_EQ(io->ScanString(mot, sizeof mot), CCPFileIO::kOk);
        ASSERT_EQ(io->Gets(0, mot), CCPFileIO::kOk);
        int result = CCPFileIO::kOk;
        int appels = 0;
        // The cap ends the loop if the error never comes. Short tokens need about 1,048,576 / 3 ≈
        // 349,526 calls, well under 1 << 20.
        while (result == CCPFileIO::kOk && ++appels < 1 << 20)
            result = c.scan(*io);
        EXPECT_EQ(result, CCPFileIO::kErrLineTooLong) << c.what;
        EXPECT_EQ(io->GetStatus(), CCPFileIO::kStatusLineTooLong) << c.what;
        // Nothing after the stop: the rest of the file is never read.
        EXPECT_EQ(io->ScanString(mot, sizeof mot), CCPFileIO::kErrLineTooLong) << c.what;
        // After the stop, Close still succeeds and resets the status to closed.
        EXPECT_EQ(io->Close(), CCPFileIO::kOk);
        EXPECT_EQ(io->GetStatus(), CCPFileIO::kStatusClosed);
    }

    // A line of exactly the bound still reads, and so does the next one.
    auto io = Reading(std::string(CCPFileIO::kMaxLineBytes, 'y') + "\n42\n");
    // A line of exactly kMaxLineBytes followed by a line feed still reads, and the 42 on the next
    // line reads too.
    char b[4];
    EXPECT_EQ(io->Gets(0, b), CCPFileIO::kOk);
    int v = 0;
    EXPECT_EQ(io->ScanInt(&v), CCPFileIO::kOk);
    EXPECT_EQ(v, 42);
}

TEST_F(FileIOTest, AFailedReplaceIsReportedAndKeepsWhatWasThere)
{
    // A folder in the way cannot be replaced by a file: the close says so.
    root.WriteFile("taken/inside", "kept");
    CJuceFileIO io(&names);
    // Opening a folder's name for writing succeeds, because the bytes go to a temporary; the
    // failure shows only when Close tries the replace.
    ASSERT_EQ(io.Open("taken", "w"), CCPFileIO::kOk);
    io.Write("x", 1, 1);
    EXPECT_EQ(io.Close(), CCPFileIO::kErrWrite);
    EXPECT_EQ(root.ReadFile("taken/inside"), "kept");

    // A file that cannot be created: -1, then -29 on writes until Close.
    EXPECT_EQ(io.Open("no/such/folder/f", "w"), CCPFileIO::kErrOpen);
    // After the failed open, writes give kErrWrite and Close still returns kOk.
    EXPECT_EQ(io.Write("x", 1, 1), CCPFileIO::kErrWrite);
    EXPECT_EQ(io.Close(), CCPFileIO::kOk);
}

TEST_F(FileIOTest, ListingsCopyUpToTheMaximumAndReturnTheFullCount)
{
    // ".hidden" is counted among the 5 files; the subfolder is counted only by GetNbDir.
    for (const char* name : {"a", "b", "c", "d", ".hidden"})
        root.WriteFile(std::string("list/") + name, "x");
    root.MakeFolder("list/sub");
    CJuceFileIO io(&names);
    EXPECT_EQ(io.GetNbFiles("list"), 5);
    EXPECT_EQ(io.GetNbDir("list"), 1);
    EXPECT_EQ(io.GetNbFiles("missing"), 0);

    CCPFileIO::ListName found[2];
    // Filled with 'z' so a missing terminator or a copy past one name shows up.
    std::memset(found, 'z', sizeof found);
    // Only 2 slots are filled, yet the return is the full count of 5.
    EXPECT_EQ(io.GetFileList("list", 2, found), 5);
    for (const auto& name : found)
    {
        // Which two names are copied is not fixed: each is a one-letter name or ".hidden", which
        // has 7 characters.
        EXPECT_EQ(std::strlen(name), name[0] == '.' ? 7u : 1u);
        EXPECT_EQ(name[CCPFileIO::kListNameSize - 1], '\0');
    }
    CCPFileIO::ListName all[8];
    // Files and folders together: 5 + 1.
    EXPECT_EQ(io.GetAllList("list", 8, all), 6);
    EXPECT_EQ(io.GetDirList("list", 8, all), 1);
    EXPECT_STREQ(all[0], "sub");
    EXPECT_EQ(io.GetFileList("list", 2, nullptr), CCPFileIO::kErrNoReader);

    EXPECT_TRUE(io.FolderExists("list", "sub"));
    // The folder name is matched case for case.
    EXPECT_FALSE(io.FolderExists("list", "Sub"));
    EXPECT_TRUE(io.FileExists("list/a"));
    EXPECT_FALSE(io.FileExists("list/e"));
}

TEST_F(FileIOTest, FolderOperationsReportFailures)
{
    CJuceFileIO io(&names);
    // Creates "save" and "save/P0" on the way.
    EXPECT_EQ(io.Mkdir("save/P0", "B0"), CCPFileIO::kOk);
    EXPECT_TRUE(root.Exists("save/P0/B0"));
    root.WriteFile("save/P0/B0/NomBanque", "x");
    EXPECT_EQ(io.Rename("save/P0", "B0", "B1"), CCPFileIO::kOk);
    EXPECT_EQ(root.ReadFile("save/P0/B1/NomBanque"), "x");
    // B0 no longer exists after the first rename, so the second fails.
    EXPECT_EQ(io.Rename("save/P0", "B0", "B2"), CCPFileIO::kErrFailed);
    EXPECT_EQ(io.CopyDir("save/P0/B1", "save/P0/B3"), CCPFileIO::kOk);
    EXPECT_EQ(root.ReadFile("save/P0/B3/NomBanque"), "x");
    // A folder with content is refused, and a missing path counts as deleted. Rmdir below removes
    // P0 with everything in it.
    EXPECT_EQ(io.Delete("save/P0/B1"), CCPFileIO::kErrFailed); // not empty
    EXPECT_EQ(io.Delete("save/missing"), CCPFileIO::kOk);
    EXPECT_EQ(io.Rmdir("save/P0"), CCPFileIO::kOk);
    EXPECT_FALSE(root.Exists("save/P0"));
}

TEST_F(FileIOTest, NumbersAndStringsRoundTripAndLongStringsAreRefused)
{
    CJuceFileIO out(&names);
    ASSERT_EQ(out.Open("n.bin", "wb"), CCPFileIO::kOk);
    EXPECT_EQ(out.WriteShort(-2), CCPFileIO::kOk);
    EXPECT_EQ(out.WriteInt(0x01020304), CCPFileIO::kOk);
    EXPECT_EQ(out.WriteString("hello"), CCPFileIO::kOk);
    EXPECT_EQ(out.WriteString(std::string(256, 's')), CCPFileIO::kOk);
    ASSERT_EQ(out.Close(), CCPFileIO::kOk);
    // The bytes show the numbers written high byte first: -2 as ff fe, then 01 02 03 04.
    EXPECT_EQ(root.ReadFile("n.bin").substr(0, 6), std::string("\xff\xfe\x01\x02\x03\x04", 6));

    CJuceFileIO in(&names);
    ASSERT_EQ(in.Open("n.bin", "rb"), CCPFileIO::kOk);
    short s = 0;
    int i = 0;
    std::string text;
    EXPECT_EQ(in.ReadShort(s), CCPFileIO::kOk);
    EXPECT_EQ(s, -2);
    EXPECT_EQ(in.ReadInt(i), CCPFileIO::kOk);
    EXPECT_EQ(i, 0x01020304);
    EXPECT_EQ(in.ReadString(text), CCPFileIO::kOk);
    EXPECT_EQ(text, "hello");
    // The 256-character string was written, but reading it back is refused and `text` keeps its
    // earlier value.
    EXPECT_EQ(in.ReadString(text), CCPFileIO::kErrStringTooLong);
    EXPECT_EQ(text, "hello");
}

TEST_F(FileIOTest, ExportDialogSettlesTheExtensionAndAsksBeforeReplacing)
{
    // The scripted dialogs answer the file dialog with `answer` and each question with `confirm`,
    // and they record the pattern, proposed name, title and questions.
    ScriptedDialogs dialogs;
    CJuceFileIO io(&names);
    // The chosen ".txt" is replaced by the export extension, so the file lands at name.kpt.
    dialogs.answer = root.At("name.txt");
    ASSERT_EQ(io.NewWithFileDialog("My Bank", nullptr, nullptr), CCPFileIO::kOk);
    EXPECT_EQ(dialogs.lastPattern, "*.kpt");
    EXPECT_EQ(dialogs.lastProposed, "My Bank");
    EXPECT_EQ(dialogs.lastTitle, CJuceFileIO::kExportTitle);
    EXPECT_TRUE(dialogs.questions.empty());
    io.Write("1", 1, 1);
    ASSERT_EQ(io.Close(), CCPFileIO::kOk);
    EXPECT_EQ(root.ReadFile("name.kpt"), "1");

    // The target exists and the replace question is answered no: kErrFailed, and the file keeps
    // "1".
    dialogs.confirm = false;
    EXPECT_EQ(io.NewWithFileDialog("x", ".kpt", nullptr), CCPFileIO::kErrFailed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "name.kpt already exists. Do you want to replace it ?");
    EXPECT_EQ(root.ReadFile("name.kpt"), "1");

    // An empty answer stands for a cancelled dialog.
    dialogs.answer.clear();
    EXPECT_EQ(io.NewWithFileDialog("x", nullptr, nullptr), CCPFileIO::kErrFailed);
}

TEST_F(FileIOTest, ImportDialogPatternsAndResult)
{
    ScriptedDialogs dialogs;
    CJuceFileIO io(&names);
    root.WriteFile("bank.kpt", "data");
    dialogs.answer = root.At("bank.kpt");
    EXPECT_EQ(io.OpenWithFileDialog(nullptr, nullptr, nullptr), CCPFileIO::kOk);
    EXPECT_EQ(dialogs.lastPattern, "*.kpt");
    EXPECT_EQ(dialogs.lastTitle, CJuceFileIO::kImportTitle);
    io.Close();
    EXPECT_EQ(io.OpenWithFileDialog(nullptr, ".xyz2", nullptr), CCPFileIO::kOk);
    // The pattern lists the given extension and the same one without its trailing "2".
    EXPECT_EQ(dialogs.lastPattern, "*.xyz2;*.xyz");
    io.Close();
    dialogs.answer = root.At("gone.kpt");
    // A chosen file that does not exist gives kErrOpen. The cancelled dialog below gives
    // kErrFailed.
    EXPECT_EQ(io.OpenWithFileDialog(nullptr, nullptr, nullptr), CCPFileIO::kErrOpen);
    dialogs.answer.clear();
    EXPECT_EQ(io.OpenWithFileDialog(nullptr, nullptr, nullptr), CCPFileIO::kErrFailed);
}

// A rename never takes the place of what already stands under the new name,
// unless that is an empty folder; a refused one leaves both where they were.
TEST_F(FileIOTest, ARenameNeverReplacesWhatStandsUnderTheNewName)
{
    struct Cas
    {
        const char* quoi;
        std::function<void()> place; // what stands under "save/P2" first
        int statut;
    };
    const std::vector<Cas> cas = {
        {"a user's file", [this] { root.WriteFile("save/P2", "mine"); }, CCPFileIO::kErrFailed},
        {"a folder with content", [this] { root.WriteFile("save/P2/x", "mine"); }, CCPFileIO::kErrFailed},
        {"an empty folder", [this] { root.MakeFolder("save/P2"); }, CCPFileIO::kOk},
        {"nothing", [] {}, CCPFileIO::kOk},
    };
    for (const Cas& c : cas)
    {
        // Each case starts from a fresh "save" holding only P3.
        std::filesystem::remove_all(root.At("save"));
        root.WriteFile("save/P3/NomPreset", "bank");
        c.place();
        // The whole tree is snapshotted, so a refused rename must leave every entry exactly as it
        // was.
        const FolderSnapshot avant = TakeSnapshot(root.At("save"));
        CJuceFileIO io(&names);
        EXPECT_EQ(io.Rename("save", "P3", "P2"), c.statut) << c.quoi;
        if (c.statut == CCPFileIO::kOk)
            EXPECT_EQ(root.ReadFile("save/P2/NomPreset"), "bank") << c.quoi;
        else
            EXPECT_EQ(TakeSnapshot(root.At("save")), avant) << c.quoi;
    }
}

// An export killed half-way leaves its temporary beside the target, outside
// the library: the next export of that target removes it, but never one a
// live export is still writing, nor the user's files around it.
TEST_F(FileIOTest, TheNextExportOfATargetRemovesWhatAKilledOneLeft)
{
    ScriptedDialogs dialogs;
    dialogs.answer = root.At("out/Pads.kpt");
    root.MakeFolder("out");
    root.WriteFile("out/Pads.kpt.backup", "mine");
    root.WriteFile("out/Other.kpt", "mine");
    for (int tue = 0; tue < 3; ++tue)
    {
        // Each child starts an export, writes, and is killed by SIGKILL, so no destructor or Close
        // runs and its temporary stays behind. The child inherits the scripted dialogs from before
        // the fork.
        const pid_t enfant = ::fork();
        ASSERT_GE(enfant, 0);
        if (enfant == 0)
        {
            CJuceFileIO io(&names);
            if (io.NewWithFileDialog("Pads", nullptr, nullptr) == CCPFileIO::kOk)
                io.Write("half", 4, 1);
            ::raise(SIGKILL);
            ::_exit(1);
        }
        int etat = 0;
        ASSERT_EQ(::waitpid(enfant, &etat, 0), enfant);
        // Checks the kill happened; the _exit(1) is reached only if raise failed.
        ASSERT_TRUE(WIFSIGNALED(etat));
    }
    // Each killed export removed the one before it: one temporary is left.
    EXPECT_EQ(TakeSnapshot(root.At("out")).size(), 3u) << Describe(TakeSnapshot(root.At("out")));

    // A live export of the same target, still writing.
    CJuceFileIO vivante(&names);
    // A second export of the same target, still open and writing its own temporary.
    ASSERT_EQ(vivante.NewWithFileDialog("Pads", nullptr, nullptr), CCPFileIO::kOk);
    vivante.Write("live", 4, 1);

    CJuceFileIO io(&names);
    ASSERT_EQ(io.NewWithFileDialog("Pads", nullptr, nullptr), CCPFileIO::kOk);
    io.Write("full", 4, 1);
    ASSERT_EQ(io.Close(), CCPFileIO::kOk);
    const FolderSnapshot apres = TakeSnapshot(root.At("out"));
    // The live temporary survives the cleanup while the killed one is gone: two user files,
    // Pads.kpt and the live temporary.
    EXPECT_EQ(apres.size(), 4u) << Describe(apres) << "the two files, the target and the live temporary";
    EXPECT_EQ(root.ReadFile("out/Pads.kpt"), "full");
    EXPECT_EQ(root.ReadFile("out/Pads.kpt.backup"), "mine");
    EXPECT_EQ(root.ReadFile("out/Other.kpt"), "mine");
    ASSERT_EQ(vivante.Close(), CCPFileIO::kOk);
    // The live export closes last, so its bytes replace the full ones and its temporary
    // disappears.
    EXPECT_EQ(root.ReadFile("out/Pads.kpt"), "live");
    EXPECT_EQ(TakeSnapshot(root.At("out")).size(), 3u);
}
