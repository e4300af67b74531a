/*
 * Menu entry holding counted references to its submenu and icon, taken in the setters and released
 * in the destructor.
 */
#include "CMenuItem.h"

#include "CBitmap.h"
#include "COptionMenu.h"

namespace VSTGUI
{
namespace
{
const char* const kSeparatorTitle = "-";
}

// A title of exactly "-" gets kSeparator added to whatever flags were passed.
CMenuItem::CMenuItem(const std::string& title, long flags, COptionMenu* submenu, CBitmap* icon)
    : title_(title), flags_(title == kSeparatorTitle ? (flags | kSeparator) : flags)
{
    setSubmenu(submenu);
    setIcon(icon);
}

CMenuItem::~CMenuItem()
{
    setSubmenu(nullptr);
    setIcon(nullptr);
}

bool CMenuItem::isChoosable() const
{
    return submenu_ == nullptr && !(flags_ & (kDisabled | kTitle | kSeparator));
}

void CMenuItem::setSubmenu(COptionMenu* submenu)
{
    // The new reference is taken before the old is dropped, so setting the same object again
    // cannot release its last reference.
    if (submenu != nullptr)
        submenu->remember();
    if (submenu_ != nullptr)
        submenu_->forget();
    submenu_ = submenu;
}

void CMenuItem::setIcon(CBitmap* icon)
{
    if (icon != nullptr)
        icon->remember();
    if (icon_ != nullptr)
        icon_->forget();
    icon_ = icon;
}
} // namespace VSTGUI
