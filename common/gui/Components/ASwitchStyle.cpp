/*
 * Stores a switch look and keys both bitmaps with composants::kVertTransparent. It also detects
 * whether the filmstrip holds an extra frame beyond its positions.
 */
#include "ASwitchStyle.h"

#include "CBitmap.h"
#include "ComponentConstants.h"

ASwitchStyle::ASwitchStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, int positions_, bool transparent_,
                           VSTGUI::CBitmap* overlay_)
    : bitmap(bitmap_), overlay(overlay_), width(width_), height(height_), positions(positions_),
      transparent(transparent_)
{
    if (bitmap != nullptr)
    {
        bitmap->setTransparentColor(composants::kVertTransparent);
        // For example, 3 positions of 20 pixels in an 80-pixel-tall bitmap give true, and frame 3
        // becomes the disabled frame.
        hasDisabledFrame = bitmap->getHeight() > static_cast<VSTGUI::CCoord>(positions) * height;
    }
    if (overlay != nullptr)
        overlay->setTransparentColor(composants::kVertTransparent);
}
