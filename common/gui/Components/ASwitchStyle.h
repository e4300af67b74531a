#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of a family of switches and lamps: a filmstrip with one frame
// per position, and optionally one more that shows the disabled state.
struct ASwitchStyle
{
    // What a click on a switch does.
    static constexpr int kCycle = 0;     // next position
    static constexpr int kHauteur = 1;   // the clicked height is the value

    ASwitchStyle() = default;
    // Pure green becomes the transparent key of the strip and the overlay.
    ASwitchStyle(VSTGUI::CBitmap* bitmap, int width, int height, int positions, bool transparent,
                 VSTGUI::CBitmap* overlay);

    VSTGUI::CBitmap* bitmap = nullptr;  // frame n at vertical offset n * height
    VSTGUI::CBitmap* overlay = nullptr; // may be null
    int width = 0;
    int height = 0;
    int positions = 1;
    bool transparent = false;      // draw with the transparent key
    bool reversed = false;         // frame positions - 1 - n shows position n
    int kind = kCycle;             // any kind other than the two above ignores clicks
    bool hasDisabledFrame = false; // the strip holds one more frame after the positions
};
