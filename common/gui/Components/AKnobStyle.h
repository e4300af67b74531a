#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of a family of knobs: a filmstrip of frames stacked vertically
// and how gestures read the dial. Shared by many knobs and owned by the
// style tables, never by a knob.
struct AKnobStyle
{
    AKnobStyle() = default;
    // Pure green becomes the transparent key of the knob strip when
    // `transparent` is set, and always of the overlay.
    AKnobStyle(VSTGUI::CBitmap* bitmap, int width, int height, int frames, bool transparent,
               VSTGUI::CBitmap* overlay);

    VSTGUI::CBitmap* bitmap = nullptr;  // frame n at vertical offset n * height
    VSTGUI::CBitmap* overlay = nullptr; // same geometry, drawn under the knob; may be null
    int width = 0;                      // frame size in pixels; the knob takes it
    int height = 0;
    int frames = 1;                     // number of frames in the strip
    bool transparent = false;           // draw the frame with the transparent key
    bool stepped = false;               // few discrete positions: no wrap guard
    float startAngle = 0.5233333f;      // radians, about 30 degrees
    float endAngle = 5.7566667f;        // radians, about 330 degrees
    int centreX = 0;                    // pivot of the angle, relative to the knob
    int centreY = 0;
    bool circular = true;               // false: every gesture is linear
    bool reversed = false;              // frames run backwards
    bool stepOnClick = false;           // a click without drag advances one frame
    float defaultValue = 0.5f;          // set by a double click
    int doubleClickTime = 0;            // milliseconds; 0 switches double click off
    bool springBack = false;            // glides back to 0.5 after release
};
