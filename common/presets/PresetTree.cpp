/*
 * Keeps the in-memory lists of banks, sub-banks and presets in step with the numbered folders
 * under the data root, and shares one counted tree among the plug-in instances of a process. Each
 * change opens a ChangeScope, refuses when it cannot write, reads the folders again when the scope
 * reports them stale, changes folders and lists together and sorts, and on any failed step drops
 * the lists and reads them again from disk. The "All" bank lists presets held by the real banks,
 * so removed banks and presets are parked and freed only after the "All" bank has been rebuilt.
 * Listeners are told after each change, and each notice bumps the change counter.
 */
#include "PresetTree.h"

#include <algorithm>

#include "PresetPaths.h"
#include "PresetTreeChangeScope.h"
#include "Quarantine.h"
#include "SuppressionDossier.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;

// Guards only sShared and sSharedUsers; the tree's contents are guarded by its own mutex_.
std::mutex sSharedMutex;
PresetTree* sShared = nullptr;
int sSharedUsers = 0;
} // namespace

// ---- the process-wide tree ----

PresetTree* PresetTree::AcquireShared(const PluginSpecific& names)
{
    std::lock_guard<std::mutex> hold(sSharedMutex);
    // The first caller's names build the tree; later callers get the same tree whatever names they
    // pass.
    if (sShared == nullptr)
        sShared = new PresetTree(names);
    ++sSharedUsers;
    return sShared;
}

void PresetTree::ReleaseShared()
{
    std::lock_guard<std::mutex> hold(sSharedMutex);
    // A release with no user left is ignored; the last release deletes the tree and runs its
    // destructor.
    if (sSharedUsers == 0 || --sSharedUsers > 0)
        return;
    delete sShared;
    sShared = nullptr;
}

PresetTree* PresetTree::Shared()
{
    std::lock_guard<std::mutex> hold(sSharedMutex);
    // Null before the first AcquireShared and after the last ReleaseShared.
    return sShared;
}

// ---- life ----

PresetTree::PresetTree(const PluginSpecific& names)
    : bankAll_(std::make_unique<CBank>(&specific_)), specific_(names)
{
    ChangeScope scope(*this);
    scope.Accept();
    // This process's session number is one more than the sessions counted so far.
    processNumber_ = GetNbSessions() + 1;
    CheckSessionFileLaunch();
    if (BuildTreeCache() != kOk)
    {
        // A cache that fails half-way leaves what it listed: drop it and scan.
        rescanNeeded_ = true;
        // The half-built banks are parked, not freed, as the "All" bank may still point into them.
        DropBanks();
        // The second pass runs with rescanNeeded_ set; its status is not checked.
        BuildTreeCache();
    }
    // The "All" bank is filled only once the real banks are known, as it lists their presets.
    FillBankAll();
}

PresetTree::~PresetTree()
{
    ChangeScope scope(*this);
    BuildTreeFile(false);
    CheckSessionFileQuit();
    // The listeners are plug-in instances: never deleted here.
    listeners_.clear();
    // The "All" bank is emptied before banks_ is cleared, so it never lists a freed preset.
    bankAll_->RemoveAllSubBank();
    banks_.clear();
}

// ---- queries ----

int PresetTree::GetNbBank() const
{
    Guard hold(mutex_);
    return int(banks_.size());
}

int PresetTree::GetNbrFichiers() const
{
    // Counts the real banks plus the "All" bank: with 3 real banks, 4.
    return GetNbBank() + 1;
}

CBank* PresetTree::GetBankAt(int bank) const
{
    Guard hold(mutex_);
    if (IsRealBank(bank))
        return banks_[size_t(bank)].get();
    // The "All" bank sits at index GetNbBank(); any index that is neither gives null.
    return bank == GetNbBank() ? bankAll_.get() : nullptr;
}

int PresetTree::GetNbrBanque(int bank) const
{
    Guard hold(mutex_);
    // GetBankAt takes mutex_ again on this same thread.
    const CBank* found = GetBankAt(bank);
    return found != nullptr ? found->GetNbSubBank() : 0;
}

int PresetTree::GetNbrInstrument(int bank, int subBank) const
{
    Guard hold(mutex_);
    const CBank* found = GetBankAt(bank);
    if (found == nullptr)
        return -1;
    const CSubBank* sub = found->GetSubBankAt(subBank);
    if (sub == nullptr)
        return found == bankAll_.get() ? 0 : -1;
    return sub->GetNbPresets();
}

std::string PresetTree::lectureNomFichier(int bank) const
{
    Guard hold(mutex_);
    if (IsRealBank(bank))
        return banks_[size_t(bank)]->name;
    return bank == GetNbBank() ? kAllName : kErrorName;
}

std::string PresetTree::lectureNomBanque(int bank, int subBank) const
{
    Guard hold(mutex_);
    const CBank* found = GetBankAt(bank);
    const CSubBank* sub = found != nullptr ? found->GetSubBankAt(subBank) : nullptr;
    return sub != nullptr ? sub->name : kErrorName;
}

std::string PresetTree::lectureNomInstrument(int bank, int subBank, int preset) const
{
    Guard hold(mutex_);
    const CBank* found = GetBankAt(bank);
    const CSubBank* sub = found != nullptr ? found->GetSubBankAt(subBank) : nullptr;
    const CPreset* entry = sub != nullptr ? sub->GetPresetAt(preset) : nullptr;
    return entry != nullptr ? entry->name : kErrorName;
}

int PresetTree::SearchBankName(const char* name) const
{
    Guard hold(mutex_);
    if (name == nullptr)
        return -1;
    // The first bank whose name matches byte for byte wins; a later bank with the same name is
    // never found.
    for (size_t i = 0; i < banks_.size(); ++i)
        if (banks_[i]->name == name)
            return int(i);
    return -1;
}

bool PresetTree::IsBankWritable(int bank) const
{
    Guard hold(mutex_);
    // Only a real bank with a nonzero userFlag may be changed; a bank with flag 0 gets
    // kFactorySuffix in its name file.
    return IsRealBank(bank) && banks_[size_t(bank)]->userFlag != 0;
}

std::string PresetTree::getBankPath(int bank) const
{
    // The path depends only on the number; nothing checks that such a bank exists.
    return PresetPaths::BankFolder(&specific_, bank);
}

CSubBank* PresetTree::RealSubBank(int bank, int subBank) const
{
    // Null for the "All" bank, so a change by indices never reaches its non-owning lists.
    return IsRealBank(bank) ? banks_[size_t(bank)]->GetSubBankAt(subBank) : nullptr;
}

// ---- helpers ----

std::string PresetTree::UniqueName(const std::string& wanted,
                                   const std::function<bool(const std::string&)>& taken) const
{
    // Example: empty wanted tries DEFAULT_NAME with "0", then "1" and so on; "Pad" when taken
    // tries "Pad0", then "Pad1", until taken says false.
    const std::string stem = wanted.empty() ? CCPFileIO::DEFAULT_NAME : wanted;
    std::string candidate = wanted.empty() ? stem + "0" : stem;
    for (int counter = wanted.empty() ? 1 : 0; taken(candidate); ++counter)
        candidate = stem + std::to_string(counter);
    return candidate;
}

void PresetTree::DropBanks()
{
    // The "All" bank goes empty first, since it points at presets of the banks about to be parked.
    bankAll_->RemoveAllSubBank();
    for (auto& bank : banks_)
        removedBanks_.push_back(std::move(bank));
    banks_.clear();
}

void PresetTree::FreeRemoved()
{
    // Called once the "All" bank no longer lists anything they hold.
    removedBanks_.clear();
    for (auto& bank : banks_)
    {
        // Frees what each bank and each of its sub-banks had parked from earlier removals.
        bank->ReleaseRemoved();
        for (int s = 0; s < bank->GetNbSubBank(); ++s)
            bank->GetSubBankAt(s)->ReleaseRemoved();
    }
}

void PresetTree::NotifyAll()
{
    NotifyBankList();
    NotifySubBankList();
    NotifyPresetList();
}

void PresetTree::RecoverFromDisk()
{
    // Drops the lists, scans the folders (rescanNeeded_ forces a scan over the cache), rebuilds
    // the "All" bank, and only then frees the parked objects it no longer lists.
    DropBanks();
    rescanNeeded_ = true;
    BuildTreeFile(true);
    rescanNeeded_ = false;
    RefreshBankAll();
    FreeRemoved();
    NotifyAll();
}

bool PresetTree::RecoverIfStale(const ChangeScope& scope)
{
    // Stale means the folders changed since this tree last read them; the lists are then read
    // again.
    if (!scope.Stale())
        return false;
    RecoverFromDisk();
    return true;
}

bool PresetTree::RecoverIfFailed(int status)
{
    if (status == kOk)
        return false;
    RecoverFromDisk();
    return true;
}

int PresetTree::EndSubBankChange(int status)
{
    // On failure the lists have been read again and the failing status is returned as it is.
    if (RecoverIfFailed(status))
        return status;
    RefreshBankAll();
    FreeRemoved();
    NotifySubBankList();
    return kOk;
}

int PresetTree::WriteNameFile(const std::string& path, const std::string& text)
{
    Io io(CCPFileIO::GetFileIO(&specific_));
    int status = io->Open(path.c_str(), "wb");
    if (status != CCPFileIO::kOk)
    {
        io->Close();
        return status;
    }
    // The written size counts the terminator: "Pad" writes 4 bytes.
    io->Write(text.c_str(), 1, int(text.size()) + 1); // with its terminator
    return io->Close();
}

// ---- changes ----

int PresetTree::CreerRepertoireFichier(std::string& bankName, std::string& subBankName, std::string& presetName)
{
    ChangeScope scope(*this);
    // Without a writable lock no folder is touched and kErrLock is returned.
    if (!scope.Writable())
        return FolderLock::kErrLock;
    // A new bank names no item: it is made in the library as it now is.
    RecoverIfStale(scope);
    auto bank = std::make_unique<CBank>(&specific_);
    // The name given back to the caller is the one actually used.
    bankName = UniqueName(bankName, [&](const std::string& n) { return SearchBankName(n.c_str()) >= 0; });
    bank->SetName(bankName.c_str());
    CBank* added = bank.get();
    const int number = GetNbBank();
    // The new bank takes the next number, so its folder lies past every existing bank folder.
    added->index = number;
    banks_.push_back(std::move(bank));
    FileSessionModified();
    int status = CreateBankFile(bankName.c_str(), number);
    if (status == kOk)
        status = Sort();
    if (RecoverIfFailed(status))
        return status;
    // The nested call opens its own scope on this thread, which takes the lock again at once.
    status = CreerRepertoireBanque(subBankName, presetName, SearchBankName(bankName.c_str()));
    // A bank is made whole or not at all.
    if (status != kOk)
        SuprimeRepertoireFichier(SearchBankName(bankName.c_str()));
    RefreshBankAll();
    NotifyBankList();
    return status;
}

int PresetTree::CreerRepertoireBanque(std::string& subBankName, std::string& presetName, int bank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    // False when the bank cannot be found again after a re-read.
    if (!FindAgainIfStale(scope, bank))
        return kErrBad;
    if (!IsBankWritable(bank))
        return kErrBad;
    CBank* target = banks_[size_t(bank)].get();
    subBankName =
        UniqueName(subBankName, [&](const std::string& n) { return target->SearchSubBankName(n.c_str()) >= 0; });
    auto* subBank = new CSubBank(&specific_);
    subBank->SetName(subBankName.c_str());
    FileSessionModified();
    int status = target->AddSubBank(subBank, getBankPath(bank), true);
    if (status == kOk)
        status = target->Sort(getBankPath(bank));
    if (RecoverIfFailed(status))
        return status;
    // Copied before the nested call: a failure there re-reads the lists and frees target.
    const std::string bankName = target->GetName();
    status = CreerRepertoireInstrument(presetName, bank, target->SearchSubBankName(subBankName.c_str()));
    // A sub-bank is made whole or not at all. A failure read the lists
    // again from the folders: the bank is found again by its name.
    const int again = SearchBankName(bankName.c_str());
    if (status != kOk && IsRealBank(again))
        SuprimeRepertoireBanque(again, banks_[size_t(again)]->SearchSubBankName(subBankName.c_str()));
    RefreshBankAll();
    NotifySubBankList();
    return status;
}

int PresetTree::CreerRepertoireInstrument(std::string& presetName, int bank, int subBank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank, &subBank))
        return kErrBad;
    CSubBank* target = RealSubBank(bank, subBank);
    if (target == nullptr || !IsBankWritable(bank))
        return kErrBad;
    // Cleaned first, as the name file will give it back ("Pad 1" is read as
    // "Pad"): the name must be unique as the next scan reads it, not only as
    // given.
    const std::string wanted = presetName.empty() ? presetName : CBank::CleanName(presetName);
    presetName =
        UniqueName(wanted, [&](const std::string& n) { return target->SearchPresetName(n.c_str()) >= 0; });
    auto* preset = new CPreset(false);
    preset->SetName(presetName.c_str());
    FileSessionModified();
    // With createFiles set, the preset's folder and files are written; their status is checked
    // next.
    int status = target->AddPreset(preset, getBankPath(bank), subBank, true);
    // Sort renames the preset folders to match the new sorted order.
    if (status == kOk)
        status = target->Sort(getBankPath(bank), subBank);
    if (RecoverIfFailed(status))
        return status;
    RefreshBankAll();
    NotifyPresetList();
    return kOk;
}

int PresetTree::SuprimeRepertoireFichier(int bank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank))
        return kErrBad;
    // The "All" bank or any index past the real banks is a no-op that reports success.
    if (!IsRealBank(bank))
        return kOk;
    if (!IsBankWritable(bank))
        return kErrBad;
    FileSessionModified();
    // The folder is deleted before the bank leaves the list; on failure both stay.
    int status = RemoveBank(bank);
    if (status == kOk)
        status = Sort();
    if (RecoverIfFailed(status))
        return status;
    FreeRemoved();
    NotifyBankList();
    return kOk;
}

int PresetTree::SuprimeRepertoireBanque(int bank, int subBank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank, &subBank))
        return kErrBad;
    if (!IsBankWritable(bank))
        return kErrBad;
    CBank* target = banks_[size_t(bank)].get();
    if (target->GetSubBankAt(subBank) == nullptr)
        return kErrBad;
    FileSessionModified();
    int status = target->RemoveSubBankAt(getBankPath(bank), subBank);
    if (status == kOk)
        status = target->Sort(getBankPath(bank));
    // On success the "All" bank is rebuilt, parked sub-banks freed and listeners told; on failure
    // the lists are read again.
    return EndSubBankChange(status);
}

int PresetTree::SuprimeRepertoireInstrument(int bank, int subBank, int preset)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank, &subBank, &preset))
        return kErrBad;
    CSubBank* target = RealSubBank(bank, subBank);
    if (target == nullptr || !IsBankWritable(bank) || target->GetPresetAt(preset) == nullptr)
        return kErrBad;
    FileSessionModified();
    int status = target->RemovePresetAt(getBankPath(bank), subBank, preset);
    if (status == kOk)
        status = target->Sort(getBankPath(bank), subBank);
    if (RecoverIfFailed(status))
        return status;
    // Rebuilt before FreeRemoved: the "All" bank may still list the removed preset.
    RefreshBankAll();
    FreeRemoved();
    NotifyPresetList();
    return kOk;
}

int PresetTree::EcritureNomFichier(const std::string& name, int bank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank))
        return kErrBad;
    if (!IsBankWritable(bank))
        return kErrBad;
    FileSessionModified();
    // The list name changes before the file; if writing fails the re-read brings back the name on
    // disk.
    banks_[size_t(bank)]->SetName(name.c_str());
    int status = SetBankFileName(name.c_str(), bank);
    // Sort orders by the new name, so the bank may end up at another index.
    if (status == kOk)
        status = Sort();
    if (RecoverIfFailed(status))
        return status;
    NotifyBankList();
    return kOk;
}

int PresetTree::EcritureNomBanque(const std::string& name, int bank, int subBank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank, &subBank))
        return kErrBad;
    CSubBank* target = RealSubBank(bank, subBank);
    if (target == nullptr || !IsBankWritable(bank))
        return kErrBad;
    FileSessionModified();
    target->SetName(name.c_str());
    int status = SetSubBankFileName(name.c_str(), bank, subBank);
    // The renamed sub-bank may move within its bank.
    if (status == kOk)
        status = banks_[size_t(bank)]->Sort(getBankPath(bank));
    if (RecoverIfFailed(status))
        return status;
    RefreshBankAll();
    NotifySubBankList();
    return kOk;
}

int PresetTree::EcritureNomInstrument(const std::string& name, int bank, int subBank, int preset)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindAgainIfStale(scope, bank, &subBank, &preset))
        return kErrBad;
    CSubBank* target = RealSubBank(bank, subBank);
    CPreset* entry = target != nullptr ? target->GetPresetAt(preset) : nullptr;
    if (entry == nullptr || !IsBankWritable(bank))
        return kErrBad;
    FileSessionModified();
    entry->SetName(name.c_str());
    int status = SetPresetFileName(name.c_str(), bank, subBank, preset);
    // The renamed preset may move within its sub-bank.
    if (status == kOk)
        status = target->Sort(getBankPath(bank), subBank);
    if (RecoverIfFailed(status))
        return status;
    RefreshBankAll();
    NotifyPresetList();
    return kOk;
}

void PresetTree::ClearAll()
{
    // CleanListeners and CleanBanks take mutex_ again on this thread.
    Guard hold(mutex_);
    CleanListeners();
    CleanBanks();
}

void PresetTree::CleanBanks()
{
    Guard hold(mutex_);
    // DropBanks empties the "All" bank before parking, so FreeRemoved may free everything at once.
    DropBanks();
    FreeRemoved();
}

void PresetTree::CleanListeners()
{
    Guard hold(mutex_);
    listeners_.clear();
}

int PresetTree::CreateBankFile(const char* name, int bank)
{
    const std::string folder = getBankPath(bank);
    // Whatever lies at the folder's place is cleared first; a failure stops before anything is
    // made.
    int status = Quarantine::ClearPlaceFor(&specific_, folder);
    if (status != kOk)
        return status;
    Io io(CCPFileIO::GetFileIO(&specific_));
    // Makes the numbered folder inside the save folder.
    status = io->Mkdir(specific_.saveFolder.c_str(), PresetPaths::Numbered(CCPFileIO::FICHIER_STRING, bank).c_str());
    if (status != CCPFileIO::kOk)
        return status;
    status = io->Open(PresetPaths::Join(&specific_, folder, CCPFileIO::PRESET_NAME).c_str(), "w");
    if (status != CCPFileIO::kOk)
    {
        io->Close();
        return status;
    }
    const std::string text = name != nullptr ? name : "";
    // The bank's name file is written without a terminator, unlike WriteNameFile.
    io->Write(text.data(), 1, int(text.size()));
    status = io->Close();
    // The place was empty: a bank without its name file leaves no folder.
    if (status != CCPFileIO::kOk)
        SuppressionDossier::Supprime(&specific_, folder);
    return status;
}

int PresetTree::DeleteBankFile(int bank)
{
    Guard hold(mutex_);
    if (!IsRealBank(bank))
        return CCPFileIO::kErrFailed;
    // Returns kErrFailed for the "All" bank or any other index outside the real banks.
    return SuppressionDossier::Supprime(&specific_, getBankPath(bank));
}

int PresetTree::RemoveBank(int bank)
{
    Guard hold(mutex_);
    const int status = DeleteBankFile(bank);
    // On a failed delete the list keeps the bank.
    if (status != CCPFileIO::kOk)
        return status;
    // The "All" bank is emptied since it may list presets of the bank being parked.
    bankAll_->RemoveAllSubBank();
    removedBanks_.push_back(std::move(banks_[size_t(bank)]));
    // Later banks move down one position.
    banks_.erase(banks_.begin() + bank);
    return kOk;
}

int PresetTree::SetBankFileName(const char* name, int bank)
{
    Guard hold(mutex_);
    if (!IsRealBank(bank) || name == nullptr)
        return kErrBad;
    std::string text = name;
    // A bank with userFlag 0 gets kFactorySuffix after its name in the file.
    if (banks_[size_t(bank)]->userFlag == 0)
        text += CBank::kFactorySuffix;
    return WriteNameFile(PresetPaths::Join(&specific_, getBankPath(bank), CCPFileIO::PRESET_NAME), text);
}

int PresetTree::SetSubBankFileName(const char* name, int bank, int subBank)
{
    if (name == nullptr)
        return kErrBad;
    const std::string folder = PresetPaths::SubBankFolder(&specific_, getBankPath(bank), subBank);
    return WriteNameFile(PresetPaths::Join(&specific_, folder, CCPFileIO::BANQUE_NAME), name);
}

int PresetTree::SetPresetFileName(const char* name, int bank, int subBank, int preset)
{
    if (name == nullptr)
        return kErrBad;
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(bank), subBank, preset);
    return WriteNameFile(PresetPaths::Join(&specific_, folder, CCPFileIO::INSTRUMENT_NAME), name);
}

// ---- parameter files ----

namespace
{
CCPFileIO* OpenOrNull(const PluginSpecific* names, const std::string& path, const char* mode)
{
    // On a failed open the object is destroyed here; on success the caller owns the returned
    // object.
    Io io(CCPFileIO::GetFileIO(names));
    if (io->Open(path.c_str(), mode) != CCPFileIO::kOk)
        return nullptr;
    return io.release();
}
} // namespace

CCPFileIO* PresetTree::OuvrirFichierMultiPatchEcriture(long bank, long subBank, long preset)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(int(bank)), int(subBank), int(preset));
    // These four openers take no lock and check no index: the path is built from the numbers
    // alone.
    return OpenOrNull(&specific_, PresetPaths::Join(&specific_, folder, CCPFileIO::PARAMETERS_NAME), "wb");
}

CCPFileIO* PresetTree::OuvrirFichierMultiPatchLecture(long bank, long subBank, long preset)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(int(bank)), int(subBank), int(preset));
    // The parameter file is read in text mode, but written in binary above.
    return OpenOrNull(&specific_, PresetPaths::Join(&specific_, folder, CCPFileIO::PARAMETERS_NAME), "rt");
}

CCPFileIO* PresetTree::OuvrirFichierSinglePatchEcriture(long bank, long subBank, long preset, long k)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(int(bank)), int(subBank), int(preset));
    // Example: k = 2 opens SINGLE_NAME followed by "2" inside the preset folder.
    return OpenOrNull(&specific_,
                      PresetPaths::Join(&specific_, folder, CCPFileIO::SINGLE_NAME + std::to_string(k)), "wb");
}

CCPFileIO* PresetTree::OuvrirFichierSinglePatchLecture(long bank, long subBank, long preset, long k)
{
    const std::string folder = PresetPaths::PresetFolder(&specific_, getBankPath(int(bank)), int(subBank), int(preset));
    return OpenOrNull(&specific_,
                      PresetPaths::Join(&specific_, folder, CCPFileIO::SINGLE_NAME + std::to_string(k)), "rb");
}

// ---- listeners ----

void PresetTree::AddPresetTreeListener(PresetTreeListener* listener)
{
    Guard hold(mutex_);
    // Duplicates are kept, so a listener added twice is told twice.
    listeners_.push_back(listener);
}

void PresetTree::RemovePresetTreeListener(PresetTreeListener* listener)
{
    Guard hold(mutex_);
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    // Only the first occurrence is removed.
    if (found != listeners_.end())
        listeners_.erase(found);
}

void PresetTree::NotifyBankList()
{
    Guard hold(mutex_);
    // The counter rises before any listener is called.
    changes_.fetch_add(1, std::memory_order_acq_rel);
    // Iterates over a copy, so a listener may add or remove listeners during the call.
    for (PresetTreeListener* listener : std::vector<PresetTreeListener*>(listeners_))
        listener->BankListChanged();
}

void PresetTree::NotifySubBankList()
{
    Guard hold(mutex_);
    changes_.fetch_add(1, std::memory_order_acq_rel);
    for (PresetTreeListener* listener : std::vector<PresetTreeListener*>(listeners_))
        listener->SubBankListChanged();
}

void PresetTree::NotifyPresetList()
{
    Guard hold(mutex_);
    changes_.fetch_add(1, std::memory_order_acq_rel);
    for (PresetTreeListener* listener : std::vector<PresetTreeListener*>(listeners_))
        listener->PresetListChanged();
}

int PresetTree::SaveUnderLock(const std::function<int()>& save)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    // Unlike a change by indices, a save goes on after the rebuild: it looks
    // its preset up by name.
    RecoverIfStale(scope);
    // save runs while the scope still holds the lock.
    return save();
}

int PresetTree::ReadUnderLock(const std::function<int(bool rebuilt)>& read)
{
    ChangeScope scope(*this);
    // Reading needs only Held: a read-only lock is enough.
    if (!scope.Held())
        return FolderLock::kErrLock;
    // read learns whether the lists were rebuilt, which would make any indices it held stale.
    return read(RecoverIfStale(scope));
}
