/*
 * Picks one frame of a vertical filmstrip bitmap from the control's value and draws only that
 * frame. The short constructor counts the frames the bitmap holds at the view's height and passes
 * that count to the full constructor. getFrameIndex maps the value's place between min and max
 * onto a frame number, and draw shifts the bitmap's source point down by that many frame heights.
 */
#include "CMovieBitmap.h"

#include <algorithm>
#include <cmath>

#include "CBitmap.h"

namespace VSTGUI
{
namespace
{
// The number of whole frames of `height` in the bitmap, at least 1: a 300-pixel bitmap and a
// 50-pixel view give 6. With no bitmap or no height it gives 1.
long FramesIn(const CBitmap* b, CCoord height)
{
    if (b == nullptr || height <= 0)
        return 1;
    return std::max<long>(1, static_cast<long>(b->getHeight() / height));
}
} // namespace

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps,
                           CCoord heightOfOneImage, CBitmap* background, const CPoint& offset)
    : CControl(size, listener, tag, background), subPixmaps_(std::max<long>(1, subPixmaps)),
      heightOfOneImage_(heightOfOneImage), offset_(offset)
{
}

CMovieBitmap::CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                           const CPoint& offset)
    : CMovieBitmap(size, listener, tag, FramesIn(background, size.height()), size.height(), background, offset)
{
}

long CMovieBitmap::getFrameIndex() const
{
    const float span = getMax() - getMin();
    const float t = span > 0.0f ? (getValue() - getMin()) / span : 0.0f;
    // The negated test sends a value at or below min to frame 0, and also a NaN result.
    if (!(t > 0.0f))
        return 0;
    // It rounds to the nearest frame and clamps values above max: with 5 frames and a value
    // halfway, lround(0.5 * 4) gives frame 2.
    return std::min(subPixmaps_ - 1, static_cast<long>(std::lround(t * static_cast<float>(subPixmaps_ - 1))));
}

void CMovieBitmap::draw(CDrawContext* ctx)
{
    if (getBackground() == nullptr)
        return;
    // Frames are stacked downwards, so frame 3 with 40-pixel frames starts 120 pixels below
    // offset_.y.
    const CCoord y = offset_.y + heightOfOneImage_ * getFrameIndex();
    getBackground()->drawTransparent(ctx, getViewSize(), CPoint(offset_.x, y));
}
} // namespace VSTGUI
