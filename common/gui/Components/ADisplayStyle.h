#pragma once
#include "CColor.h"
#include "CDrawContext.h"

namespace VSTGUI
{
class CBitmap;
}

// The look of the one-line text displays, held by value in the style
// tables: the text is drawn in the small font at the look's size and style.
struct ADisplayStyle
{
    ADisplayStyle() = default;
    ADisplayStyle(VSTGUI::CBitmap* bitmap, int width, int height, int fontSize, VSTGUI::CColor color,
                  VSTGUI::CHoriTxtAlign alignment, int fontStyle);
    virtual ~ADisplayStyle() = default;
    ADisplayStyle(const ADisplayStyle&) = default;
    ADisplayStyle& operator=(const ADisplayStyle&) = default;

    VSTGUI::CBitmap* bitmap = nullptr; // background, may be null
    int width = 0;
    int height = 0;
    int fontSize = 12;
    VSTGUI::CHoriTxtAlign alignment = VSTGUI::kCenterText;
    int fontStyle = 0;
    VSTGUI::CColor color = VSTGUI::kBlackCColor;
    VSTGUI::CFontDesc font; // built from the size and style above

    // Builds the font again after the size or style changed.
    void createFontRef();
};
