/*
 * Plain look settings for the text selector, all set by the constructor. The bitmap pointer is
 * stored without a null check and is never deleted here.
 */
#pragma once
#include "CColor.h"

namespace VSTGUI
{
class CBitmap;
}

// The look of the text selector.
struct ASelectStyle
{
    ASelectStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, int fontSize_, const VSTGUI::CColor& color_)
        : bitmap(bitmap_), width(width_), height(height_), fontSize(fontSize_), color(color_)
    {
    }

    VSTGUI::CBitmap* bitmap; // background
    int width;
    int height;
    int fontSize;
    VSTGUI::CColor color; // text
};
