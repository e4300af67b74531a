#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of a family of bitmap buttons: frames of the status, and of a
// look option when one is set, stacked vertically.
struct AButtonStyle
{
    AButtonStyle() = default;
    // A negative width takes the bitmap's, a negative height half the
    // bitmap's (two frames). Pure green becomes the transparent key of the
    // bitmap and the overlay.
    AButtonStyle(VSTGUI::CBitmap* bitmap, int width, int height, VSTGUI::CBitmap* overlay, VSTGUI::CBitmap* disabled);

    // Source y of the frame: look + 2 * status frames down with a look
    // option, status frames down without (look < 0).
    int getOffset(int status, int look) const { return look >= 0 ? height * (look + 2 * status) : height * status; }

    VSTGUI::CBitmap* bitmap = nullptr;   // may be null
    VSTGUI::CBitmap* overlay = nullptr;  // may be null
    VSTGUI::CBitmap* disabled = nullptr; // shown while disabled; may be null
    int width = 0;
    int height = 0;
};
