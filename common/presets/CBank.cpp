/*
 * Holds a bank's sub-banks, presets and parameter pairs in memory, and moves them between the
 * numbered folder tree under the save folder and one chunked bank file. Export reads the name and
 * parameter files of a bank, a sub-bank or a single preset into fresh objects. It then writes
 * records in a fixed order: first record, bank name, sub-bank count, and for each sub-bank its
 * name, preset count and presets with their pairs. Import reads that order back, cleaning,
 * deduplicating and bounding what it reads. It writes the tree into a hidden temporary folder,
 * then renames it to the next bank number under the folder lock. Folder counts come from probing
 * numbers from 0 until one fails.
 */
#include "CBank.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdlib.h>

#include <juce_core/juce_core.h>

#include "CCPFileIO.h"
#include "CJuceFileIO.h"
#include "FileDialogProvider.h"
#include "PluginSpecific.h"
#include "PresetPaths.h"
#include "FolderLock.h"
#include "Quarantine.h"
#include "SuppressionDossier.h"
#include "Renumerotation.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Writes `text` as the whole content of a root-relative file.
int WriteWholeFile(CCPFileIO& io, const std::string& path, const std::string& text)
{
    // A failed open still calls Close. The status returned is the open's status, not the close's.
    int status = io.Open(path.c_str(), "w");
    if (status != CCPFileIO::kOk)
    {
        io.Close();
        return status;
    }
    io.Write(text.data(), 1, int(text.size()));
    // Write's result is not checked, so the close status is the only report for the whole write.
    return io.Close();
}
} // namespace

CBank::CBank(const PluginSpecific* names) : specific(names) {}

CBank::~CBank() = default;

int CBank::SetName(const char* text)
{
    // A null name leaves the current name unchanged and still returns kOk.
    if (text != nullptr)
        name = text;
    return kOk;
}

CSubBank* CBank::GetSubBankAt(int position) const
{
    // Negative or past-the-end positions give null. The removal, export and write methods use this
    // null as their bounds check.
    if (position < 0 || position >= GetNbSubBank())
        return nullptr;
    return subBanks_[size_t(position)].get();
}

int CBank::SearchSubBankName(const char* wanted) const
{
    if (wanted == nullptr)
        return -1;
    // The first sub-bank with exactly that name is returned, so a later duplicate is never found.
    for (size_t i = 0; i < subBanks_.size(); ++i)
        if (subBanks_[i]->name == wanted)
            return int(i);
    return -1;
}

int CBank::AddSubBank(CSubBank* subBank, const std::string& bankPath, bool createFiles)
{
    if (subBank == nullptr)
        return kErrBad;
    // The index is the position at append time, and the vector takes ownership of the pointer.
    // With createFiles, the sub-bank stays in the list even if its folder cannot be made; only the
    // returned status tells.
    subBank->index = GetNbSubBank();
    subBanks_.emplace_back(subBank);
    if (!createFiles)
        return kOk;
    return CreateSubBankFile(subBank->GetName(), bankPath, subBank->index);
}

int CBank::CreateSubBankFile(const char* subBankName, const std::string& bankPath, int subBankNumber)
{
    const std::string folder = PresetPaths::SubBankFolder(specific, bankPath, subBankNumber);
    // Anything already at the target folder is moved aside first, so the new sub-bank folder
    // starts empty.
    int status = Quarantine::ClearPlaceFor(specific, folder);
    if (status != CCPFileIO::kOk)
        return status;
    Io io(CCPFileIO::GetFileIO(specific));
    // The folder is named from subBankNumber inside bankPath. A Mkdir failure returns before any
    // name file is written.
    status = io->Mkdir(bankPath.c_str(), PresetPaths::Numbered(CCPFileIO::BANQUE_STRING, subBankNumber).c_str());
    if (status != CCPFileIO::kOk)
        return status;
    status = WriteWholeFile(*io, PresetPaths::Join(specific, folder, CCPFileIO::BANQUE_NAME),
                            subBankName != nullptr ? subBankName : "");
    // The place was empty: a sub-bank without its name file leaves no folder.
    if (status != CCPFileIO::kOk)
        SuppressionDossier::Supprime(specific, folder);
    return status;
}

int CBank::DeleteSubBankFile(const std::string& bankPath, int position)
{
    if (GetSubBankAt(position) == nullptr)
        return kErrBad;
    // The folder is found from the position taken as a folder number, not from the sub-bank's
    // stored index.
    return SuppressionDossier::Supprime(specific, PresetPaths::SubBankFolder(specific, bankPath, position));
}

int CBank::RemoveSubBankAt(const std::string& bankPath, int position)
{
    if (GetSubBankAt(position) == nullptr)
        return kErrBad;
    // The folder is deleted first; if that fails, the sub-bank stays in the list. After the erase,
    // later positions shift down by one while their index fields keep their values.
    const int status = DeleteSubBankFile(bankPath, position);
    if (status != CCPFileIO::kOk)
        return status;
    // The removed sub-bank moves to removed_ instead of being destroyed, so pointers to it stay
    // usable while this bank lives.
    removed_.push_back(std::move(subBanks_[size_t(position)]));
    subBanks_.erase(subBanks_.begin() + position);
    return kOk;
}

int CBank::RemoveAllSubBank()
{
    // Drops only the live list; sub-banks already in removed_ are kept.
    subBanks_.clear();
    return kOk;
}

int CBank::Sort(const std::string& bankPath)
{
    // stable_sort keeps sub-banks with equal names in their current order. strcmp compares bytes,
    // so in ASCII "B" sorts before "a".
    std::stable_sort(subBanks_.begin(), subBanks_.end(),
                     [](const std::unique_ptr<CSubBank>& a, const std::unique_ptr<CSubBank>& b) {
                         return std::strcmp(a->GetName(), b->GetName()) < 0;
                     });
    return SortFiles(bankPath);
}

int CBank::SortFiles(const std::string& bankPath)
{
    // Collects each sub-bank's old index in its new order, for example [2,0,1] after a sort. This
    // list is handed to the renumbering of the BANQUE_STRING folders.
    std::vector<int> anciens;
    for (const auto& subBank : subBanks_)
        anciens.push_back(subBank->index);
    const int status = Renumerotation::RenumeroteListe(specific, bankPath, CCPFileIO::BANQUE_STRING, anciens);
    // Indexes are reset to 0..n-1 whatever status the renumbering returned.
    for (int i = 0; i < GetNbSubBank(); ++i)
        subBanks_[size_t(i)]->index = i;
    return status;
}

namespace
{
// Returns 0 when the file opens for reading and -1 otherwise. The Is...Existing methods pass this
// value on unchanged.
int OpensForReading(const PluginSpecific* names, const std::string& path)
{
    Io io(CCPFileIO::GetFileIO(names));
    if (io->Open(path.c_str(), "rb") != CCPFileIO::kOk)
        return -1;
    io->Close();
    return 0;
}

template <typename Exists>
int CountConsecutive(Exists exists)
{
    int count = 0;
    // Counts up from 0 and stops at the first number whose probe fails. Folders 0, 1 and 3
    // therefore give 2: a gap hides every folder after it.
    while (exists(count) == 0)
        ++count;
    return count;
}
} // namespace

int CBank::IsBankExisting(const PluginSpecific* names, int bankNumber)
{
    // A bank folder counts only if it holds its PRESET_NAME file; a folder without that file is
    // treated as absent.
    return OpensForReading(names, PresetPaths::Join(names, PresetPaths::BankFolder(names, bankNumber),
                                                    CCPFileIO::PRESET_NAME));
}

int CBank::GetNbBank(const PluginSpecific* names)
{
    return CountConsecutive([&](int n) { return IsBankExisting(names, n); });
}

int CBank::IsSubBankExisting(const PluginSpecific* names, const std::string& bankPath, int subBankNumber)
{
    return OpensForReading(names, PresetPaths::Join(names, PresetPaths::SubBankFolder(names, bankPath, subBankNumber),
                                                    CCPFileIO::BANQUE_NAME));
}

int CBank::GetNbSubBankFile(const PluginSpecific* names, const std::string& bankPath)
{
    // Sub-banks are probed by their BANQUE_NAME file and presets by their INSTRUMENT_NAME file,
    // both through the same count that stops at a gap.
    return CountConsecutive([&](int n) { return IsSubBankExisting(names, bankPath, n); });
}

int CBank::IsPresetExisting(const PluginSpecific* names, const std::string& bankPath, int subBankNumber,
                            int presetNumber)
{
    return OpensForReading(
        names, PresetPaths::Join(names, PresetPaths::PresetFolder(names, bankPath, subBankNumber, presetNumber),
                                 CCPFileIO::INSTRUMENT_NAME));
}

int CBank::GetNbPrstFile(const PluginSpecific* names, const std::string& bankPath, int subBankNumber)
{
    return CountConsecutive([&](int n) { return IsPresetExisting(names, bankPath, subBankNumber, n); });
}

// ---- export ----

int CBank::ReadNameFile(const std::string& path, std::string& token)
{
    Io io(CCPFileIO::GetFileIO(specific));
    const int status = io->Open(path.c_str(), "rb");
    if (status != CCPFileIO::kOk)
        return status;
    // The buffer is emptied first, so a file with nothing to scan gives an empty name rather than
    // the last one read. Only the first scanned token is kept.
    textBuffer_[0] = '\0';
    io->ScanString(textBuffer_, sizeof textBuffer_);
    token = textBuffer_;
    io->Close();
    return kOk;
}

int CBank::ExportBank(CCPFileIO* file, int kind, const std::string& saveFolder, int bankNumber,
                      int subBankNumber, int presetNumber)
{
    const std::string bankPath =
        PresetPaths::Join(specific, saveFolder, PresetPaths::Numbered(CCPFileIO::FICHIER_STRING, bankNumber));
    // kind chooses the scope: a whole bank, one sub-bank with all its presets, or one preset of
    // one sub-bank. Any other kind writes nothing and returns kOk.
    switch (kind)
    {
    case kExportBank:
        return ExportBank(file, bankPath, kEveryFolder, 0, kEveryFolder, 0);
    case kExportSubBank:
        return ExportBank(file, bankPath, kOneFolder, subBankNumber, kEveryFolder, 0);
    case kExportPreset:
        return ExportBank(file, bankPath, kOneFolder, subBankNumber, kOneFolder, presetNumber);
    default:
        return kOk;
    }
}

int CBank::ExportBank(CCPFileIO* file, const std::string& bankPath, int subBankMode, int subBankNumber,
                      int presetMode, int presetNumber)
{
    if (file == nullptr)
        return kErrBad;
    int status = chunk_.SetFile(file);
    if (status != CChunk::kOk)
        return status;
    std::string bankName;
    status = ReadNameFile(PresetPaths::Join(specific, bankPath, CCPFileIO::PRESET_NAME), bankName);
    if (status != kOk)
        return status;
    // The bank name goes into the file as read, without cleaning.
    name = bankName;
    const int count = GetNbSubBankFile(specific, bankPath);
    for (int s = 0; s < count; ++s)
    {
        // Every folder up to the count is visited but only the chosen one is filled. A
        // subBankNumber at or past the count therefore exports a bank with no sub-bank.
        if (subBankMode != kEveryFolder && s != subBankNumber)
            continue;
        auto subBank = std::make_unique<CSubBank>(specific);
        status = FillSubBankFromPresets(subBank.get(), bankPath, 0, s, presetMode, presetNumber);
        // The partly filled sub-bank is dropped on failure. Nothing reaches the file yet, because
        // records are written only in CreateExportFile.
        if (status != kOk)
            return status;
        // createFiles is false because export only reads folders. The index follows the number of
        // sub-banks this bank already holds.
        AddSubBank(subBank.release(), bankPath, false);
    }
    return CreateExportFile();
}

int CBank::FillSubBankFromPresets(CSubBank* subBank, const std::string& bankPath, int, int subBankNumber,
                                  int presetMode, int presetNumber)
{
    const std::string folder = PresetPaths::SubBankFolder(specific, bankPath, subBankNumber);
    std::string subBankName;
    int status = ReadNameFile(PresetPaths::Join(specific, folder, CCPFileIO::BANQUE_NAME), subBankName);
    if (status != kOk)
        return status;
    subBank->SetName(subBankName.c_str());
    // One chosen preset is read whatever the count of the sub-bank.
    const bool every = presetMode == kEveryFolder;
    const int first = every ? 0 : presetNumber;
    // With a single preset, the end is presetNumber+1 without checking the count. Asking for
    // preset 4 of a three-preset sub-bank fails on its missing name file.
    const int end = every ? GetNbPrstFile(specific, bankPath, subBankNumber) : presetNumber + 1;
    for (int p = first; p < end; ++p)
    {
        auto preset = std::make_unique<CPreset>();
        status = FillPresetsFromPresets(preset.get(), bankPath, 0, subBankNumber, 0, p);
        if (status != kOk)
            return status;
        subBank->AddPreset(preset.release(), bankPath, subBankNumber, false);
    }
    return kOk;
}

int CBank::FillPresetsFromPresets(CPreset* preset, const std::string& bankPath, int, int subBankNumber, int,
                                  int presetNumber)
{
    const std::string folder = PresetPaths::PresetFolder(specific, bankPath, subBankNumber, presetNumber);
    std::string presetName;
    int status = ReadNameFile(PresetPaths::Join(specific, folder, CCPFileIO::INSTRUMENT_NAME), presetName);
    if (status != kOk)
        return status;
    preset->SetName(presetName.c_str());
    Io io(CCPFileIO::GetFileIO(specific));
    status = io->Open(PresetPaths::Join(specific, folder, CCPFileIO::PARAMETERS_NAME).c_str(), "rb");
    if (status != CCPFileIO::kOk)
        return status;
    std::string id;
    bool haveId = false;
    // Tokens alternate between id and value. A header token or comment mark found where an id is
    // expected skips the rest of that line through Gets.
    while (io->ScanString(textBuffer_, sizeof textBuffer_) == CCPFileIO::kOk)
    {
        const std::string token = textBuffer_;
        if (token.empty())
            continue; // a NUL byte, or a token too long for any record
        if (!haveId && (token == kHeaderToken || token.front() == kCommentMark))
        {
            io->Gets(0, textBuffer_);
            continue;
        }
        if (!haveId)
        {
            id = token;
            haveId = true;
            continue;
        }
        // An id left without a value when the file ends is dropped.
        preset->AddParam(new CParam(id.c_str(), token.c_str()));
        haveId = false;
    }
    io->Close();
    return kOk;
}

int CBank::WriteRecord(const char* id, const std::string& data)
{
    chunk_.SetID(id);
    // Names longer than a record are cut to it; a name file of this system
    // never holds one.
    const size_t length = std::min<size_t>(data.size(), CChunk::kMaxData);
    chunk_.SetDatas(data.data(), static_cast<unsigned short>(length));
    return chunk_.Write();
}

int CBank::WriteCount(const char* id, int count)
{
    // %.2d pads to at least two digits: 7 becomes "07" and 123 stays "123".
    std::snprintf(textBuffer_, sizeof textBuffer_, "%.2d", count);
    return WriteRecord(id, textBuffer_);
}

int CBank::CreateExportFile()
{
    // Every record is checked: a file cut short (a full disk) is not a bank
    // file, and the export must say so.
    int status = WriteRecord(specific->firstChunkName.c_str(), std::string(firstRecord, kFirstRecordSize));
    if (status == kOk)
        status = WriteRecord(kRecordBank, name);
    if (status == kOk)
        status = WriteCount(kRecordSubBankCount, GetNbSubBank());
    // Writing stops at the first sub-bank that fails, and that status is returned.
    for (int s = 0; s < GetNbSubBank() && status == kOk; ++s)
        status = ExportSubBanks(s);
    return status;
}

int CBank::ExportSubBanks(int position)
{
    CSubBank* subBank = GetSubBankAt(position);
    if (subBank == nullptr)
        return kErrBad;
    int status = WriteRecord(kRecordSubBank, subBank->name);
    if (status == kOk)
        status = WriteCount(kRecordPresetCount, subBank->GetNbPresets());
    for (int p = 0; p < subBank->GetNbPresets() && status == kOk; ++p)
    {
        status = ExportPresets(position, p);
        // The chunk is flushed after each preset, even when that preset failed.
        chunk_.Flush();
    }
    return status;
}

int CBank::ExportPresets(int subBankPosition, int presetPosition)
{
    CSubBank* subBank = GetSubBankAt(subBankPosition);
    CPreset* preset = subBank != nullptr ? subBank->GetPresetAt(presetPosition) : nullptr;
    if (preset == nullptr)
        return kErrBad;
    int status = WriteRecord(kRecordPreset, preset->name);
    if (status == kOk)
        status = WriteCount(kRecordPairCount, preset->GetNbParams());
    for (int i = 0; i < preset->GetNbParams() && status == kOk; ++i)
        status = ExportParams(subBankPosition, presetPosition, i);
    return status;
}

int CBank::ExportParams(int subBankPosition, int presetPosition, int pairPosition)
{
    CSubBank* subBank = GetSubBankAt(subBankPosition);
    CPreset* preset = subBank != nullptr ? subBank->GetPresetAt(presetPosition) : nullptr;
    CParam* pair = preset != nullptr ? preset->GetParamAt(pairPosition) : nullptr;
    if (pair == nullptr)
        return kErrBad;
    const int status = WriteRecord(kRecordPairId, pair->GetID());
    // The value record is written only after the id record succeeded, so a pair is never written
    // half in the other order.
    return status == kOk ? WriteRecord(kRecordPairValue, pair->GetValue()) : status;
}

// ---- import ----

std::string CBank::CleanToken(const std::string& raw)
{
    // Cuts to CParam::kMaxLength bytes, then replaces each byte IsTokenByte rejects with '_'. The
    // replacement is byte for byte, so the cut length is kept.
    std::string clean = raw.substr(0, std::min(raw.size(), CParam::kMaxLength));
    for (char& c : clean)
        if (!CJuceFileIO::IsTokenByte(static_cast<unsigned char>(c)))
            c = '_';
    return clean;
}

std::string CBank::CleanName(const std::string& raw)
{
    // The name is cut to kMaxNameLength before token cleaning. '/' is then replaced even if
    // IsTokenByte accepts it, and an empty result becomes DEFAULT_NAME.
    std::string clean = CleanToken(raw.substr(0, std::min(raw.size(), kMaxNameLength)));
    std::replace(clean.begin(), clean.end(), '/', '_');
    if (clean.empty())
        clean = CCPFileIO::DEFAULT_NAME;
    return clean;
}

std::string CBank::UniqueName(const std::string& clean, GivenNames& given)
{
    std::string candidate = clean;
    // A name already taken gets a counter suffix, with the base cut so the whole fits
    // kMaxNameLength. The counter for each base keeps counting across calls: "Pad" three times
    // gives "Pad", "Pad0", "Pad1".
    if (given.taken.count(candidate) != 0)
    {
        long& counter = given.nextCounter[clean];
        do
        {
            const std::string suffix = std::to_string(counter++);
            candidate = clean.substr(0, std::min(clean.size(), kMaxNameLength - suffix.size())) + suffix;
        } while (given.taken.count(candidate) != 0);
    }
    given.taken.insert(candidate);
    return candidate;
}

int CBank::ReadRecord(const char* id)
{
    const int status = chunk_.Read(id);
    if (status == CChunk::kOk)
    {
        chunk_.GetStringValue(textBuffer_);
        // The record's bytes as they stand: a NUL inside is data to clean,
        // not the end of the text.
        recordText_.assign(textBuffer_, size_t(chunk_.GetSize()));
    }
    return status;
}

int CBank::ReadCount(const char* id, int& count)
{
    const int status = ReadRecord(id);
    if (status != CChunk::kOk)
        return status;
    // count is zeroed first so it never keeps the caller's old value. GetIntValue's result is not
    // checked.
    count = 0;
    chunk_.GetIntValue(&count);
    return kOk;
}

void CBank::ErrImportMsg(ImportReport report)
{
    // Log writes to JUCE's logger and MessageBox warns through the current dialog provider. Any
    // other report stays silent.
    if (report == ImportReport::Log)
        juce::Logger::writeToLog(juce::String(kImportFailedTitle) + ": " + kImportFailedText);
    else if (report == ImportReport::MessageBox)
        FileDialogProvider::Current().Warn(kImportFailedTitle, kImportFailedText);
}

int CBank::ReadBankFile(CCPFileIO* file, ImportReport report)
{
    if (file == nullptr)
        return kErrBad;
    int status = chunk_.SetFile(file);
    if (status != CChunk::kOk)
        return status;
    status = ReadRecord(specific->firstChunkName.c_str());
    if (status != CChunk::kOk)
        return status;
    // The first kFirstRecordSize bytes of the first record are kept in firstRecord, which
    // CreateExportFile writes back unchanged.
    std::memcpy(firstRecord, textBuffer_, kFirstRecordSize);
    status = ReadRecord(kRecordBank);
    // Only a missing or wrong bank-name record is reported to the user. Other read failures return
    // their status silently.
    if (status != CChunk::kOk || !chunk_.IsIdCorrect())
    {
        ErrImportMsg(report);
        return kErrNotBankFile;
    }
    // Only a file that names a factory bank so makes one; every other name
    // is cleaned to one token, so that it cannot turn into a factory mark.
    const std::string bankName = recordText_;
    const std::string suffix = kFactorySuffix;
    if (EndsWith(bankName, suffix) && bankName.size() > suffix.size())
    {
        // userFlag 0 marks a factory bank, so WriteHiddenBank puts the suffix back on the name
        // file. For any other name, userFlag keeps whatever it held.
        userFlag = 0;
        name = CleanName(bankName.substr(0, bankName.size() - suffix.size()));
    }
    else
        name = CleanName(bankName);
    int count = 0;
    status = ReadCount(kRecordSubBankCount, count);
    if (status != kOk)
        return status;
    // A count outside 1..kMaxImportSubBanks rejects the file before any sub-bank is read.
    if (count <= 0 || count > kMaxImportSubBanks)
        return kErrCount;
    return FillBank(count);
}

int CBank::ImportBank(const std::string&, CCPFileIO* file, ImportReport report)
{
    const int status = ReadBankFile(file, report);
    // The folder tree is written only once the whole file has read without error.
    return status != kOk ? status : CreateBankDirectory();
}

int CBank::FillBank(int count)
{
    // Names are deduplicated across this bank's sub-banks. Presets get a fresh set in each
    // FillSubBanks call, so two sub-banks may hold presets with the same name.
    GivenNames subBankNames;
    for (int s = 0; s < count; ++s)
    {
        auto subBank = std::make_unique<CSubBank>(specific);
        int status = ReadRecord(kRecordSubBank);
        if (status != kOk)
            return status;
        const std::string subBankName = UniqueName(CleanName(recordText_), subBankNames);
        subBank->SetName(subBankName.c_str());
        int presets = 0;
        status = ReadCount(kRecordPresetCount, presets);
        if (status != kOk)
            return status;
        // Each sub-bank must have at least one preset, while a preset may have zero pairs.
        if (presets < 1 || presets > kMaxImportPresets)
            return kErrCount;
        status = FillSubBanks(subBank.get(), 0, presets);
        if (status != kOk)
            return status;
        // An empty bankPath with createFiles false builds the bank only in memory;
        // CreateBankDirectory writes the folders later.
        AddSubBank(subBank.release(), std::string(), false);
    }
    return kOk;
}

int CBank::FillSubBanks(CSubBank* subBank, int, int count)
{
    GivenNames presetNames;
    for (int p = 0; p < count; ++p)
    {
        auto preset = std::make_unique<CPreset>();
        int status = ReadRecord(kRecordPreset);
        if (status != kOk)
            return status;
        const std::string presetName = UniqueName(CleanName(recordText_), presetNames);
        preset->SetName(presetName.c_str());
        int pairs = 0;
        status = ReadCount(kRecordPairCount, pairs);
        if (status != kOk)
            return status;
        if (pairs < 0 || pairs > kMaxImportPairs)
            return kErrCount;
        status = FillPresets(preset.get(), 0, 0, pairs);
        if (status != kOk)
            return status;
        subBank->AddPreset(preset.release(), std::string(), 0, false);
    }
    return kOk;
}

int CBank::FillPresets(CPreset* preset, int, int, int count)
{
    for (int i = 0; i < count; ++i)
    {
        int status = ReadRecord(kRecordPairId);
        if (status != kOk)
            return status;
        // Both id and value are token-cleaned, so each comes out as one token for the "id value"
        // line WritePresets writes.
        const std::string id = CleanToken(recordText_);
        status = ReadRecord(kRecordPairValue);
        if (status != kOk)
            return status;
        // A pair without an id would write a line the reader cannot key.
        if (!id.empty())
            preset->AddParam(new CParam(id.c_str(), CleanToken(recordText_).c_str()));
    }
    return kOk;
}

int CBank::CreateBankDirectory()
{
    // Under the data root's lock until the final rename: two processes
    // importing at once never pick one number, and no scan ever lists a
    // bank that is still being written.
    FolderLock lock(specific);
    if (!lock.Writable())
        return FolderLock::kErrLock;
    std::string hidden;
    int status = WriteHiddenBank(hidden);
    if (status != kOk)
        return status;
    // The number is taken under the lock, after the hidden tree is written. It is the first gap in
    // the bank count: banks 0..4 give 5.
    const int number = GetNbBank(specific);
    const std::string target = PresetPaths::Numbered(CCPFileIO::FICHIER_STRING, number);
    // A folder left where the new bank goes (a bank without its name file)
    // is moved aside rather than hiding the new bank behind it.
    status = Quarantine::ClearPlaceFor(specific, PresetPaths::BankFolder(specific, number));
    Io io(CCPFileIO::GetFileIO(specific));
    if (status == kOk)
        status = io->Rename(specific->saveFolder.c_str(), hidden.c_str(), target.c_str());
    if (status != kOk)
    {
        // On any failure the hidden folder is deleted and kErrBad is returned, whatever the
        // underlying status was.
        SuppressionDossier::Supprime(specific, PresetPaths::Join(specific, specific->saveFolder, hidden));
        return kErrBad;
    }
    lock.Advance();
    // Both importedNumber_ and index record the folder number the new bank took.
    importedNumber_ = number;
    index = number;
    return kOk;
}

int CBank::WriteHiddenBank(std::string& hidden)
{
    // mkdtemp needs a real path, so the pattern is made absolute. It replaces the trailing XXXXXX
    // with a unique suffix and creates the folder.
    std::string pattern = PresetPaths::Absolute(specific, PresetPaths::Join(specific, specific->saveFolder,
                                                                             std::string(PresetPaths::kImportPrefix)
                                                                                 + "XXXXXX"));
    {
        Io io(CCPFileIO::GetFileIO(specific));
        // saveFolder is created first so mkdtemp has a parent. An error here is not checked and
        // shows up as mkdtemp failing.
        io->Mkdir("", specific->saveFolder.c_str());
    }
    if (::mkdtemp(pattern.data()) == nullptr)
        return kErrBad;
    // Only the folder name after the last '/' is kept, because the later paths are built relative
    // to the root.
    hidden = pattern.substr(pattern.rfind('/') + 1);
    const std::string bankPath = PresetPaths::Join(specific, specific->saveFolder, hidden);
    Io io(CCPFileIO::GetFileIO(specific));
    const std::string nameText = userFlag == 0 ? name + kFactorySuffix : name;
    bool failed = WriteWholeFile(*io, PresetPaths::Join(specific, bankPath, CCPFileIO::PRESET_NAME), nameText) != kOk;
    // Sub-banks are written in order and writing stops at the first failure. The whole hidden
    // folder is then removed.
    for (int s = 0; s < GetNbSubBank() && !failed; ++s)
        failed = WriteSubBank(io.get(), bankPath, s) != kOk;
    if (!failed)
        return kOk;
    SuppressionDossier::Supprime(specific, bankPath);
    return kErrBad;
}

int CBank::WriteSubBank(CCPFileIO* file, const std::string& bankPath, int position)
{
    CSubBank* subBank = GetSubBankAt(position);
    if (subBank == nullptr || file == nullptr)
        return kErrBad;
    // Mkdir's status is not checked; a missing folder shows up when the name file cannot be
    // written.
    file->Mkdir(bankPath.c_str(), PresetPaths::Numbered(CCPFileIO::BANQUE_STRING, position).c_str());
    const std::string folder = PresetPaths::SubBankFolder(specific, bankPath, position);
    if (WriteWholeFile(*file, PresetPaths::Join(specific, folder, CCPFileIO::BANQUE_NAME), subBank->name) != kOk)
        return kErrBad;
    bool failed = false;
    for (int p = 0; p < subBank->GetNbPresets(); ++p)
        failed = WritePresets(file, bankPath, position, p) != kOk || failed;
    return failed ? kErrBad : kOk;
}

int CBank::WritePresets(CCPFileIO* file, const std::string& bankPath, int subBankPosition, int presetPosition)
{
    CSubBank* subBank = GetSubBankAt(subBankPosition);
    CPreset* preset = subBank != nullptr ? subBank->GetPresetAt(presetPosition) : nullptr;
    if (preset == nullptr || file == nullptr)
        return kErrBad;
    const std::string subBankPath = PresetPaths::SubBankFolder(specific, bankPath, subBankPosition);
    file->Mkdir(subBankPath.c_str(), PresetPaths::Numbered(CCPFileIO::INSTRUMENT_STRING, presetPosition).c_str());
    const std::string folder = PresetPaths::PresetFolder(specific, bankPath, subBankPosition, presetPosition);
    if (WriteWholeFile(*file, PresetPaths::Join(specific, folder, CCPFileIO::INSTRUMENT_NAME), preset->name)
        != kOk)
        return kErrBad;
    std::string lines;
    for (int i = 0; i < preset->GetNbParams(); ++i)
    {
        const CParam* pair = preset->GetParamAt(i);
        // Each pair becomes one "id value" line, which FillPresetsFromPresets reads back as
        // alternating tokens.
        lines += std::string(pair->GetID()) + " " + pair->GetValue() + "\n";
    }
    return WriteWholeFile(*file, PresetPaths::Join(specific, folder, CCPFileIO::PARAMETERS_NAME), lines) == kOk
               ? kOk
               : kErrBad;
}
