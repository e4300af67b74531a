/*
 * A two-frame switch: draw shows the upper half for off and the lower half for on, and a left
 * click flips the value and notifies the listener.
 */
#include "COnOffButton.h"

#include "CBitmap.h"

namespace VSTGUI
{
COnOffButton::COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background, long style)
    : CControl(size, listener, tag, background), style_(style)
{
}

void COnOffButton::draw(CDrawContext* ctx)
{
    if (getBackground() == nullptr)
        return;
    // Any value of 0.5 or more counts as on and shows the second frame, one view height down.
    const CCoord y = getValue() >= 0.5f ? getViewSize().height() : 0;
    getBackground()->drawTransparent(ctx, getViewSize(), CPoint(0, y));
}

long COnOffButton::onMouseDown(CPoint&, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseNotHandled;
    // It flips between getMin and getMax, not fixed 0 and 1.
    setValue(getValue() >= 0.5f ? getMin() : getMax());
    setDirty(true);
    valueChangedByUser();
    return kMouseHandledNoFollow;
}
} // namespace VSTGUI
