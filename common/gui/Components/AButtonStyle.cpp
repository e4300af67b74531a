/*
 * Sets up a button style, filling sizes that were not given from the bitmap.
 */
#include "AButtonStyle.h"

#include "CBitmap.h"
#include "ComponentConstants.h"

AButtonStyle::AButtonStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, VSTGUI::CBitmap* overlay_,
                           VSTGUI::CBitmap* disabled_)
    : bitmap(bitmap_), overlay(overlay_), disabled(disabled_), width(width_), height(height_)
{
    // The fallbacks apply only when a bitmap is given; without one, negative sizes stay negative.
    // A 40x60 bitmap with -1, -1 gives width 40 and height 30.
    if (bitmap != nullptr)
    {
        if (width < 0)
            width = static_cast<int>(bitmap->getWidth());
        if (height < 0)
            height = static_cast<int>(bitmap->getHeight()) / 2;
        bitmap->setTransparentColor(composants::kVertTransparent);
    }
    if (overlay != nullptr)
        overlay->setTransparentColor(composants::kVertTransparent);
}
