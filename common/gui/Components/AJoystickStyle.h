#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of the two-parameter pad: a background, a stick and a cursor
// strip of 9 x 9 views.
struct AJoystickStyle
{
    AJoystickStyle() = default;
    // Pure green becomes the cursor strip's transparent key.
    AJoystickStyle(VSTGUI::CBitmap* background, VSTGUI::CBitmap* cursor, VSTGUI::CBitmap* stick, int width, int height,
                   int originX, int originY, int cursorWidth, int cursorHeight, int travelX, int travelY, int spare);

    VSTGUI::CBitmap* background = nullptr;
    VSTGUI::CBitmap* cursor = nullptr; // 81 views stacked vertically
    VSTGUI::CBitmap* stick = nullptr;  // may be null
    int width = 0;
    int height = 0;
    int originX = 0; // where the cursor centre sits for X = 0, Y = 1
    int originY = 0;
    int travelX = 0; // pixels the cursor moves over each range
    int travelY = 0;
    int cursorWidth = 0;
    int cursorHeight = 0;
    int spare = 0; // unused by the pad
};
