#pragma once

namespace VSTGUI
{
class CBitmap;
}

// The look of a cable jack, shared by every jack of that look and held by
// value in the style tables: a filmstrip of frames of the style's size
// stacked vertically (the connected frame second, or the amount ring's
// frames), and an optional plug drawn over an input whose default
// connection is bypassed. The bitmaps belong to the bitmap cache.
struct ACableConnectorStyle
{
    ACableConnectorStyle() = default;
    ACableConnectorStyle(VSTGUI::CBitmap* b, int w, int h, bool t) : bitmap(b), width(w), height(h), transparent(t) {}
    ACableConnectorStyle(VSTGUI::CBitmap* b, int w, int h, bool t, int frames)
        : bitmap(b), width(w), height(h), transparent(t), ringFrames(frames)
    {
    }

    VSTGUI::CBitmap* bitmap = nullptr;
    VSTGUI::CBitmap* plugBitmap = nullptr;
    int width = 0;
    int height = 0;
    // Drawn with the bitmap's transparent colour left out.
    bool transparent = false;
    int ringFrames = 0;
    // An input shows its second frame while connected.
    bool connectedFrame = false;
};
