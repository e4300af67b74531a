/*
 * A fixed kLargeur by kHauteur popup that paints the shared popup background and its text as one
 * line.
 */
#include "ANamePopup.h"

#include "PopupLook.h"

ANamePopup::ANamePopup(const std::string& text) : text_(text)
{
    setBounds(0, 0, kLargeur, kHauteur);
}

void ANamePopup::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    popups::dessineFond(ctx, x, y, width_, height_);
    popups::dessineLigne(ctx, text_, x, width_, y + 3, y + 17);
}
