#pragma once
#include "CControl.h"

namespace VSTGUI
{
// Shows one frame of a filmstrip chosen by the value: 0 the first frame,
// 1 the last, in even steps between. It takes no mouse events itself.
class CMovieBitmap : public CControl
{
public:
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, long subPixmaps, CCoord heightOfOneImage,
                 CBitmap* background, const CPoint& offset = CPoint());
    // As many frames as the bitmap holds views' heights.
    CMovieBitmap(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 const CPoint& offset = CPoint());

    void draw(CDrawContext* ctx) override;
    // The frame the value shows, 0 to subPixmaps - 1.
    long getFrameIndex() const;
    long getNumSubPixmaps() const { return subPixmaps_; }

private:
    long subPixmaps_;
    CCoord heightOfOneImage_;
    CPoint offset_;
};
} // namespace VSTGUI
