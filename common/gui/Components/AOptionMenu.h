#pragma once
#include <array>
#include <string>

#include "COptionMenu.h"

// An option menu whose entries each stand for a parameter index (the
// cable connection menus).
class AOptionMenu : public VSTGUI::COptionMenu
{
public:
    static constexpr int kNbrEntrees = 256;

    AOptionMenu(const VSTGUI::CRect& size, long tag, VSTGUI::CControlListener* listener, const std::string& name,
                int kind);

    // Appends an entry for `parameter`; false, adding nothing, when the
    // menu already holds kNbrEntrees entries.
    bool addParamEntry(const char* text, int parameter);
    // The parameter of a position; -1 for none or outside 0..255.
    int getParameter(int position) const;

private:
    std::array<int, kNbrEntrees> parameters_;
    std::string name_;
    int kind_;
};
