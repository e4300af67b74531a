// The tree cache "kptt.dat": names and kinds of every bank, sub-bank and
// preset as tagged records, written from a scan of the folders (never from
// the tree in memory) and read back into the tree:
//   first record (4 bytes), "NBBK" count, then per bank "BANK" name, "TYPE"
//   "FACTORY" or "USER", "NBSB" count, then per sub-bank "SBNK" name, "NBPR"
//   count and one "PRST" name per preset.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FolderLock.h"
#include "PresetPaths.h"
#include "RangementDossiers.h"
#include "PresetTree.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;
}

// Writes one tagged record through the shared chunk_, which must already be bound to a file by
// SetFile, as BuildTreeFile does before any record.
void PresetTree::WriteRecord(const char* id, const std::string& data)
{
    chunk_.SetID(id);
    // Data longer than CChunk::kMaxData is cut to that many bytes, so the length always fits the
    // chunk and the unsigned short it is passed as.
    const size_t length = data.size() < size_t(CChunk::kMaxData) ? data.size() : size_t(CChunk::kMaxData);
    chunk_.SetDatas(data.data(), static_cast<unsigned short>(length));
    chunk_.Write();
}

void PresetTree::WriteCount(const char* id, int count)
{
    // "%.2d" gives at least two digits, zero padded: 5 becomes "05" and 123 stays "123".
    std::snprintf(textBuffer_, sizeof textBuffer_, "%.2d", count);
    WriteRecord(id, textBuffer_);
}

// On success both textBuffer_ and recordText_ hold the record's data, with recordText_ taking
// exactly chunk_.GetSize() bytes; on failure both keep what they held before.
int PresetTree::ReadRecordText(const char* id)
{
    const int status = chunk_.Read(id);
    if (status == CChunk::kOk)
    {
        chunk_.GetStringValue(textBuffer_);
        recordText_.assign(textBuffer_, size_t(chunk_.GetSize()));
    }
    return status;
}

int PresetTree::ReadRecordCount(const char* id, int& count)
{
    const int status = ReadRecordText(id);
    if (status != CChunk::kOk)
        return status;
    // count starts at 0, so if GetIntValue leaves it unset the callers see 0 and refuse it with
    // kErrCount.
    count = 0;
    chunk_.GetIntValue(&count);
    return kOk;
}

// Reads the first string of a name file into first and, when second is given, the next string into
// second; returns kOk once the open succeeds, whatever the scans read.
int PresetTree::ReadNameTokens(const std::string& path, std::string& first, std::string* second)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    const int status = io->Open(path.c_str(), "rb");
    if (status != CCPFileIO::kOk)
    {
        io->Close();
        return status;
    }
    // Clearing the buffer before each scan makes a scan that reads nothing yield an empty name
    // rather than the previous text.
    textBuffer_[0] = '\0';
    io->ScanString(textBuffer_, sizeof textBuffer_);
    first = textBuffer_;
    if (second != nullptr)
    {
        textBuffer_[0] = '\0';
        io->ScanString(textBuffer_, sizeof textBuffer_);
        *second = textBuffer_;
    }
    io->Close();
    return kOk;
}

// Fills the tree from the cache file when it opens and no rescan is pending; otherwise it scans
// the folders with BuildTreeFile(true), which writes a fresh cache and fills the tree at once.
int PresetTree::BuildTreeCache()
{
    Guard hold(mutex_);
    if (specific_.treeFileName.empty())
        return kErrBad;
    Io io(CCPFileIO::GetFileIO(&specific_));
    const int opened = io->Open(specific_.treeFileName.c_str(), "rb");
    if (opened != CCPFileIO::kOk || rescanNeeded_)
    {
        io->Close();
        // The reader is released before BuildTreeFile opens the same file for writing.
        io.reset();
        return BuildTreeFile(true);
    }
    const int status = BuildTreeCache(io.get());
    io->Close();
    return status;
}

// Reads the records in the order BuildTreeFile writes them and appends the banks to banks_, which
// is not cleared here; on a failure midway the banks already read stay in the tree.
int PresetTree::BuildTreeCache(CCPFileIO* file)
{
    Guard hold(mutex_);
    int status = chunk_.SetFile(file);
    if (status != CChunk::kOk)
        return status;
    status = ReadRecordText(specific_.firstChunkName.c_str());
    if (status != kOk)
        return status;
    // The first record's leading bytes are kept so that the next BuildTreeFile writes the same
    // first record back.
    std::memcpy(firstChunkData_, textBuffer_, sizeof firstChunkData_);
    int count = 0;
    status = ReadRecordCount(kRecordBankCount, count);
    if (status != kOk)
        return status;
    if (count <= 0)
        return kErrCount;
    for (int b = 0; b < count; ++b)
    {
        status = BuildBankCache();
        if (status != kOk)
            return status;
    }
    return kOk;
}

int PresetTree::BuildBankCache()
{
    auto bank = std::make_unique<CBank>(&specific_);
    int status = ReadRecordText(CBank::kRecordBank);
    if (status != kOk)
        return status;
    bank->SetName(recordText_.c_str());
    ReadRecordText(kRecordType);
    // Only the exact word "FACTORY" makes the bank read-only (userFlag 0); anything else leaves
    // CBank's own userFlag.
    if (recordText_ == kFactoryWord)
        bank->userFlag = 0;
    int count = 0;
    status = ReadRecordCount(CBank::kRecordSubBankCount, count);
    if (status != kOk)
        return status;
    // A bank needs at least one sub-bank, and each sub-bank at least one preset; otherwise
    // kErrCount, and the unique_ptr frees the half-read bank.
    if (count < 1)
        return kErrCount;
    for (int s = 0; s < count; ++s)
    {
        status = BuildSubBankCache(bank.get());
        if (status != kOk)
            return status;
    }
    // The index is what GetNbBank returns before the push: with three banks already listed it is
    // 3.
    bank->index = GetNbBank();
    banks_.push_back(std::move(bank));
    return kOk;
}

int PresetTree::BuildSubBankCache(CBank* bank)
{
    auto subBank = std::make_unique<CSubBank>(&specific_);
    int status = ReadRecordText(CBank::kRecordSubBank);
    if (status != kOk)
        return status;
    subBank->SetName(recordText_.c_str());
    int count = 0;
    status = ReadRecordCount(CBank::kRecordPresetCount, count);
    if (status != kOk)
        return status;
    if (count <= 0)
        return kErrCount;
    for (int p = 0; p < count; ++p)
    {
        status = BuildPresetCache(subBank.get());
        if (status != kOk)
            return status;
    }
    // release hands the sub-bank to the bank, so the unique_ptr must not free it.
    bank->AddSubBank(subBank.release(), std::string(), false);
    return kOk;
}

int PresetTree::BuildPresetCache(CSubBank* subBank)
{
    auto preset = std::make_unique<CPreset>(false);
    const int status = ReadRecordText(CBank::kRecordPreset);
    if (status != kOk)
        return status;
    preset->SetName(recordText_.c_str());
    subBank->AddPreset(preset.release(), std::string(), -1, false);
    return kOk;
}

int PresetTree::BuildTreeFile(bool buildTree)
{
    // Writes a new cache from a scan of the folders; the cache is written and returned even when
    // Range found nothing to tidy.
    Guard hold(mutex_);
    {
        // What a killed process or a stranger left in the folders is put in
        // order first: the scan below stops at the first gap.
        FolderLock lock(&specific_);
        // The folder lock lives only for this block, so the scan below runs without it; a tidy
        // that moved folders is recorded in foldersChanged_.
        if (lock.Writable() && RangementDossiers::Range(&specific_))
            foldersChanged_ = true;
    }
    Io io(CCPFileIO::GetFileIO(&specific_));
    io->Open(specific_.treeFileName.c_str(), "wb");
    const int status = BuildTreeFile(io.get(), buildTree);
    io->Close();
    return status;
}

// Counts come from the folders on disk, not from banks_; with buildTree each scanned bank is also
// appended to the tree, and a failing bank stops the scan with the file ending there.
int PresetTree::BuildTreeFile(CCPFileIO* file, bool buildTree)
{
    Guard hold(mutex_);
    chunk_.SetFile(file);
    // The first record repeats the bytes last read from a cache, or the initial ones when none was
    // read.
    WriteRecord(specific_.firstChunkName.c_str(), std::string(firstChunkData_, sizeof firstChunkData_));
    const int count = CBank::GetNbBank(&specific_);
    WriteCount(kRecordBankCount, count);
    for (int b = 0; b < count; ++b)
    {
        const int status = BuildBankCacheFile(b, buildTree);
        if (status != kOk)
            return status;
    }
    return kOk;
}

int PresetTree::BuildBankCacheFile(int bank, bool buildTree)
{
    // A null bank here, passed down as null, makes the scan write records only and build nothing.
    std::unique_ptr<CBank> built(buildTree ? new CBank(&specific_) : nullptr);
    std::string name;
    std::string kind;
    const std::string bankPath = getBankPath(bank);
    int status = ReadNameTokens(PresetPaths::Join(&specific_, bankPath, CCPFileIO::PRESET_NAME), name, &kind);
    if (status != kOk)
        return status;
    WriteRecord(CBank::kRecordBank, name);
    // A bank's name file holds its name and then its kind, with "FACTORY" marking a factory bank
    // and anything else written as "USER".
    const bool factory = kind == kFactoryWord;
    WriteRecord(kRecordType, factory ? kFactoryWord : kUserWord);
    if (built)
    {
        built->SetName(name.c_str());
        built->userFlag = factory ? 0 : 1;
    }
    // The sub-bank count is written before the sub-banks are read, so a failure partway leaves
    // fewer records than the count says.
    const int count = CBank::GetNbSubBankFile(&specific_, bankPath);
    WriteCount(CBank::kRecordSubBankCount, count);
    for (int s = 0; s < count; ++s)
    {
        status = BuildSubBankCacheFile(built.get(), bank, s);
        if (status != kOk)
            return status;
    }
    if (built)
    {
        built->index = GetNbBank();
        banks_.push_back(std::move(built));
    }
    return kOk;
}

int PresetTree::BuildSubBankCacheFile(CBank* bank, int bankNumber, int subBankNumber)
{
    // A sub-bank object is built only when the caller is building a bank, and is handed to it once
    // all its presets were read.
    std::unique_ptr<CSubBank> built(bank != nullptr ? new CSubBank(&specific_) : nullptr);
    const std::string bankPath = getBankPath(bankNumber);
    const std::string folder = PresetPaths::SubBankFolder(&specific_, bankPath, subBankNumber);
    std::string name;
    int status = ReadNameTokens(PresetPaths::Join(&specific_, folder, CCPFileIO::BANQUE_NAME), name, nullptr);
    if (status != kOk)
        return status;
    if (built)
        built->SetName(name.c_str());
    WriteRecord(CBank::kRecordSubBank, name);
    const int count = CBank::GetNbPrstFile(&specific_, bankPath, subBankNumber);
    WriteCount(CBank::kRecordPresetCount, count);
    for (int p = 0; p < count; ++p)
    {
        status = BuildPresetCacheFile(bankNumber, built.get(), subBankNumber, p);
        if (status != kOk)
            return status;
    }
    if (built)
        bank->AddSubBank(built.release(), std::string(), false);
    return kOk;
}

int PresetTree::BuildPresetCacheFile(int bankNumber, CSubBank* subBank, int subBankNumber, int presetNumber)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(bankNumber), subBankNumber,
                                                         presetNumber);
    std::string name;
    const int status = ReadNameTokens(PresetPaths::Join(&specific_, folder, CCPFileIO::INSTRUMENT_NAME), name,
                                      nullptr);
    if (status != kOk)
        return status;
    WriteRecord(CBank::kRecordPreset, name);
    if (subBank != nullptr)
    {
        // The new preset is handed to the sub-bank by AddPreset, with -1 for its origin index.
        auto* preset = new CPreset(false);
        preset->SetName(name.c_str());
        subBank->AddPreset(preset, std::string(), -1, false);
    }
    return kOk;
}
