/*
 * Fills a display look and builds its small font at once, so a look made here draws at its own
 * size and style; the default constructor builds no font.
 */
#include "ADisplayStyle.h"

ADisplayStyle::ADisplayStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, int fontSize_, VSTGUI::CColor color_,
                             VSTGUI::CHoriTxtAlign alignment_, int fontStyle_)
    : bitmap(bitmap_), width(width_), height(height_), fontSize(fontSize_), alignment(alignment_),
      fontStyle(fontStyle_), color(color_)
{
    createFontRef();
}

void ADisplayStyle::createFontRef()
{
    font = VSTGUI::CFontDesc{VSTGUI::kNormalFontSmall, fontSize, fontStyle};
}
