#pragma once
#include "CControl.h"

namespace VSTGUI
{
// A switch: each left click flips the value between 0 and 1 and tells the
// listener. Frame 0 of the bitmap shows it off, frame 1 on, each as high
// as the button.
class COnOffButton : public CControl
{
public:
    COnOffButton(const CRect& size, CControlListener* listener, long tag, CBitmap* background,
                 long style = 0);

    void draw(CDrawContext* ctx) override;
    long onMouseDown(CPoint& where, const long& buttons) override;
    long getStyle() const { return style_; }

private:
    long style_;
};
} // namespace VSTGUI
