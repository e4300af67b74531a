/*
 * Momentary button driven by press, drag and release: the value, set through Montre, picks which
 * bitmap frame draw shows, and suivi_ ties each release to its press.
 */
#include "CKickButton.h"

#include "CBitmap.h"

namespace VSTGUI
{
// Delegates with one frame as high as the button.
CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                         const CPoint& offset)
    : CKickButton(size, listener, tag, size.height(), background, offset)
{
}

CKickButton::CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                         CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), heightOfOneImage_(heightOfOneImage), offset_(offset)
{
}

void CKickButton::draw(CDrawContext* ctx)
{
    if (getBackground() == nullptr)
        return;
    // A value of at least 0.5 shows the second frame, one frame height lower in the bitmap.
    const CCoord y = getValue() >= 0.5f ? heightOfOneImage_ : 0;
    getBackground()->drawTransparent(ctx, getViewSize(), CPoint(offset_.x, offset_.y + y));
}

void CKickButton::Montre(bool enfonce)
{
    setValue(enfonce ? getMax() : getMin());
    setDirty(true);
}

long CKickButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseNotHandled;
    suivi_ = true;
    Montre(true);
    valueChangedByUser();
    return kMouseHandled;
}

long CKickButton::onMouseMoved(CPoint& where, const long& buttons)
{
    if (suivi_ && (buttons & kLButton))
    {
        const bool dedans = getViewSize().pointInside(where);
        // Redrawn only when the pointer crosses the button's edge, not on every move.
        if (dedans != (getValue() >= 0.5f))
            Montre(dedans);
    }
    return kMouseHandled;
}

long CKickButton::onMouseUp(CPoint&, const long&)
{
    if (!suivi_)
        return kMouseNotHandled;
    suivi_ = false;
    // Read before Montre resets the value: only a release still shown down, the pointer inside, is
    // reported.
    const bool dedans = getValue() >= 0.5f;
    Montre(false);
    if (dedans)
        valueChangedByUser();
    return kMouseHandled;
}
} // namespace VSTGUI
