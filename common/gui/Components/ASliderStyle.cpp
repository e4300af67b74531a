/*
 * Builds a slider look, rejecting a step count of 1 or a negative one, and sets
 * composants::kVertTransparent as the transparent colour of the handle and overlay bitmaps.
 */
#include "ASliderStyle.h"

#include <stdexcept>

#include "CBitmap.h"
#include "ComponentConstants.h"

ASliderStyle::ASliderStyle(VSTGUI::CBitmap* background_, VSTGUI::CBitmap* handle_, int width_, int height_,
                           int handleRight_, int handleBottom_, int handleLeft_, int handleTop_, int travel_,
                           int steps_, VSTGUI::CBitmap* overlay_)
    : background(background_), handle(handle_), overlay(overlay_), steps(steps_), width(width_), height(height_),
      handleRight(handleRight_), handleBottom(handleBottom_), handleLeft(handleLeft_), handleTop(handleTop_),
      travel(travel_)
{
    // Positions are spread over steps - 1 intervals.
    if (steps == 1 || steps < 0)
        throw std::invalid_argument("a stepped slider needs at least two steps");
    // This changes the bitmap objects themselves, so every user of them sees the key. The
    // background is not keyed.
    if (handle != nullptr)
        handle->setTransparentColor(composants::kVertTransparent);
    if (overlay != nullptr)
        overlay->setTransparentColor(composants::kVertTransparent);
}
