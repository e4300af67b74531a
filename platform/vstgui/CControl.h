#pragma once
#include <atomic>

#include "CView.h"

namespace VSTGUI
{
class CBitmap;
class CControlListener;

// A view with a value, a tag and a listener. The value may be written from
// any thread (parameter echoes); drawing reads it on the GUI thread.
class CControl : public CView
{
public:
    CControl(const CRect& size, CControlListener* listener = nullptr, long tag = 0, CBitmap* background = nullptr);
    ~CControl() override;

    virtual void setValue(float v) { value_.store(v, std::memory_order_release); }
    float getValue() const { return value_.load(std::memory_order_acquire); }
    void setMin(float v) { min_ = v; }
    void setMax(float v) { max_ = v; }
    float getMin() const { return min_; }
    float getMax() const { return max_; }
    long getTag() const { return tag_; }
    void setTag(long tag) { tag_ = tag; }
    CControlListener* getListener() const { return listener_; }
    void setListener(CControlListener* l) { listener_ = l; }
    CBitmap* getBackground() const { return background_; }
    // Takes a reference to the new bitmap and drops the old one's.
    void setBackground(CBitmap* background);
    // The value clamped to min..max.
    void bounceValue();
    // Tells the listener, if any.
    void valueChangedByUser();

private:
    CControlListener* listener_;
    long tag_;
    CBitmap* background_;
    std::atomic<float> value_{0.0f};
    float min_ = 0.0f;
    float max_ = 1.0f;
};
} // namespace VSTGUI
