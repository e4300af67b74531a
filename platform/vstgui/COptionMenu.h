#pragma once
#include <memory>
#include <string>
#include <vector>

#include "CColor.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CMenuItem.h"

namespace juce
{
class PopupMenu;
}

namespace VSTGUI
{
// A control showing its current entry that opens a popup of entries when
// it takes the focus. Entries may be disabled, checked, separators ("-")
// or submenus, and may carry an icon. The value of a menu is the index of
// its current entry. A choice sets the value of the menu holding the
// chosen entry (the menu itself or a submenu) and tells that menu's
// listener, or this menu's when the submenu has none; closing the popup
// without a choice tells nobody. In the host's window the popup is JUCE's,
// shown asynchronously; headless, the menu stays open until a test picks
// an entry with choose() or closes it with dismiss().
class COptionMenu : public CControl
{
public:
    static constexpr long kNoItemsPerColumnLimit = -1;

    COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background = nullptr,
                CBitmap* bgWhenClick = nullptr, long style = 0);
    ~COptionMenu() override;

    // Inserts at `index`; -1 or an index past the end appends. The menu
    // adopts the item.
    CMenuItem* addEntry(CMenuItem* item, long index = -1);
    CMenuItem* addEntry(COptionMenu* submenu, const char* title);
    CMenuItem* addEntry(const char* title, long index = -1, long itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(long index = -1);
    bool removeEntry(long index);
    bool removeAllEntry();
    long getNbEntries() const { return static_cast<long>(entries_.size()); }
    // Null outside 0..count - 1.
    CMenuItem* getEntry(long index) const;
    COptionMenu* getSubMenu(long index) const;

    // The entry the value designates; -1 and null when none does.
    long getCurrentIndex() const;
    CMenuItem* getCurrent() const { return getEntry(getCurrentIndex()); }
    bool setCurrent(long index);
    bool checkEntry(long index, bool checked);
    // Checks `index` and unchecks every other entry.
    bool checkEntryAlone(long index);
    bool isCheckEntry(long index) const;

    void setNbItemsPerColumn(long count) { itemsPerColumn_ = count; }
    long getNbItemsPerColumn() const { return itemsPerColumn_; }
    long getStyle() const { return style_; }
    void setFont(CFontId font) { font_ = font; }
    void setFontColor(const CColor& c) { fontColor_ = c; }
    const CColor& getFontColor() const { return fontColor_; }
    // The index of the last choice and the menu that held it.
    long getLastResult() const { return lastResult_; }
    COptionMenu* getLastItemMenu(long& index) const;

    void draw(CDrawContext* ctx) override;
    long onMouseDown(CPoint& where, const long& buttons) override;
    // Opens the popup.
    void takeFocus() override;
    void looseFocus() override;
    bool isOpen() const { return open_; }

    // The user's choice of entry `index` of `holding` (this menu or one of
    // its submenus), as the popup reports it; false when that entry cannot
    // be chosen. Tests call it in place of a real popup.
    bool choose(COptionMenu* holding, long index);
    // The popup closed without a choice.
    void dismiss();

private:
    // A menu reached through a choice in flight may be gone when the popup
    // answers; each menu's token turns null when it is deleted.
    using Token = std::shared_ptr<COptionMenu*>;
    struct PopupEntry
    {
        std::weak_ptr<COptionMenu*> menu;
        long index;
    };

    bool holds(const COptionMenu* menu) const;
    void FillPopup(juce::PopupMenu& popup, std::vector<PopupEntry>& table) const;
    void PopupAnswered(int result, const std::vector<PopupEntry>& table);

    std::vector<std::unique_ptr<CMenuItem>> entries_;
    CBitmap* bgWhenClick_;
    long style_;
    long itemsPerColumn_ = kNoItemsPerColumnLimit;
    CFontId font_ = kNormalFontSmall;
    CColor fontColor_ = kWhiteCColor;
    long lastResult_ = -1;
    COptionMenu* lastMenu_ = nullptr;
    bool open_ = false;
    bool popupShown_ = false;
    Token token_;
};
} // namespace VSTGUI
