/*
 * Holds a control's background bitmap by reference count and tells the listener about changes made
 * by the user.
 */
#include "CControl.h"

#include <algorithm>

#include "CBitmap.h"
#include "CControlListener.h"

namespace VSTGUI
{
CControl::CControl(const CRect& size, CControlListener* listener, long tag, CBitmap* background)
    : CView(size), listener_(listener), tag_(tag), background_(background)
{
    if (background_ != nullptr)
        background_->remember();
}

CControl::~CControl()
{
    if (background_ != nullptr)
        background_->forget();
}

void CControl::setBackground(CBitmap* background)
{
    // The new reference is taken before the old one is dropped, so setting the same bitmap again
    // cannot delete it in between.
    if (background != nullptr)
        background->remember();
    if (background_ != nullptr)
        background_->forget();
    background_ = background;
    setDirty(true);
}

void CControl::bounceValue()
{
    // With min 0, max 1 and value 1.4, the value becomes 1.0, and it is stored through setValue so
    // that overrides see it.
    setValue(std::clamp(getValue(), min_, max_));
}

void CControl::valueChangedByUser()
{
    if (listener_ != nullptr)
        listener_->valueChanged(this);
}
} // namespace VSTGUI
