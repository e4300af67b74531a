#include "ToolbarTextEdit.h"

void ToolbarTextEdit::takeFocus()
{
    // Set first: the toolkit's handling may already deliver keys.
    hasFocus_ = true;
    VSTGUI::CTextEdit::takeFocus();
}

void ToolbarTextEdit::looseFocus()
{
    VSTGUI::CTextEdit::looseFocus();
    hasFocus_ = false;
}
