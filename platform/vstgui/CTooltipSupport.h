#pragma once
#include <cstdint>
#include <string>

#include "CRect.h"

namespace VSTGUI
{
class CDrawContext;
class CFrame;
class CView;

// Shows a view's tooltip text (its tooltip attribute) once the pointer has
// rested over it for the delay, in a small box drawn over the frame below
// the pointer, in the colours JUCE's default look gives tooltips (the
// plug-in's own look once its first instance has installed it). A press
// hides it until the pointer reaches another view.
// Registers itself with the frame; GUI thread only.
class CTooltipSupport
{
public:
    static constexpr int kDelaiDefautMs = 1000;
    // The box: below the pointer, sized from the text in the small font.
    static constexpr CCoord kBelowPointer = 18;
    static constexpr CCoord kCharWidth = 7;
    static constexpr CCoord kPadding = 4;
    static constexpr CCoord kBoxHeight = 16;

    explicit CTooltipSupport(CFrame* frame, int delayMs = kDelaiDefautMs);
    ~CTooltipSupport();
    CTooltipSupport(const CTooltipSupport&) = delete;
    CTooltipSupport& operator=(const CTooltipSupport&) = delete;

    // The pointer, without a button, over `view` (null: none) at `where`.
    void onMouseMoved(CView* view, const CPoint& where, std::int64_t nowMs);
    void onMouseDown();
    // Shows the tooltip when its time has come; true when what is shown
    // changed since the last idle.
    bool idle(std::int64_t nowMs);
    void draw(CDrawContext* ctx) const;
    // The box drawn on `surface`, whether shown or not.
    CRect Boite(const CRect& surface) const;
    void vueRetiree(CView* view);
    void frameGone() { frame_ = nullptr; }

    bool isShowing() const { return showing_; }
    const std::string& getShownText() const { return text_; }
    int getDelay() const { return delayMs_; }

private:
    void Cache();

    CFrame* frame_;
    int delayMs_;
    CView* view_ = nullptr;
    CPoint where_;
    std::int64_t since_ = 0;
    bool showing_ = false;
    bool suppressed_ = false;
    bool changed_ = false;
    std::string text_;
};
} // namespace VSTGUI
