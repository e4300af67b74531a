#pragma once
#include <string>

namespace VSTGUI
{
class CBitmap;
class COptionMenu;

// One entry of an option menu: its title, its flags, an optional icon and
// an optional submenu. The item holds a reference to both.
class CMenuItem
{
public:
    enum Flags : long
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3
    };

    // The title "-" makes a separator.
    explicit CMenuItem(const std::string& title, long flags = kNoFlags, COptionMenu* submenu = nullptr,
                       CBitmap* icon = nullptr);
    ~CMenuItem();
    CMenuItem(const CMenuItem&) = delete;
    CMenuItem& operator=(const CMenuItem&) = delete;

    const std::string& getTitle() const { return title_; }
    void setTitle(const std::string& title) { title_ = title; }
    long getFlags() const { return flags_; }
    void setEnabled(bool enabled) { setFlag(kDisabled, !enabled); }
    bool isEnabled() const { return !(flags_ & kDisabled); }
    void setChecked(bool checked) { setFlag(kChecked, checked); }
    bool isChecked() const { return (flags_ & kChecked) != 0; }
    bool isSeparator() const { return (flags_ & kSeparator) != 0; }
    bool isTitle() const { return (flags_ & kTitle) != 0; }
    // An entry the user can choose: not a separator, title, submenu or disabled.
    bool isChoosable() const;

    COptionMenu* getSubmenu() const { return submenu_; }
    void setSubmenu(COptionMenu* submenu);
    CBitmap* getIcon() const { return icon_; }
    void setIcon(CBitmap* icon);

private:
    void setFlag(long flag, bool on) { flags_ = on ? (flags_ | flag) : (flags_ & ~flag); }

    std::string title_;
    long flags_;
    COptionMenu* submenu_ = nullptr;
    CBitmap* icon_ = nullptr;
};
} // namespace VSTGUI
