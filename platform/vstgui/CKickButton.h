#pragma once
#include "CControl.h"

namespace VSTGUI
{
// A momentary button: value 1 while pressed, 0 once released. The
// listener hears the press and the release inside the button; dragging
// off it shows it up again and its release is not reported, so the user
// can still change their mind. Frame 0 of the bitmap shows it up, frame 1
// down.
class CKickButton : public CControl
{
public:
    // Frames as high as the button.
    CKickButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                const CPoint& offset = CPoint());
    CKickButton(const CRect& size, CControlListener* listener, long tag, CCoord heightOfOneImage,
                CBitmap* background, const CPoint& offset = CPoint());

    void draw(CDrawContext* ctx) override;
    long onMouseDown(CPoint& where, const long& buttons) override;
    long onMouseMoved(CPoint& where, const long& buttons) override;
    long onMouseUp(CPoint& where, const long& buttons) override;

private:
    void Montre(bool enfonce);

    CCoord heightOfOneImage_;
    CPoint offset_;
    bool suivi_ = false; // between a press and its release
};
} // namespace VSTGUI
