#pragma once
#include "CControl.h"
#include "CControlStyle.h"

namespace VSTGUI
{
// A handle bitmap sliding over a background bitmap. The handle's left
// edge runs from iMinPos (value at its minimum) to iMaxPos (maximum), in
// the same coordinates as the slider's rectangle; kRight reverses the
// direction. A press puts the handle's middle under the pointer and a drag
// follows it; a wheel notch moves a tenth of the range. The listener hears
// every change.
class CHorizontalSlider : public CControl
{
public:
    // A wheel notch, as a part of the range.
    static constexpr float kWheelStep = 0.1f;

    CHorizontalSlider(const CRect& size, CControlListener* listener, long tag, long iMinPos, long iMaxPos,
                      CBitmap* handle, CBitmap* background, const CPoint& offset = CPoint(), long style = kLeft);
    ~CHorizontalSlider() override;

    void setDrawTransparentHandle(bool transparent) { transparentHandle_ = transparent; }
    bool getDrawTransparentHandle() const { return transparentHandle_; }
    // Moves the handle from its place, centred vertically by default.
    void setOffsetHandle(const CPoint& offset) { offsetHandle_ = offset; }
    // The handle's rectangle for the current value.
    CRect getHandleRect() const;

    void draw(CDrawContext* ctx) override;
    long onMouseDown(CPoint& where, const long& buttons) override;
    long onMouseMoved(CPoint& where, const long& buttons) override;
    long onMouseUp(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;

private:
    // 0 at the minimum's end of the range, 1 at the other.
    float Normalise() const;
    void SetNormalise(float t);
    void SuitPointeur(const CPoint& where);

    long minPos_;
    long maxPos_;
    CBitmap* handle_;
    CPoint offset_;
    CPoint offsetHandle_;
    long style_;
    bool transparentHandle_ = true;
    bool suivi_ = false;
};
} // namespace VSTGUI
