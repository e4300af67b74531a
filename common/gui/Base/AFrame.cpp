/*
 * Links the host toolkit to the widget tree. Host mouse, wheel and key events are moved into
 * content coordinates, by subtracting the view's corner and adding the scroll offset, and then
 * handed to the content panel. Drawing goes through Peint, which lets the panel update an
 * offscreen surface as large as the whole content. Peint then copies to the screen either the
 * whole visible window or only the rectangle that changed. After each change ClampScroll keeps the
 * scroll offset in range.
 */
#include "AFrame.h"

#include <algorithm>

#include "APanel.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "COptionMenu.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
// Drag scrolling and auto-scroll react only while the left or the right button is held.
constexpr long kGaucheOuDroit = VSTGUI::kLButton | VSTGUI::kRButton;
}

AFrame::AFrame(CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap*, CPoint& offset,
               VSTGUI::CFrame* hostFrame, InstrumentInterface* instrument, GuiInterface* gui)
    : VSTGUI::CControl(size, listener, tag), hostFrame_(hostFrame), offsetX_(static_cast<int>(offset.x)),
      offsetY_(static_cast<int>(offset.y)), visibleWidth_(static_cast<int>(size.width())),
      visibleHeight_(static_cast<int>(size.height())), gui_(gui), instrument_(instrument)
{
}

AFrame::~AFrame()
{
    hideMenu(false);
    // The panel is destroyed inside the destructor's body, so its widgets go while every member
    // and base of the frame still exists.
    contentPanel_.reset();
}

// A panel hands itself over from its constructor and its builder may hand
// it over again: the panel already held is kept, not deleted.
void AFrame::setContentPanel(APanel* panel)
{
    // A reset to the pointer already held would delete the panel that is still in use, so the
    // reset runs only for a different panel.
    if (panel != contentPanel_.get())
        contentPanel_.reset(panel);
    if (panel != nullptr)
        panel->setFrame(this);
}

void AFrame::ClampScroll()
{
    // contentPanel_ is dereferenced here, so callers check it first. Example: content 900 high in
    // a view 600 high allows offsets 0 to 300, and content shorter than the view allows only 0.
    const int maximum = std::max(0, contentPanel_->getHeight() - visibleHeight_);
    scrollOffset_ = std::clamp(scrollOffset_, 0, maximum);
}

void AFrame::setScrollOffset(int offset)
{
    if (contentPanel_ == nullptr)
        return;
    scrollOffset_ = offset;
    ClampScroll();
    setDirty(true);
}

void AFrame::setHeight(int h)
{
    CRect r = getViewSize();
    r.bottom = r.top + h;
    VSTGUI::CView::setViewSize(r);
}

void AFrame::setSize(int w, int h)
{
    const CRect& r = getViewSize();
    // The host frame also holds what lies above this frame (the toolbar).
    if (hostFrame_ != nullptr)
        hostFrame_->setSize(w, static_cast<int>(r.top - hostFrame_->getViewSize().top) + h);
    setMouseableArea(CRect(r.left, r.top, r.left + w, r.top + h));
    visibleWidth_ = w;
    visibleHeight_ = h;
    if (scrollEnabled_ && contentPanel_ != nullptr)
    {
        ClampScroll();
        setDirty(true);
    }
}

CRect AFrame::getViewRect() const
{
    const CRect& r = getViewSize();
    return CRect(r.left, r.top + scrollOffset_, r.right, r.bottom + scrollOffset_).normalize();
}

int AFrame::getOffsetX() const
{
    return offsetX_ + static_cast<int>(getViewSize().left);
}

int AFrame::getOffsetY() const
{
    return offsetY_ + static_cast<int>(getViewSize().top);
}

void AFrame::setCurrentPosition(int x, int y)
{
    if (contentPanel_ != nullptr)
        contentPanel_->currentPositionChanged(x, y - scrollOffset_);
}

void AFrame::showMenu(VSTGUI::COptionMenu* menu)
{
    hideMenu(false);
    if (menu == nullptr)
        return;
    optionMenu_ = menu;
    if (scrollOffset_ > 0)
    {
        CRect r = menu->getViewSize();
        // This happens only while the content is scrolled: the menu moves by offsetY_ minus the
        // scroll, so offsetY_ 20 with a scroll of 50 lifts it by 30.
        r.offset(0, offsetY_ - scrollOffset_).normalize();
        menu->setViewSize(r);
        menu->setMouseableArea(r);
    }
    // The frame's own reference: a menu still shown when the frame goes
    // is released by it, not deleted under its owner.
    menu->remember();
    if (hostFrame_ != nullptr)
        hostFrame_->addView(menu);
    menu->takeFocus();
    // Without a host frame nothing else holds the menu, so the reference taken above is given back
    // at once.
    if (hostFrame_ == nullptr)
        menu->forget();
}

void AFrame::hideMenu(bool forget)
{
    VSTGUI::COptionMenu* menu = optionMenu_;
    if (menu == nullptr)
        return;
    // The slot is cleared before the menu is touched, so the frame no longer reports the menu as
    // shown while it is being dismissed.
    optionMenu_ = nullptr;
    // A popup still open goes with its menu, answering nobody.
    menu->dismiss();
    if (forget)
        menu->forget();
    if (hostFrame_ != nullptr && hostFrame_->isChild(menu))
        hostFrame_->removeView(menu, true);
}

void AFrame::close()
{
    hideMenu(false);
    if (contentPanel_ != nullptr)
        contentPanel_->setVisible(false);
    // With the surface gone, the next Peint creates a new one and copies everything.
    offscreen_.reset();
}

CPoint AFrame::PointWidget(const CPoint& p) const
{
    const CRect& r = getViewSize();
    // Example: view left 0 and top 40, scroll 100; the host point (10, 50) becomes the widget
    // point (10, 110).
    return CPoint(p.x - r.left, p.y - r.top + scrollOffset_);
}

void AFrame::draw(VSTGUI::CDrawContext* ctx)
{
    Peint(ctx, true);
}

CRect AFrame::drawChanged(VSTGUI::CDrawContext* ctx)
{
    return Peint(ctx, false);
}

CRect AFrame::Peint(VSTGUI::CDrawContext* ctx, bool tout)
{
    if (contentPanel_ == nullptr)
        return CRect();
    if (!offscreen_)
    {
        // A new surface starts blank, so the whole panel is marked out of date and the whole
        // visible part is copied.
        offscreen_ = std::make_unique<VSTGUI::COffscreenContext>(hostFrame_, contentPanel_->getWidth(),
                                                                 contentPanel_->getHeight(), VSTGUI::kBlackCColor);
        contentPanel_->setUpToDate(false);
        tout = true;
    }
    drawContext_ = ctx;
    CRect change(-1, -1, -1, -1);
    // Update grows change to cover what it repainted, and the popup window is then painted on top
    // and adds its own rectangle.
    contentPanel_->update(offscreen_.get(), 0, 0, change);
    contentPanel_->paintWindow(offscreen_.get(), 0, 0, change);
    CRect destination = getViewSize();
    destination.offset(-offsetX_, -offsetY_).normalize();
    CRect zone = destination;
    // A partial copy is right only while the screen shows the same scroll position as the last
    // copy; after a scroll, every visible pixel has moved.
    if (!tout && scrollOffset_ == scrollCopie_)
    {
        // From the content's coordinates to the screen's.
        zone = change.normalize();
        zone.offset(destination.left, destination.top - scrollOffset_);
        zone.bound(destination);
    }
    if (!zone.isEmpty())
        offscreen_->copyFrom(ctx, zone, CPoint(zone.left - destination.left, scrollOffset_ + zone.top - destination.top));
    offscreen_->resetClipRect();
    scrollCopie_ = scrollOffset_;
    setDirty(false);
    return zone;
}

long AFrame::onMouseDown(CPoint& where, const long& buttons)
{
    if (contentPanel_ == nullptr)
        return VSTGUI::kMouseHandledNoFollow;
    const CPoint w = PointWidget(where);
    // The result decides later whether a drag in the same gesture may scroll the content: a widget
    // that took the press keeps the drag.
    pressConsumed_ = contentPanel_->mousePressed(static_cast<int>(w.x), static_cast<int>(w.y), static_cast<int>(buttons));
    buttonDown_ = true;
    downButtons_ = buttons;
    dragPoint_ = where;
    if (buttons & kGaucheOuDroit)
    {
        // These values anchor a drag scroll: the scroll offset and the pointer's Y at the moment
        // of the press.
        downScroll_ = scrollOffset_;
        downY_ = static_cast<int>(where.y);
    }
    // The press is handled as a first move, so auto-scroll near an edge starts on the press
    // itself.
    return onMouseMoved(where, buttons);
}

long AFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    lastPoint_ = where;
    if (!(buttons & kGaucheOuDroit) || contentPanel_ == nullptr)
        return VSTGUI::kMouseHandled;
    if (where != dragPoint_ && buttons == downButtons_)
    {
        dragPoint_ = where;
        const CPoint w = PointWidget(where);
        const bool pris = contentPanel_->mouseDragged(static_cast<int>(w.x), static_cast<int>(w.y));
        if (!pris && !pressConsumed_ && scrollEnabled_)
        {
            // The content follows the pointer: a press at y 300 with offset 50, then a move to y
            // 260, gives 50 + 300 - 260 = 90.
            scrollOffset_ = downScroll_ + downY_ - static_cast<int>(where.y);
            ClampScroll();
            setDirty(true);
        }
    }
    if (autoScroll_ && scrollEnabled_)
    {
        const int avant = scrollOffset_;
        // A pointer within kBordAutoScroll pixels of the top steps kPasAutoScroll up on each move,
        // and one near the bottom steps down.
        if (where.y <= kBordAutoScroll)
            scrollOffset_ -= kPasAutoScroll;
        else if (getViewSize().bottom - where.y <= kBordAutoScroll)
            scrollOffset_ += kPasAutoScroll;
        if (scrollOffset_ != avant)
        {
            ClampScroll();
            setDirty(true);
        }
    }
    return VSTGUI::kMouseHandled;
}

long AFrame::onMouseUp(CPoint& where, const long&)
{
    if (contentPanel_ != nullptr)
    {
        const CPoint w = PointWidget(where);
        contentPanel_->mouseReleased(static_cast<int>(w.x), static_cast<int>(w.y));
    }
    buttonDown_ = false;
    return VSTGUI::kMouseHandled;
}

bool AFrame::onWheel(const CPoint& where, const float& distance, const long&)
{
    return onWheel(nullptr, where, distance);
}

bool AFrame::onWheel(VSTGUI::CDrawContext* ctx, const CPoint&, float distance)
{
    if (contentPanel_ == nullptr)
        return false;
    drawContext_ = ctx;
    if (scrollEnabled_)
    {
        // A distance of 1 lowers the offset by 30, toward the top of the content; a negative
        // distance moves it down.
        scrollOffset_ -= static_cast<int>(distance * kPixelsParCran);
        ClampScroll();
        setDirty(true);
    }
    // The result is true even when scrolling is off, so once a panel exists the frame always takes
    // the wheel.
    return true;
}

bool AFrame::keyDown(VstKeyCode& key)
{
    return contentPanel_ != nullptr && contentPanel_->onKeyDown(key);
}

bool AFrame::keyUp(VstKeyCode& key)
{
    return contentPanel_ != nullptr && contentPanel_->onKeyUp(key);
}

void AFrame::Survol(int x, int y)
{
    // Hover is sent only when the pointer really moves, not on every idle tick.
    if (x == lastMouseX_ && y == lastMouseY_)
        return;
    if (!buttonDown_)
    {
        const CRect& r = getViewSize();
        // contentPanel_ is dereferenced here, so both idle callers check it first.
        contentPanel_->mouseMoved(x - static_cast<int>(r.left), y - static_cast<int>(r.top) + scrollOffset_);
    }
    lastMouseX_ = x;
    lastMouseY_ = y;
}

void AFrame::idle(int x, int y)
{
    if (contentPanel_ == nullptr)
        return;
    Survol(x, y);
    contentPanel_->idle();
    // This marks the frame dirty for the host's next draw, whereas idlevst invalidates it at once.
    if (!contentPanel_->isUpToDate())
        setDirty(true);
}

void AFrame::idlevst(int x, int y)
{
    if (contentPanel_ == nullptr)
        return;
    Survol(x, y);
    contentPanel_->idle();
    if (!contentPanel_->isUpToDate())
        invalid();
}
