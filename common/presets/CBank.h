#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CChunk.h"
#include "CSubBank.h"

class CCPFileIO;
class PluginSpecific;

// The top level of the library: a bank folder "P" b in the save folder, with
// its name file and one numbered folder per sub-bank, kept in step with the
// sorted list as the sub-bank does for presets. The class also writes and
// reads the bank files (".kpt"): one bank, sub-bank or preset with the pairs
// of every preset's parameter file, as tagged records:
//   first record (product id, 4 bytes), "BANK" name, "NBSB" count, then per
//   sub-bank "SBNK" name, "NBPR" count, then per preset "PRST" name, "NBPA"
//   count, then per pair "PARA" id and "PARV" value.
// Counts are decimal text of at least two digits.
class CBank
{
public:
    static constexpr const char* kDefaultName = "Bank?";
    static constexpr const char* kNewFirstRecord = "0000";
    static constexpr int kFirstRecordSize = 4;
    static constexpr int kTextBufferSize = CChunk::kMaxData + 1;

    // Record identifiers of the bank file.
    static constexpr const char* kRecordBank = "BANK";
    static constexpr const char* kRecordSubBankCount = "NBSB";
    static constexpr const char* kRecordSubBank = "SBNK";
    static constexpr const char* kRecordPresetCount = "NBPR";
    static constexpr const char* kRecordPreset = "PRST";
    static constexpr const char* kRecordPairCount = "NBPA";
    static constexpr const char* kRecordPairId = "PARA";
    static constexpr const char* kRecordPairValue = "PARV";

    // Export kinds.
    static constexpr int kExportBank = 0;
    static constexpr int kExportSubBank = 1;
    static constexpr int kExportPreset = 2;
    // Folder selection of the export worker.
    static constexpr int kEveryFolder = -1;
    static constexpr int kOneFolder = 1;

    // Parameter-file tokens that export skips with the rest of their line.
    static constexpr const char* kHeaderToken = "Nom";
    static constexpr char kCommentMark = '#';
    // Marker of a factory bank, after the name in its name file and in the
    // "BANK" record of a factory bank file.
    static constexpr const char* kFactorySuffix = " FACTORY";

    // A bank file is outside input: counts beyond these are refused as out
    // of range (a bank of this product holds far fewer; a preset about 800
    // pairs), names and values are bounded and cleaned.
    static constexpr int kMaxImportSubBanks = 1024;
    static constexpr int kMaxImportPresets = 1024;
    static constexpr int kMaxImportPairs = 4096;
    static constexpr std::size_t kMaxNameLength = 255;

    static constexpr const char* kImportFailedTitle = "Import failed";
    static constexpr const char* kImportFailedText = "Your file seems to be corrupted !";

    // Status of the preset classes.
    static constexpr int kOk = 0;
    static constexpr int kErrBad = -1;
    static constexpr int kErrCount = -5;
    static constexpr int kErrNotBankFile = -7; // the file does not begin as a bank file

    // How an import reports a file that is not a bank file: a message box
    // for the user's own import, the log while a plug-in is being built, or
    // not at all when the caller reports kErrNotBankFile itself (a box must
    // not wait for the user while the library is locked).
    enum class ImportReport
    {
        MessageBox,
        Log,
        Caller
    };

    explicit CBank(const PluginSpecific* names);
    CBank(const CBank&) = delete;
    CBank& operator=(const CBank&) = delete;
    ~CBank();

    int SetName(const char* text);
    const char* GetName() const { return name.c_str(); }
    int GetNbSubBank() const { return int(subBanks_.size()); }
    CSubBank* GetSubBankAt(int position) const;
    int SearchSubBankName(const char* wanted) const;
    // Appends the sub-bank (now owned) with its position as index and, when
    // asked, creates its folder and name file; their status is returned.
    int AddSubBank(CSubBank* subBank, const std::string& bankPath, bool createFiles);
    int CreateSubBankFile(const char* subBankName, const std::string& bankPath, int subBankNumber);
    // Deletes the sub-bank's folders, then takes it out of the list; the
    // object lives on (the "All" bank may list its presets) until the bank
    // goes or ReleaseRemoved. A failed delete keeps the list and is returned.
    int RemoveSubBankAt(const std::string& bankPath, int position);
    int DeleteSubBankFile(const std::string& bankPath, int position);
    // Empties the list, deleting the sub-banks (the "All" bank's sub-banks
    // own none of the presets they list).
    int RemoveAllSubBank();
    void ReleaseRemoved() { removed_.clear(); }
    int Sort(const std::string& bankPath);
    int SortFiles(const std::string& bankPath);

    // Folder counting: 0 when the name file opens, else -1; counts run over
    // consecutive numbers from 0 and stop at the first missing name file.
    static int IsBankExisting(const PluginSpecific* names, int bankNumber);
    static int GetNbBank(const PluginSpecific* names);
    static int IsSubBankExisting(const PluginSpecific* names, const std::string& bankPath, int subBankNumber);
    static int GetNbSubBankFile(const PluginSpecific* names, const std::string& bankPath);
    static int IsPresetExisting(const PluginSpecific* names, const std::string& bankPath, int subBankNumber,
                                int presetNumber);
    static int GetNbPrstFile(const PluginSpecific* names, const std::string& bankPath, int subBankNumber);

    // Bank file export, on a file the caller opened for writing; reads
    // everything from the folders before writing anything.
    int ExportBank(CCPFileIO* file, int kind, const std::string& saveFolder, int bankNumber, int subBankNumber,
                   int presetNumber);
    int ExportBank(CCPFileIO* file, const std::string& bankPath, int subBankMode, int subBankNumber,
                   int presetMode, int presetNumber);
    int FillSubBankFromPresets(CSubBank* subBank, const std::string& bankPath, int, int subBankNumber,
                               int presetMode, int presetNumber);
    int FillPresetsFromPresets(CPreset* preset, const std::string& bankPath, int, int subBankNumber, int,
                               int presetNumber);
    int CreateExportFile();
    int ExportSubBanks(int position);
    int ExportPresets(int subBankPosition, int presetPosition);
    int ExportParams(int subBankPosition, int presetPosition, int pairPosition);

    // Bank file import into this new, empty bank, then a new bank folder
    // under the first free number. The text argument is not used.
    int ImportBank(const std::string&, CCPFileIO* file, ImportReport report = ImportReport::MessageBox);
    // The reading half of ImportBank: the bank in memory, no folder written.
    int ReadBankFile(CCPFileIO* file, ImportReport report);
    int FillBank(int count);
    int FillSubBanks(CSubBank* subBank, int, int count);
    int FillPresets(CPreset* preset, int, int, int count);
    // Writes the bank into a hidden folder of the save folder, then renames
    // it into the first free "P" b, all under the data root's lock.
    int CreateBankDirectory();
    int WriteSubBank(CCPFileIO* file, const std::string& bankPath, int position);
    int WritePresets(CCPFileIO* file, const std::string& bankPath, int subBankPosition, int presetPosition);
    static void ErrImportMsg(ImportReport report = ImportReport::MessageBox);

    // The folder number the last successful import wrote, -1 before.
    int ImportedBankNumber() const { return importedNumber_; }

    // Makes a name from a file fit a name file: one token of the bytes '!'
    // to 'z' without '/', at most kMaxNameLength bytes, never empty.
    static std::string CleanName(const std::string& raw);
    // The names already given in one list of an import, and the next counter
    // to try for each name given more than once: a file of a thousand equal
    // names is named in one pass.
    struct GivenNames
    {
        std::set<std::string> taken;
        std::map<std::string, long> nextCounter;
    };
    // A cleaned name made unique in its list, as the library names its banks
    // ("Init", "Init0", "Init1"...), and counted as given: a save finds its
    // preset by name, so two of one name in a list would take each other's
    // sounds. The stem is shortened so that the counter fits.
    static std::string UniqueName(const std::string& clean, GivenNames& given);
    // Makes an id or value from a file fit one token of a parameter file.
    static std::string CleanToken(const std::string& raw);

    char firstRecord[kFirstRecordSize] = {'0', '0', '0', '0'};
    int index = -1;           // position in the tree = number of its folder "P" b
    uint8_t userFlag = 1;     // 1 user bank, 0 factory bank
    const PluginSpecific* specific;
    std::string name = kDefaultName;

private:
    int ReadRecord(const char* id);
    int ReadCount(const char* id, int& count);
    int WriteRecord(const char* id, const std::string& data);
    int WriteCount(const char* id, int count);
    int ReadNameFile(const std::string& path, std::string& token);
    // The bank's folders under a new hidden name of the save folder, given
    // back; nothing is left of them on failure.
    int WriteHiddenBank(std::string& hidden);

    std::vector<std::unique_ptr<CSubBank>> subBanks_;
    std::vector<std::unique_ptr<CSubBank>> removed_;
    CChunk chunk_;
    char textBuffer_[kTextBufferSize] = {};
    std::string recordText_; // data of the last record read, all its bytes
    int importedNumber_ = -1;
};
