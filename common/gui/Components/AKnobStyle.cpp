/*
 * Builds a knob style from its filmstrip, putting the angle pivot at the frame's centre (a
 * 41-pixel-wide frame gives centreX 20) and setting the transparent colour key.
 */
#include "AKnobStyle.h"

#include "CBitmap.h"
#include "ComponentConstants.h"

AKnobStyle::AKnobStyle(VSTGUI::CBitmap* bitmap_, int width_, int height_, int frames_, bool transparent_,
                       VSTGUI::CBitmap* overlay_)
    : bitmap(bitmap_), overlay(overlay_), width(width_), height(height_), frames(frames_),
      transparent(transparent_), centreX(width_ / 2), centreY(height_ / 2)
{
    if (transparent && bitmap != nullptr)
        bitmap->setTransparentColor(composants::kVertTransparent);
    // The overlay gets the key even when transparent is false.
    if (overlay != nullptr)
        overlay->setTransparentColor(composants::kVertTransparent);
}
