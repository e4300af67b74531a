/*
 * Builds the preset browser and save-as menus from the library's bank, sub-bank and preset lists,
 * keeps the menus for the current bank and sub-bank on the strip, and turns a picked entry back
 * into a library call. buildMenuBanks fills parallel per-bank vectors of menus and counts.
 * updateMenuButtons, updateMenuSpecialOptions and the decoders index those vectors by the same
 * bank and sub-bank numbers, so all of them read one build. updateMenuSpecialOptions appends
 * create and delete entries after the listed items, and the decoders find them at the same
 * offsets. Every pick that calls the library also sets rebuildAll_ instead of editing menus in
 * place.
 */
#include "ZelkBar.h"

#include "COptionMenu.h"
#include "PlacesBarre.h"
#include "ZelkInterface.h"

using namespace VSTGUI;

// The preset menus: built from the library's lists at idle, read back when
// the player picks an entry.

namespace
{
// For prefix P and name Pad this gives P"Pad"; CaptionNames builds the same string again to
// compare.
std::string Quoted(const char* prefix, const std::string& name)
{
    return std::string(prefix) + "\"" + name + "\"";
}
} // namespace

// Each menu goes into menus_, which holds the reference new gave it until the menu is forgotten;
// one icon serves as both of the menu's bitmaps.
COptionMenu* ZelkBar::NewMenu(const CRect& r, long tag, CBitmap* icon, const char* tooltip)
{
    auto* m = new COptionMenu(r, this, tag, icon, icon, kNoTextMenuStyle);
    SetTooltip(*m, tooltip);
    menus_.push_back(m);
    return m;
}

// Menus still on the strip survive this through the extra reference updateMenuButtons took.
void ZelkBar::FreeMenus()
{
    for (COptionMenu* m : menus_)
        m->forget();
    menus_.clear();
}

void ZelkBar::buildMenuBanks()
{
    // The menus shown keep a reference of the toolbar until they are
    // replaced below; the rest of the old build goes now, at idle.
    std::vector<COptionMenu*> old;
    old.swap(menus_);
    // Read before the lists: a change made while they are read moves the
    // count past this one, and the next idle builds again.
    builtChanges_ = facade_->getTreeChanges();

    browse_ = NewMenu(Place(placesBarre::kBrowse), kTagPresetMenu, menuIcon_, kBankDisplayTooltip);
    bankCount_ = facade_->getBankCount();
    const long n = bankCount_;
    bankMenus_.assign(static_cast<size_t>(n), nullptr);
    subBankMenus_.assign(static_cast<size_t>(n), {});
    subBankCounts_.assign(static_cast<size_t>(n), 0);
    presetCounts_.assign(static_cast<size_t>(n), {});
    saveAs_ = NewMenu(Place(placesBarre::kSaveAs), kTagSaveAsMenu, saveAsIcon_, kSaveBankTooltip);
    bankSaveMenus_.clear();
    subBankSaveMenus_.clear();
    saveBanks_.clear();
    // n means no writable bank seen yet; DecodeMenus reads firstWritable_ < n as the browse menu
    // having its one extra separator.
    firstWritable_ = n;
    saveSlots_ = 0;

    for (long i = 0; i < n; ++i)
    {
        COptionMenu* bankMenu = BuildBankMenu(i);
        if (facade_->isBankWritable(i))
        {
            if (firstWritable_ == n)
            {
                firstWritable_ = i;
                // With n = 5 and bank 2 the first writable one, saveSlots_ is 2.
                saveSlots_ = n - i - 1;
                browse_->addEntry(kSeparator);
            }
            BuildBankSaveMenu(i);
        }
        browse_->addEntry(bankMenu, facade_->getBankName(i).c_str());
    }
    saveAs_->addEntry(kSeparator);
    saveAs_->addEntry(kNewBank);

    // Shown old menus are taken off the strip here, dropping the toolbar's reference; the loop
    // below then drops the build's.
    updateMenuButtons();
    updateMenuSpecialOptions();
    for (COptionMenu* m : old)
        m->forget();
}

// Bank i's menu of sub-banks, each a menu of its presets.
COptionMenu* ZelkBar::BuildBankMenu(long i)
{
    const size_t bi = static_cast<size_t>(i);
    COptionMenu* bankMenu = NewMenu(Place(placesBarre::kBankMenu), kTagPresetMenu, menuIcon_, kSubbankDisplayTooltip);
    bankMenus_[bi] = bankMenu;
    // Counts are kept per build, and the decoders place the tail entries by them, not by a fresh
    // read of the library.
    const long m = facade_->getSubBankCount(i);
    subBankCounts_[bi] = m;
    for (long j = 0; j < m; ++j)
    {
        COptionMenu* sub = NewMenu(Place(placesBarre::kSubBankMenu), kTagPresetMenu, menuIcon_, kPresetDisplayTooltip);
        const long c = facade_->getPresetCount(i, j);
        presetCounts_[bi].push_back(c);
        subBankMenus_[bi].push_back(sub);
        for (long k = 0; k < c; ++k)
            sub->addEntry(facade_->getPresetName(i, j, k).c_str(), k);
        bankMenu->addEntry(sub, facade_->getSubBankName(i, j).c_str());
    }
    return bankMenu;
}

// Writable bank i's entry in the save-as menu: its sub-banks, each ending
// with a new preset, then a new sub-bank.
void ZelkBar::BuildBankSaveMenu(long i)
{
    // Reads the counts BuildBankMenu stored, so it must follow it for the same bank. A sub-bank
    // with 2 presets gets 0 and 1, separator 2 and new preset 3, the c + 1 DecodeSaveMenus
    // expects.
    const size_t bi = static_cast<size_t>(i);
    COptionMenu* bankSave = NewMenu(Place(placesBarre::kBankMenu), kTagSaveAsMenu, menuIcon_, nullptr);
    subBankSaveMenus_.emplace_back();
    for (long j = 0; j < subBankCounts_[bi]; ++j)
    {
        COptionMenu* subSave = NewMenu(Place(placesBarre::kSubBankMenu), kTagSaveAsMenu, menuIcon_, kSaveBankTooltip);
        const long c = presetCounts_[bi][static_cast<size_t>(j)];
        for (long k = 0; k < c; ++k)
            subSave->addEntry(facade_->getPresetName(i, j, k).c_str(), k);
        subSave->addEntry(kSeparator);
        subSave->addEntry(kNewPreset);
        bankSave->addEntry(subSave, facade_->getSubBankName(i, j).c_str());
        subBankSaveMenus_.back().push_back(subSave);
    }
    bankSave->addEntry(kSeparator);
    bankSave->addEntry(kNewSubBank);
    saveAs_->addEntry(bankSave, facade_->getBankName(i).c_str());
    bankSaveMenus_.push_back(bankSave);
    // Maps save-menu position w to its bank, since read-only banks get no save menu.
    saveBanks_.push_back(i);
}

void ZelkBar::updateMenuButtons()
{
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    // Order follows kShownSaveAs, kShownBrowse, kShownBank, kShownSubBank.
    std::array<COptionMenu*, 4> wanted{saveAs_, browse_, nullptr, nullptr};
    // A negative or out-of-range current bank leaves the bank and sub-bank places empty.
    if (bank >= 0 && bank < bankCount_)
    {
        const size_t b = static_cast<size_t>(bank);
        wanted[kShownBank] = bankMenus_[b];
        if (subBank >= 0 && subBank < static_cast<long>(subBankMenus_[b].size()))
            wanted[kShownSubBank] = subBankMenus_[b][static_cast<size_t>(subBank)];
    }
    for (size_t place = 0; place < shown_.size(); ++place)
    {
        if (shown_[place] == wanted[place])
            continue;
        // Passing true also forgets the menu, releasing the reference remember took when it was
        // added.
        if (shown_[place] != nullptr)
            removeView(shown_[place], true);
        shown_[place] = wanted[place];
        if (wanted[place] != nullptr)
        {
            // The toolbar's reference, besides the build's own.
            wanted[place]->remember();
            addView(wanted[place]);
        }
    }
}

void ZelkBar::TrimAndPlace(COptionMenu* menu, long count, const char* create, const char* caption, bool current)
{
    // Cuts to the listed items, then adds the tail: with 3 items, separator 3 and create 4, plus
    // separator 5 and the delete caption 6 when current.
    while (menu->getNbEntries() > count)
        menu->removeEntry(count);
    menu->addEntry(kSeparator, count);
    menu->addEntry(create, count + 1);
    if (current)
    {
        menu->addEntry(kSeparator, count + 2);
        menu->addEntry(caption, count + 3);
    }
}

void ZelkBar::updateMenuSpecialOptions()
{
    const long n = bankCount_;
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    // With a writable bank, the n bank entries and the one separator fill 0 to n, so the new-bank
    // entry lands at n + 2 and the delete caption at n + 4, as DecodeMenus expects.
    while (browse_->getNbEntries() > n + 1)
        browse_->removeEntry(n);
    browse_->addEntry(kSeparator, n + 1);
    browse_->addEntry(kNewBank, n + 2);
    // The delete-bank entry appears only when the current bank is writable.
    if (bank >= 0 && bank < n && facade_->isBankWritable(bank))
    {
        bankCaption_ = Quoted(kDeleteBank, facade_->getBankName(bank));
        browse_->addEntry(kSeparator, n + 3);
        browse_->addEntry(bankCaption_.c_str(), n + 4);
    }
    for (long i = 0; i < n; ++i)
    {
        if (!facade_->isBankWritable(i))
            continue;
        const size_t bi = static_cast<size_t>(i);
        const long m = subBankCounts_[bi];
        // Only the current bank's menu gets a delete caption; others are passed current false.
        if (i == bank)
            subBankCaption_ = Quoted(kDeleteSubBank, facade_->getSubBankName(bank, subBank));
        TrimAndPlace(bankMenus_[bi], m, kNewSubBank, subBankCaption_.c_str(), i == bank);
        for (long j = 0; j < m; ++j)
        {
            const bool current = i == bank && j == subBank;
            // The caption names the current preset, for the current sub-bank only.
            if (current)
                presetCaption_ = Quoted(kDeletePreset, facade_->getPresetName(i, j, facade_->getCurrentPreset()));
            TrimAndPlace(subBankMenus_[bi][static_cast<size_t>(j)], presetCounts_[bi][static_cast<size_t>(j)],
                         kNewPreset, presetCaption_.c_str(), current);
        }
    }
}

bool ZelkBar::StaleBuild()
{
    // An unchanged count means the lists this build read are still the library's.
    if (facade_->getTreeChanges() == builtChanges_)
        return false;
    rebuildAll_ = true;
    return true;
}

bool ZelkBar::CaptionNames(COptionMenu* menu, long position, const char* prefix, const std::string& name)
{
    // A position past the end gives no entry, so the check fails.
    const CMenuItem* entry = menu->getEntry(position);
    return entry != nullptr && entry->getTitle() == Quoted(prefix, name);
}

void ZelkBar::DecodeMenus(CControl* control)
{
    const long tag = control->getTag();
    // From a stale build the pick does nothing but ask for the rebuild.
    if ((tag != kTagSaveAsMenu && tag != kTagPresetMenu) || StaleBuild())
        return;
    // The value is the index of the picked entry.
    const long v = static_cast<long>(control->getValue());
    if (tag == kTagSaveAsMenu)
    {
        DecodeSaveMenus(control, v);
        return;
    }
    const long n = bankCount_;
    const long bank = facade_->getCurrentBank();
    const long subBank = facade_->getCurrentSubBank();
    if (control == browse_)
    {
        // Without a writable bank there is no extra separator, so the new-bank entry sits one
        // place earlier.
        const long newBank = firstWritable_ < n ? n + 2 : n + 1;
        if (v == newBank)
            facade_->createBank();
        else if (v == n + 4 && CaptionNames(browse_, v, kDeleteBank, facade_->getBankName(bank)))
            facade_->deleteBank(bank);
        else if (v != n + 4)
            return;
        rebuildAll_ = true;
        return;
    }
    for (long i = 0; i < n; ++i)
    {
        const size_t bi = static_cast<size_t>(i);
        const long m = subBankCounts_[bi];
        if (control == bankMenus_[bi])
        {
            // m + 1 and m + 3 are the create and delete entries TrimAndPlace put after m
            // sub-banks.
            if (v == m + 1)
                facade_->createSubBank(i);
            else if (v == m + 3 && i == bank &&
                     CaptionNames(bankMenus_[bi], v, kDeleteSubBank, facade_->getSubBankName(i, subBank)))
                facade_->deleteSubBank(i, subBank);
            else if (v != m + 3)
                return;
            rebuildAll_ = true;
            return;
        }
        for (long j = 0; j < m; ++j)
        {
            COptionMenu* menu = subBankMenus_[bi][static_cast<size_t>(j)];
            if (control != menu)
                continue;
            const long c = presetCounts_[bi][static_cast<size_t>(j)];
            const long preset = facade_->getCurrentPreset();
            // A preset pick also rebuilds, so the delete caption moves to the new current preset.
            if (v >= 0 && v < c)
                facade_->setCurrentPreset(i, j, v);
            else if (v == c + 1)
                facade_->createPreset(i, j);
            else if (v == c + 3 && i == bank && j == subBank &&
                     CaptionNames(menu, v, kDeletePreset, facade_->getPresetName(i, j, preset)))
                facade_->deletePreset(i, j, preset);
            else if (v != c + 3)
                return;
            rebuildAll_ = true;
            return;
        }
    }
}

void ZelkBar::DecodeSaveMenus(CControl* control, long v)
{
    // Only saveSlots_ + 1 acts: with no writable bank the menu is separator 0 and new bank 1, so
    // picking 1 saves to bank index bankCount_, one past the last.
    if (control == saveAs_)
    {
        if (v == saveSlots_ + 1)
        {
            facade_->saveAs(bankCount_, 0, 0);
            rebuildAll_ = true;
        }
        return;
    }
    for (size_t w = 0; w < bankSaveMenus_.size(); ++w)
    {
        const long b = saveBanks_[w];
        const size_t bi = static_cast<size_t>(b);
        const long m = subBankCounts_[bi];
        if (control == bankSaveMenus_[w])
        {
            // A bank save menu holds m sub-bank menus, a separator at m and the new sub-bank entry
            // at m + 1.
            if (v == m + 1)
            {
                facade_->saveAs(b, m, 0);
                rebuildAll_ = true;
            }
            return;
        }
        for (long j = 0; j < m; ++j)
        {
            if (control != subBankSaveMenus_[w][static_cast<size_t>(j)])
                continue;
            const long c = presetCounts_[bi][static_cast<size_t>(j)];
            // An existing index overwrites that preset; c + 1 saves to index c, after the last.
            if (v >= 0 && v < c)
                facade_->saveAs(b, j, v);
            else if (v == c + 1)
                facade_->saveAs(b, j, c);
            else
                return;
            rebuildAll_ = true;
            return;
        }
    }
}
