#pragma once
#include "CBitmap.h"
#include "CColor.h"

// The look of a cable jack, shared by every jack of that look and held by
// value in the style tables.
struct ACableConnectorStyle
{
    ACableConnectorStyle() = default;
    ACableConnectorStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, bool transparent_)
        : bitmap(bitmap_), width(width_), height(height_), transparent(transparent_)
    {
        if (bitmap != nullptr)
            bitmap->setTransparentColor(VSTGUI::kGreenKeyCColor);
    }
    ACableConnectorStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, bool transparent_, int ringFrames_)
        : ACableConnectorStyle(bitmap_, width_, height_, transparent_)
    {
        ringFrames = ringFrames_;
    }

    VSTGUI::CBitmap* bitmap = nullptr;  // pure green is transparent
    // A second look the style tables may set: the plug drawn over an input
    // whose default connection is bypassed.
    VSTGUI::CBitmap* bitmap2 = nullptr;
    int width = 0;
    int height = 0;
    bool transparent = false;
    int ringFrames = 0;          // frames of the modulation-amount ring
    bool connectedFrame = false; // an input shows its second frame while connected
};
