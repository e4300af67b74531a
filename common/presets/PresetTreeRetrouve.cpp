// A change asked with the indices of a tree that another process has
// changed since: the item is found again by its names.
#include "PresetTree.h"
#include "PresetTreeChangeScope.h"

PresetTree::ItemNames PresetTree::NamesOf(int bank, const int* subBank, const int* preset) const
{
    // Names are read at the current indices before a reread. known is false when a requested
    // sub-bank or preset name could not be read.
    ItemNames names;
    if (!IsRealBank(bank))
        return names;
    names.bank = lectureNomFichier(bank);
    if (subBank != nullptr)
        names.subBank = lectureNomBanque(bank, *subBank);
    if (subBank != nullptr && preset != nullptr)
        names.preset = lectureNomInstrument(bank, *subBank, *preset);
    names.known = names.subBank != kErrorName && names.preset != kErrorName;
    return names;
}

bool PresetTree::FindByNames(const ItemNames& names, int& bank, int* subBank, int* preset) const
{
    // Indices are filled level by level, stopping at the first null pointer. The result is false
    // as soon as a name is absent from the reread tree.
    if (!names.known)
        return false;
    bank = SearchBankName(names.bank.c_str());
    if (bank < 0)
        return false;
    if (subBank == nullptr)
        return true;
    *subBank = banks_[size_t(bank)]->SearchSubBankName(names.subBank.c_str());
    if (*subBank < 0)
        return false;
    if (preset == nullptr)
        return true;
    *preset = banks_[size_t(bank)]->GetSubBankAt(*subBank)->SearchPresetName(names.preset.c_str());
    return *preset >= 0;
}

bool PresetTree::FindAgainIfStale(const ChangeScope& scope, int& bank, int* subBank, int* preset)
{
    // Indices are trusted as given unless another process changed the folders.
    if (!scope.Stale())
        return true;
    const ItemNames names = NamesOf(bank, subBank, preset);
    RecoverFromDisk();
    return FindByNames(names, bank, subBank, preset);
}

bool PresetTree::FindBothAgainIfStale(const ChangeScope& scope, int& fromBank, int* fromSubBank, int& toBank,
                                      int* toSubBank)
{
    if (!scope.Stale())
        return true;
    // Both items are named before the single shared reread, since afterwards the old indices mean
    // nothing.
    const ItemNames from = NamesOf(fromBank, fromSubBank, nullptr);
    const ItemNames to = NamesOf(toBank, toSubBank, nullptr);
    RecoverFromDisk();
    return FindByNames(from, fromBank, fromSubBank, nullptr) && FindByNames(to, toBank, toSubBank, nullptr);
}
