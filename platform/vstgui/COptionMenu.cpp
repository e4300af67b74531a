/*
 * Keeps an owned list of menu items and shows the one the value designates. Taking the focus
 * builds a JUCE popup from the whole tree of submenus. A shared table maps each popup item ID back
 * to a weak token for the menu that holds the item and to its index. The popup's asynchronous
 * answer goes through PopupAnswered to choose or dismiss. choose sets the holding menu's value and
 * notifies a listener. The tokens let answers that arrive after a menu has been deleted do
 * nothing.
 */
#include "COptionMenu.h"

#include <algorithm>
#include <cmath>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CBitmap.h"
#include "CControlListener.h"
#include "CControlStyle.h"
#include "CFrame.h"

namespace VSTGUI
{
namespace
{
// Space left of the current entry's text.
constexpr CCoord kTextMargin = 2;
} // namespace

// token_ points at this menu, and weak copies of it go into popup tables and callbacks. The value
// -1 means no entry is current.
COptionMenu::COptionMenu(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         CBitmap* bgWhenClick, long style)
    : CControl(size, listener, tag, background), bgWhenClick_(bgWhenClick), style_(style),
      token_(std::make_shared<COptionMenu*>(this))
{
    // bgWhenClick_ is reference counted: it is held here and released in the destructor.
    if (bgWhenClick_ != nullptr)
        bgWhenClick_->remember();
    setValue(-1.0f);
}

COptionMenu::~COptionMenu()
{
    *token_ = nullptr;
    if (popupShown_)
        juce::PopupMenu::dismissAllActiveMenus();
    if (bgWhenClick_ != nullptr)
        bgWhenClick_->forget();
}

CMenuItem* COptionMenu::addEntry(CMenuItem* item, long index)
{
    if (item == nullptr)
        return nullptr;
    // Any negative index, or one past the count, appends. An index equal to the count also
    // appends.
    const long place = (index < 0 || index > getNbEntries()) ? getNbEntries() : index;
    entries_.insert(entries_.begin() + place, std::unique_ptr<CMenuItem>(item));
    setDirty(true);
    return item;
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const char* title)
{
    return addEntry(new CMenuItem(title != nullptr ? title : "", CMenuItem::kNoFlags, submenu));
}

CMenuItem* COptionMenu::addEntry(const char* title, long index, long itemFlags)
{
    return addEntry(new CMenuItem(title != nullptr ? title : "", itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(long index)
{
    // A "-" title is the separator form named in the header.
    return addEntry("-", index);
}

bool COptionMenu::removeEntry(long index)
{
    if (getEntry(index) == nullptr)
        return false;
    entries_.erase(entries_.begin() + index);
    setDirty(true);
    return true;
}

bool COptionMenu::removeAllEntry()
{
    entries_.clear();
    setDirty(true);
    return true;
}

CMenuItem* COptionMenu::getEntry(long index) const
{
    if (index < 0 || index >= getNbEntries())
        return nullptr;
    return entries_[static_cast<size_t>(index)].get();
}

COptionMenu* COptionMenu::getSubMenu(long index) const
{
    const CMenuItem* item = getEntry(index);
    return item != nullptr ? item->getSubmenu() : nullptr;
}

long COptionMenu::getCurrentIndex() const
{
    // The value may be set from another thread (a MIDI channel from the
    // host): the index is read from it, never stored beside it.
    const float v = getValue();
    // The negated test returns -1 for negative values and for NaN.
    if (!(v >= 0.0f))
        return -1;
    // Truncation: a value of 2.7 designates entry 2. A value at or past the count gives -1.
    const long index = static_cast<long>(v);
    return index < getNbEntries() ? index : -1;
}

bool COptionMenu::setCurrent(long index)
{
    // -1 is accepted and clears the current entry. Any other index must name an existing entry.
    if (index != -1 && getEntry(index) == nullptr)
        return false;
    setValue(static_cast<float>(index));
    setDirty(true);
    return true;
}

bool COptionMenu::checkEntry(long index, bool checked)
{
    CMenuItem* item = getEntry(index);
    if (item == nullptr || item->isSeparator())
        return false;
    item->setChecked(checked);
    return true;
}

bool COptionMenu::checkEntryAlone(long index)
{
    if (getEntry(index) == nullptr)
        return false;
    for (long i = 0; i < getNbEntries(); ++i)
        entries_[static_cast<size_t>(i)]->setChecked(i == index);
    return true;
}

bool COptionMenu::isCheckEntry(long index) const
{
    const CMenuItem* item = getEntry(index);
    return item != nullptr && item->isChecked();
}

COptionMenu* COptionMenu::getLastItemMenu(long& index) const
{
    index = lastResult_;
    return lastMenu_;
}

void COptionMenu::draw(CDrawContext* ctx)
{
    CBitmap* image = (open_ && bgWhenClick_ != nullptr) ? bgWhenClick_ : getBackground();
    if (image != nullptr)
        image->drawTransparent(ctx, getViewSize());
    const CMenuItem* current = getCurrent();
    if ((style_ & kNoTextStyle) || current == nullptr)
        return;
    CRect zone = getViewSize();
    zone.left += kTextMargin;
    ctx->setFont(font_);
    ctx->setFontColor(fontColor_);
    ctx->drawString(current->getTitle(), zone, kLeftText);
}

long COptionMenu::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseNotHandled;
    takeFocus();
    return kMouseHandledNoFollow;
}

// A depth-first search: true if `menu` is this menu or sits anywhere below it in the submenu tree.
bool COptionMenu::holds(const COptionMenu* menu) const
{
    if (menu == this)
        return true;
    for (const auto& item : entries_)
        if (item->getSubmenu() != nullptr && item->getSubmenu()->holds(menu))
            return true;
    return false;
}

void COptionMenu::FillPopup(juce::PopupMenu& popup, std::vector<PopupEntry>& table) const
{
    const long current = getCurrentIndex();
    // Plain check style marks the current entry; the multiple form shows
    // each entry's own mark.
    const bool marksCurrent = (style_ & kMultipleCheckStyle) == kCheckStyle;
    for (long i = 0; i < getNbEntries(); ++i)
    {
        // With 3 items per column, breaks come before entries 3, 6 and so on. The default of -1
        // never breaks.
        if (itemsPerColumn_ > 0 && i > 0 && i % itemsPerColumn_ == 0)
            popup.addColumnBreak();
        const CMenuItem& item = *entries_[static_cast<size_t>(i)];
        if (item.isSeparator())
        {
            popup.addSeparator();
            continue;
        }
        if (item.isTitle())
        {
            popup.addSectionHeader(item.getTitle());
            continue;
        }
        if (item.getSubmenu() != nullptr)
        {
            juce::PopupMenu sub;
            // Submenus fill the same table, so item IDs stay unique across the whole tree. The
            // submenu entry itself gets no ID.
            item.getSubmenu()->FillPopup(sub, table);
            popup.addSubMenu(item.getTitle(), sub, item.isEnabled());
            continue;
        }
        juce::PopupMenu::Item entry(item.getTitle());
        // The weak token is this menu's. For a submenu's entries it is that submenu's, which is
        // how choose learns the holding menu.
        table.push_back({std::weak_ptr<COptionMenu*>(token_), i});
        // The ID is the table size after the push, so the first item is 1 and PopupAnswered reads
        // table[result - 1].
        entry.itemID = static_cast<int>(table.size()); // 0 is JUCE's "no choice"
        entry.isEnabled = item.isEnabled();
        entry.isTicked = item.isChecked() || (marksCurrent && i == current);
        if (item.getIcon() != nullptr && item.getIcon()->getImage().isValid())
        {
            auto icon = std::make_unique<juce::DrawableImage>();
            icon->setImage(item.getIcon()->getImage());
            entry.image = std::move(icon);
        }
        popup.addItem(std::move(entry));
    }
}

void COptionMenu::takeFocus()
{
    // The menu counts as open even when no popup can be shown, so draw uses bgWhenClick_ in both
    // cases.
    open_ = true;
    setDirty(true);
    CFrame* frame = getFrame();
    juce::Component* window = frame != nullptr ? frame->getComposant() : nullptr;
    if (window == nullptr)
        return; // headless: a test answers through choose() or dismiss()
    juce::PopupMenu popup;
    // The table is shared into the callback so that it outlives this call until the asynchronous
    // answer arrives.
    auto table = std::make_shared<std::vector<PopupEntry>>();
    FillPopup(popup, *table);
    const CRect& r = getViewSize();
    const juce::Rectangle<int> zone(static_cast<int>(r.left), static_cast<int>(r.top),
                                    std::max(1, static_cast<int>(r.width())), std::max(1, static_cast<int>(r.height())));
    popupShown_ = true;
    std::weak_ptr<COptionMenu*> self = token_;
    popup.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea(window->localAreaToGlobal(zone)),
                        [self, table](int result) {
                            // The callback does nothing if the menu's token has expired or was
                            // nulled by the destructor.
                            if (auto menu = self.lock(); menu && *menu != nullptr)
                                (*menu)->PopupAnswered(result, *table);
                        });
}

void COptionMenu::looseFocus()
{
    open_ = false;
    setDirty(true);
}

void COptionMenu::PopupAnswered(int result, const std::vector<PopupEntry>& table)
{
    popupShown_ = false;
    // A result of 0 means closed without a choice. Any ID outside the table is treated the same
    // way.
    if (result <= 0 || static_cast<size_t>(result) > table.size())
    {
        dismiss();
        return;
    }
    const PopupEntry& e = table[static_cast<size_t>(result - 1)];
    // The submenu that held the entry may have been deleted since the popup was built. In that
    // case the answer becomes a dismissal.
    auto holding = e.menu.lock();
    if (holding && *holding != nullptr)
        choose(*holding, e.index);
    else
        dismiss();
}

bool COptionMenu::choose(COptionMenu* holding, long index)
{
    // Only menus in this menu's own tree can be chosen from. Disabled entries, separators and
    // titles are refused by isChoosable, and nothing changes.
    if (holding == nullptr || !holds(holding))
        return false;
    const CMenuItem* item = holding->getEntry(index);
    if (item == nullptr || !item->isChoosable())
        return false;
    if (popupShown_)
    {
        popupShown_ = false;
        juce::PopupMenu::dismissAllActiveMenus();
    }
    // The listener may take the menus out of the tree, or drop them.
    remember();
    holding->remember();
    looseFocus();
    lastResult_ = index;
    lastMenu_ = holding;
    // Both the root and the holding submenu record the choice, so getLastItemMenu gives the same
    // answer on either.
    holding->lastResult_ = index;
    holding->lastMenu_ = holding;
    holding->setValue(static_cast<float>(index));
    holding->setDirty(true);
    // A submenu without its own listener reports through this menu's listener, but valueChanged
    // still receives the submenu.
    CControlListener* listener = holding->getListener() != nullptr ? holding->getListener() : getListener();
    if (listener != nullptr)
        listener->valueChanged(holding);
    holding->forget();
    forget();
    return true;
}

void COptionMenu::dismiss()
{
    // Closing without a choice only drops the focus state. No listener is told.
    if (popupShown_)
    {
        popupShown_ = false;
        juce::PopupMenu::dismissAllActiveMenus();
    }
    looseFocus();
}
} // namespace VSTGUI
