#pragma once
#include "CTextEdit.h"

// The toolbar's name field: it knows whether it holds the keyboard focus,
// so that the toolbar leaves typing alone while the user edits a name.
class ToolbarTextEdit : public VSTGUI::CTextEdit
{
public:
    using VSTGUI::CTextEdit::CTextEdit;

    void takeFocus() override;
    void looseFocus() override;
    bool hasFocus() const { return hasFocus_; }

private:
    bool hasFocus_ = false;
};
