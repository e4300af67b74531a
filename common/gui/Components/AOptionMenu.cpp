/*
 * An option menu that keeps, beside each entry, the parameter index it stands for, in a fixed
 * table of kNbrEntrees slots.
 */
#include "AOptionMenu.h"

AOptionMenu::AOptionMenu(const VSTGUI::CRect& size, long tag, VSTGUI::CControlListener* listener,
                         const std::string& name, int kind)
    : COptionMenu(size, listener, tag), name_(name), kind_(kind)
{
    // -1 marks the slots that have no entry, and getParameter returns -1 for them.
    parameters_.fill(-1);
}

bool AOptionMenu::addParamEntry(const char* text, int parameter)
{
    // The next position is the current entry count, so entry i maps to parameters_[i].
    const long position = getNbEntries();
    if (position < 0 || position >= kNbrEntrees)
        return false;
    addEntry(text);
    parameters_[static_cast<size_t>(position)] = parameter;
    return true;
}

int AOptionMenu::getParameter(int position) const
{
    if (position < 0 || position >= kNbrEntrees)
        return -1;
    return parameters_[static_cast<size_t>(position)];
}
