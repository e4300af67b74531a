#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of a family of sliders: a handle image moving over a travel,
// continuous or in a fixed number of steps. Shared by many sliders and
// owned by the style tables.
struct ASliderStyle
{
    ASliderStyle() = default;
    // Pure green becomes the transparent key of the handle and the
    // overlay. A single step leaves no travel between positions: refused
    // with std::invalid_argument.
    ASliderStyle(VSTGUI::CBitmap* background, VSTGUI::CBitmap* handle, int width, int height, int handleRight,
                 int handleBottom, int handleLeft, int handleTop, int travel, int steps, VSTGUI::CBitmap* overlay);

    VSTGUI::CBitmap* background = nullptr; // under the slider; null: the panel's background
    VSTGUI::CBitmap* handle = nullptr;
    VSTGUI::CBitmap* overlay = nullptr;    // under the handle; may be null
    int steps = 0;                         // 0 continuous, n > 1 discrete positions
    int width = 0;
    int height = 0;
    int handleRight = 0;  // vertical: right edge of the handle at position 0; horizontal: handle width
    int handleBottom = 0; // vertical: bottom edge at position 0; horizontal: handle height
    int handleLeft = 0;   // vertical: left edge at position 0
    int handleTop = 0;    // vertical: top edge at position 0
    int travel = 0;       // pixels the handle moves
    bool horizontal = false;
    int backgroundOffsetX = 0; // source x into the background
    bool stepOnClick = false;  // a click without drag moves one step
};
