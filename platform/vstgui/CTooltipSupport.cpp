/*
 * Tracks the view under the pointer and, once the pointer has stayed over it for the delay, reads
 * that view's tooltip attribute and draws it in a box near the pointer. onMouseMoved restarts the
 * wait only when the view changes. onMouseDown hides the tooltip and keeps it hidden until the
 * pointer reaches another view. idle, polled with the current time, turns the elapsed wait into a
 * shown tooltip and reports whether a repaint is due; draw then paints the box. vueRetiree drops
 * the tracked view when it, or a container holding it, leaves the tree.
 */
#include "CTooltipSupport.h"

#include <algorithm>
#include <vector>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI
{
namespace
{

// A colour of the look the plug-in installs for JUCE's windows, so that the
// editor's tooltips look like those of its dialogs.
CColor CouleurDuLook(int id)
{
    const juce::Colour c = juce::LookAndFeel::getDefaultLookAndFeel().findColour(id);
    return CColor{c.getRed(), c.getGreen(), c.getBlue(), c.getAlpha()};
}

// True when v is container itself or lies anywhere below it, found by walking v's parent chain; a
// null v gives false.
bool Inside(const CView* v, const CView* container)
{
    for (; v != nullptr; v = v->getParentView())
        if (v == container)
            return true;
    return false;
}

// The tooltip text of the view, empty when it has none.
std::string TooltipOf(const CView* view)
{
    // A missing attribute, or a size of zero or less, gives the empty text, which idle treats as
    // no tooltip.
    long size = 0;
    if (view == nullptr || !view->getAttributeSize(kCViewTooltipAttribute, size) || size <= 0)
        return {};
    std::vector<char> octets(static_cast<size_t>(size));
    long lu = 0;
    view->getAttribute(kCViewTooltipAttribute, size, octets.data(), lu);
    // The attribute carries its terminating zero; stop at the first one.
    return std::string(octets.data(), std::find(octets.begin(), octets.begin() + lu, '\0') - octets.begin());
}
} // namespace

// The constructor registers with the frame. The destructor unregisters only while the frame still
// points at this instance, so a newer registration stays in place.
CTooltipSupport::CTooltipSupport(CFrame* frame, int delayMs) : frame_(frame), delayMs_(delayMs)
{
    if (frame_ != nullptr)
        frame_->setTooltipSupport(this);
}

CTooltipSupport::~CTooltipSupport()
{
    if (frame_ != nullptr && frame_->getTooltipSupport() == this)
        frame_->setTooltipSupport(nullptr);
}

void CTooltipSupport::Cache()
{
    // A change is flagged only when something was shown, so clearing a hidden tooltip never asks
    // for a repaint.
    if (showing_)
        changed_ = true;
    showing_ = false;
    text_.clear();
}

void CTooltipSupport::onMouseMoved(CView* view, const CPoint& where, std::int64_t nowMs)
{
    // Moves inside the same view neither restart the delay nor move the box: where_ keeps the
    // point where the pointer entered the view.
    if (view == view_)
        return;
    Cache();
    view_ = view;
    where_ = where;
    since_ = nowMs;
    suppressed_ = false;
}

void CTooltipSupport::onMouseDown()
{
    Cache();
    suppressed_ = true;
}

bool CTooltipSupport::idle(std::int64_t nowMs)
{
    // Once shown, the text is not read again. An empty text leaves showing_ false with since_
    // unchanged, so each idle after the delay reads the attribute again. Example: delay 1000 and
    // entry at 5000 give nothing at 5999 and a read at 6000.
    if (!showing_ && !suppressed_ && view_ != nullptr && nowMs - since_ >= delayMs_)
    {
        text_ = TooltipOf(view_);
        showing_ = !text_.empty();
        changed_ = changed_ || showing_;
    }
    // The change is reported once and then cleared.
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

CRect CTooltipSupport::Boite(const CRect& surface) const
{
    // Example: "Gain" gives 4 * 7 + 2 * 4 = 36 wide, placed 18 below the pointer and 16 high.
    const CCoord width = static_cast<CCoord>(text_.size()) * kCharWidth + 2 * kPadding;
    CRect box(CPoint(where_.x, where_.y + kBelowPointer), width, kBoxHeight);
    // Kept inside the frame: moved left, or above the pointer, at the edges.
    if (box.right > surface.right)
        box.offset(std::max(surface.left, surface.right - width) - box.left, 0);
    if (box.bottom > surface.bottom)
        box.offset(0, where_.y - kBoxHeight - box.top);
    return box;
}

void CTooltipSupport::draw(CDrawContext* ctx) const
{
    if (!showing_ || ctx == nullptr)
        return;
    const CRect box = Boite(ctx->surface());
    // The clip left behind by the last view drawn would otherwise cut the box.
    ctx->resetClipRect();
    ctx->setFillColor(CouleurDuLook(juce::TooltipWindow::backgroundColourId));
    ctx->drawRect(box, kDrawFilled);
    ctx->setFrameColor(CouleurDuLook(juce::TooltipWindow::outlineColourId));
    ctx->drawRect(box, kDrawStroked);
    ctx->setFont(kNormalFontSmall);
    ctx->setFontColor(CouleurDuLook(juce::TooltipWindow::textColourId));
    ctx->drawString(text_, box, kCenterText);
}

void CTooltipSupport::vueRetiree(CView* view)
{
    // Removing the tracked view or any of its ancestors forgets it. Removing an unrelated view
    // keeps the tooltip.
    if (!Inside(view_, view))
        return;
    Cache();
    view_ = nullptr;
}
} // namespace VSTGUI
