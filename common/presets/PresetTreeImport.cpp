// Banks and presets coming into the library (added, imported, copied), the
// order of the banks, and the merged bank that lists every preset.
#include <algorithm>
#include <cstring>
#include <memory>

#include "PresetPaths.h"
#include "PresetTree.h"
#include "PresetTreeChangeScope.h"
#include "Quarantine.h"
#include "Renumerotation.h"

namespace
{
using Io = std::unique_ptr<CCPFileIO>;
} // namespace

void PresetTree::AddBank(CBank* bank, bool createFiles)
{
    if (bank == nullptr)
        return;
    ChangeScope scope(*this);
    // Without an imported number the bank goes at the end: with 3 banks it gets index 3. banks_
    // takes ownership of the bank.
    bank->index = bank->ImportedBankNumber() >= 0 ? bank->ImportedBankNumber() : GetNbBank();
    banks_.emplace_back(bank);
    if (createFiles)
    {
        // The change is announced before the bank file is created, so other processes are told
        // even if this one dies in between.
        FileSessionModified();
        CreateBankFile(bank->GetName(), bank->index);
    }
}

int PresetTree::ImportBank(CCPFileIO* file, CBank::ImportReport report, bool onlyNew)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    // The name is made unique, and "already there" decided, in the library
    // as it now is.
    RecoverIfStale(scope);
    auto bank = std::make_unique<CBank>(&specific_);
    // A bank that cannot be read is rejected before any folder is touched.
    int status = bank->ReadBankFile(file, report);
    if (status != CBank::kOk)
        return status;
    const std::string own = bank->GetName();
    // With onlyNew, a bank whose name is already taken is skipped and counts as success.
    if (onlyNew && SearchBankName(own.c_str()) >= 0)
        return kOk;
    std::string name = own;
    // Suffixes are added to the original name, not stacked: if "Piano" and "Piano0" are taken, the
    // result is "Piano1".
    for (long counter = 0; SearchBankName(name.c_str()) >= 0; ++counter)
        name = own + std::to_string(counter);
    bank->SetName(name.c_str());
    FileSessionModified();
    status = bank->CreateBankDirectory();
    if (RecoverIfFailed(status))
        return status;
    // The nested ChangeScope in AddBank only deepens the count, so the lock is not taken again.
    // Sort then moves the folders to the sorted order.
    AddBank(bank.release(), false);
    status = Sort();
    if (RecoverIfFailed(status))
        return status;
    NotifyBankList();
    return kOk;
}

int PresetTree::Sort()
{
    ChangeScope scope(*this);
    // Banks with userFlag 0 come first, then names in strcmp byte order. The sort is stable for
    // equal names.
    std::stable_sort(banks_.begin(), banks_.end(), [](const std::unique_ptr<CBank>& a, const std::unique_ptr<CBank>& b) {
        const bool aFactory = a->userFlag == 0;
        const bool bFactory = b->userFlag == 0;
        if (aFactory != bFactory)
            return aFactory;
        return std::strcmp(a->GetName(), b->GetName()) < 0;
    });
    const int status = SortFiles();
    RefreshBankAll();
    return status;
}

int PresetTree::SortFiles()
{
    Guard hold(mutex_);
    // Each bank's old index, listed in its new order, tells the renumbering which folder goes
    // where. For example, [2, 0, 1] moves folder 2 to place 0.
    std::vector<int> anciens;
    for (const auto& bank : banks_)
        anciens.push_back(bank->index);
    const int status =
        Renumerotation::RenumeroteListe(&specific_, specific_.saveFolder, CCPFileIO::FICHIER_STRING, anciens);
    // Indices are reset to positions even when the renumbering failed. Any bank that moved marks
    // the folders as changed.
    for (int i = 0; i < GetNbBank(); ++i)
    {
        foldersChanged_ = foldersChanged_ || banks_[size_t(i)]->index != i;
        banks_[size_t(i)]->index = i;
    }
    return status;
}

void PresetTree::RefreshBankAll()
{
    Guard hold(mutex_);
    // The merged bank is emptied first, so presets are not added twice.
    bankAll_->RemoveAllSubBank();
    FillBankAll();
}

int PresetTree::FillBankAll()
{
    Guard hold(mutex_);
    for (int b = 0; b < GetNbBank(); ++b)
    {
        // Stops at the first bank that fails.
        const int status = FillSubBankAll(b);
        if (status != kOk)
            return status;
    }
    return kOk;
}

int PresetTree::FillSubBankAll(int bank)
{
    Guard hold(mutex_);
    if (!IsRealBank(bank))
        return kErrBad;
    CBank* real = banks_[size_t(bank)].get();
    for (int s = 0; s < real->GetNbSubBank(); ++s)
    {
        CSubBank* from = real->GetSubBankAt(s);
        // Sub-banks are merged by name: "Leads" in banks 0 and 2 fill one merged sub-bank. An
        // unknown name gets a new sub-bank at the end.
        int position = bankAll_->SearchSubBankName(from->GetName());
        if (position < 0)
        {
            auto* merged = new CSubBank(&specific_);
            merged->SetName(from->GetName());
            bankAll_->AddSubBank(merged, std::string(), false);
            position = bankAll_->GetNbSubBank() - 1;
        }
        FillPresetBankAll(bank, s, from, bankAll_->GetSubBankAt(position));
    }
    return kOk;
}

int PresetTree::FillPresetBankAll(int bank, int subBank, CSubBank* from, CSubBank* to)
{
    for (int p = 0; p < from->GetNbPresets(); ++p)
    {
        CPreset* preset = from->GetPresetAt(p);
        // The origin indices lead from the merged entry back to the preset's real place. The same
        // preset object is passed to the merged sub-bank.
        preset->originBank = bank;
        preset->originSubBank = subBank;
        preset->originPreset = p;
        to->AddPresetAll(preset);
    }
    return kOk;
}

int PresetTree::CopySubBankFile(int fromBank, int toBank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindBothAgainIfStale(scope, fromBank, nullptr, toBank, nullptr))
        return kErrBad;
    if (!IsRealBank(fromBank) || !IsBankWritable(toBank))
        return kErrBad;
    FileSessionModified();
    // Copies land after the target's own sub-banks: with 3 there and 2 copied, they take places 3
    // and 4. The loop stops at the first failure.
    const int first = banks_[size_t(toBank)]->GetNbSubBank();
    const int count = banks_[size_t(fromBank)]->GetNbSubBank();
    Io io(CCPFileIO::GetFileIO(&specific_));
    int status = kOk;
    for (int i = 0; i < count && status == kOk; ++i)
    {
        const std::string to = PresetPaths::SubBankFolder(&specific_, getBankPath(toBank), first + i);
        status = Quarantine::ClearPlaceFor(&specific_, to);
        if (status == kOk)
            status = io->CopyDir(PresetPaths::SubBankFolder(&specific_, getBankPath(fromBank), i).c_str(), to.c_str());
    }
    // The in-memory banks are dropped and rebuilt from disk. The target is sorted only when it
    // still exists and every copy succeeded.
    DropBanks();
    BuildTreeFile(true);
    if (IsRealBank(toBank) && status == kOk)
        status = banks_[size_t(toBank)]->Sort(getBankPath(toBank));
    return EndSubBankChange(status);
}

int PresetTree::CopyPresetFile(int fromBank, int fromSubBank, int toBank, int toSubBank)
{
    ChangeScope scope(*this);
    if (!scope.Writable())
        return FolderLock::kErrLock;
    if (!FindBothAgainIfStale(scope, fromBank, &fromSubBank, toBank, &toSubBank))
        return kErrBad;
    CSubBank* from = RealSubBank(fromBank, fromSubBank);
    CSubBank* to = RealSubBank(toBank, toSubBank);
    if (from == nullptr || to == nullptr || !IsBankWritable(toBank))
        return kErrBad;
    FileSessionModified();
    // Copies land after the target's existing presets. Each place is cleared first, and the loop
    // stops at the first failure.
    const int first = to->GetNbPresets();
    const int count = from->GetNbPresets();
    Io io(CCPFileIO::GetFileIO(&specific_));
    int status = kOk;
    for (int i = 0; i < count && status == kOk; ++i)
    {
        const std::string target = PresetPaths::PresetFolder(&specific_, getBankPath(toBank), toSubBank, first + i);
        status = Quarantine::ClearPlaceFor(&specific_, target);
        if (status == kOk)
            status = io->CopyDir(
                PresetPaths::PresetFolder(&specific_, getBankPath(fromBank), fromSubBank, i).c_str(), target.c_str());
    }
    DropBanks();
    BuildTreeFile(true);
    // The target sub-bank is looked up again after the rebuild, because the earlier pointer
    // belonged to the dropped tree.
    CSubBank* rebuilt = RealSubBank(toBank, toSubBank);
    if (rebuilt != nullptr && status == kOk)
        status = rebuilt->Sort(getBankPath(toBank), toSubBank);
    return EndSubBankChange(status);
}
