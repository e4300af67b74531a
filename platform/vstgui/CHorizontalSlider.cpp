/*
 * Maps the control's value to a handle position and back: Normalise and SetNormalise turn the
 * value into a 0 to 1 fraction, flipped under kRight; getHandleRect places the handle from it, and
 * the mouse and wheel handlers feed pointer positions or notches back through SetNormalise, which
 * notifies the listener.
 */
#include "CHorizontalSlider.h"

#include <algorithm>

#include "CBitmap.h"

namespace VSTGUI
{
CHorizontalSlider::CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long iMinPos,
                                     long iMaxPos, CBitmap* handle, CBitmap* background, const CPoint& offset,
                                     long style)
    : CControl(size, listener, tag, background), minPos_(iMinPos), maxPos_(iMaxPos), handle_(handle),
      offset_(offset), style_(style)
{
    // The handle bitmap is reference-counted: held here, released in the destructor.
    if (handle_ != nullptr)
        handle_->remember();
}

CHorizontalSlider::~CHorizontalSlider()
{
    if (handle_ != nullptr)
        handle_->forget();
}

float CHorizontalSlider::Normalise() const
{
    const float span = getMax() - getMin();
    // Range 0 to 10 and value 2.5 give 0.25, or 0.75 under kRight; an empty or reversed range
    // gives 0.
    const float t = span > 0.0f ? std::clamp((getValue() - getMin()) / span, 0.0f, 1.0f) : 0.0f;
    return (style_ & kRight) ? 1.0f - t : t;
}

void CHorizontalSlider::SetNormalise(float t)
{
    t = std::clamp(t, 0.0f, 1.0f);
    if (style_ & kRight)
        t = 1.0f - t;
    // The listener is told on each call, even when the clamped value is unchanged.
    setValue(getMin() + t * (getMax() - getMin()));
    setDirty(true);
    valueChangedByUser();
}

CRect CHorizontalSlider::getHandleRect() const
{
    const CCoord w = handle_ != nullptr ? handle_->getWidth() : 0;
    const CCoord h = handle_ != nullptr ? handle_->getHeight() : 0;
    const CRect& r = getViewSize();
    // Rounded to the nearest pixel: minPos 10, maxPos 110 and fraction 0.25 put the left edge at
    // 35.
    const CCoord x = minPos_ + static_cast<CCoord>(Normalise() * static_cast<float>(maxPos_ - minPos_) + 0.5f);
    const CCoord y = r.top + (r.height() - h) / 2;
    return CRect(CPoint(x + offsetHandle_.x, y + offsetHandle_.y), w, h);
}

void CHorizontalSlider::draw(CDrawContext* ctx)
{
    if (getBackground() != nullptr)
        getBackground()->draw(ctx, getViewSize(), offset_);
    if (handle_ == nullptr)
        return;
    if (transparentHandle_)
        handle_->drawTransparent(ctx, getHandleRect());
    else
        handle_->draw(ctx, getHandleRect());
}

void CHorizontalSlider::SuitPointeur(const CPoint& where)
{
    const CCoord demiPoignee = handle_ != nullptr ? handle_->getWidth() / 2 : 0;
    const long course = maxPos_ - minPos_;
    // A range of zero pixels or less leaves the value as it is.
    if (course <= 0)
        return;
    // Half the handle's width comes off so its middle follows the pointer: minPos 10, maxPos 110,
    // a 20-pixel handle and the pointer at 70 give (70-10-10)/100 = 0.5.
    SetNormalise(static_cast<float>(where.x - demiPoignee - minPos_) / static_cast<float>(course));
}

long CHorizontalSlider::onMouseDown(CPoint& where, const long& buttons)
{
    if (!(buttons & kLButton))
        return kMouseNotHandled;
    suivi_ = true;
    SuitPointeur(where);
    return kMouseHandled;
}

long CHorizontalSlider::onMouseMoved(CPoint& where, const long& buttons)
{
    if (suivi_ && (buttons & kLButton))
        SuitPointeur(where);
    return kMouseHandled;
}

long CHorizontalSlider::onMouseUp(CPoint&, const long&)
{
    suivi_ = false;
    return kMouseHandled;
}

bool CHorizontalSlider::onWheel(const CPoint&, const float& distance, const long&)
{
    const float pas = distance * kWheelStep;
    // Normalise is already flipped under kRight, so subtracting undoes the flip: a positive
    // distance always raises the value, a tenth of the range per notch.
    SetNormalise(Normalise() + ((style_ & kRight) ? -pas : pas));
    return true;
}
} // namespace VSTGUI
