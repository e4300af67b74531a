/*
 * A panel is a widget that is also the container of its children. It paints them in list order
 * over its background, sends mouse and wheel events to the topmost child under the pointer, and
 * tracks one focused child and one hovered child. The root panel holds the one popup AWindow,
 * which is drawn above everything; nested panels pass showWindow and hideWindow up to the root.
 * Update repaints in full, repaints the area a removed child left, or repaints each child that
 * changed.
 */
#include "APanel.h"

#include "AFrame.h"
#include "AWindow.h"
#include "CDrawContext.h"
#include "GuiUtilities.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
const CRect kVide(-1, -1, -1, -1);

// Inclusive touch test: rectangles sharing an edge touch.
bool Touche(const CRect& a, const CRect& b)
{
    return a.right >= b.left && a.left <= b.right && a.bottom >= b.top && a.top <= b.bottom;
}

// The common part; empty when either is empty or they do not meet.
CRect Intersection(const CRect& a, const CRect& b)
{
    if (a.isEmpty() || b.isEmpty())
        return kVide;
    CRect r = a;
    r.bound(b);
    return r.isEmpty() ? kVide : r;
}
} // namespace

APanel::APanel(GuiInterface* gui, InstrumentInterface* instrument) : gui_(gui), instrument_(instrument)
{
    // A panel passes the idle on to its children.
    demandeIdle(true);
}

APanel::~APanel()
{
    // Children that outlive the panel must not point back at it.
    for (AComponent* c : children_)
        if (c != nullptr && c->getContainer() == this)
            c->setContainer(nullptr);
    children_.clear();
}

APanel* APanel::parentPanel()
{
    return getContainer() != nullptr ? getContainer()->getPanel() : nullptr;
}

AFrame* APanel::getFrame()
{
    if (frame_ != nullptr)
        return frame_;
    APanel* p = parentPanel();
    // Only the root panel is given frame_, by the frame itself; every other panel finds the frame
    // by climbing through its parent panels.
    return p != nullptr ? p->getFrame() : nullptr;
}

int APanel::getAbsolutePosX(bool toHost)
{
    int x = AComponent::getAbsolutePosX(toHost);
    if (toHost && frame_ != nullptr)
        x += frame_->getOffsetX();
    return x;
}

int APanel::getAbsolutePosY(bool toHost)
{
    int y = AComponent::getAbsolutePosY(toHost);
    // The root has no container, so the base call gives 0: a frame offset Y of 40 with a scroll of
    // 100 gives -60.
    if (toHost && frame_ != nullptr)
        y += frame_->getOffsetY() - frame_->getScrollOffset();
    return y;
}

void APanel::paintBack(VSTGUI::CDrawContext* ctx, CRect& area, const CPoint& offset, unsigned char alpha)
{
    // A panel without a background of its own shows its container's,
    // at the place it covers there.
    if (APanel* p = parentPanel())
        p->paintBack(ctx, area, CPoint(offset.x + x_, offset.y + y_), alpha);
}

void APanel::paintForeground(VSTGUI::CDrawContext*, CRect&, const CPoint&, unsigned char)
{
}

void APanel::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (painting_)
        return;
    painting_ = true;
    CRect tout = rectangleA(x, y);
    // The background goes first, then each child from bottom to top, clipped to its own rectangle,
    // then the foreground over all of them.
    paintBack(ctx, tout, CPoint(0, 0), 255);
    for (size_t i = 0; i < children_.size(); ++i)
    {
        AComponent* c = children_[i];
        if (c == nullptr)
            continue;
        ctx->setClipRect(c->rectangleA(x + c->getX(), y + c->getY()));
        c->paint(ctx, x + c->getX(), y + c->getY());
    }
    paintForeground(ctx, tout, CPoint(0, 0), 255);
    painting_ = false;
}

void APanel::paint(VSTGUI::CDrawContext* ctx, int x, int y, CRect& area)
{
    if (painting_)
        return;
    painting_ = true;
    ctx->setClipRect(area);
    const CRect moi = rectangleA(x, y);
    // This is where area lies inside the panel: a panel at (100, 50) and an area starting at (130,
    // 70) give (30, 20), so the background is drawn from that place.
    const CPoint decalage(area.left - moi.left, area.top - moi.top);
    paintBack(ctx, area, decalage, 255);
    for (size_t i = 0; i < children_.size(); ++i)
    {
        AComponent* c = children_[i];
        if (c == nullptr)
            continue;
        CRect commun = Intersection(area, c->rectangleA(x + c->getX(), y + c->getY()));
        if (commun.isEmpty())
            continue;
        ctx->setClipRect(commun);
        c->paint(ctx, x + c->getX(), y + c->getY(), commun);
    }
    ctx->setClipRect(area);
    paintForeground(ctx, area, decalage, 255);
    painting_ = false;
}

void APanel::update(VSTGUI::CDrawContext* ctx, int x, int y, CRect& changed)
{
    if (updating_ || painting_)
        return;
    updating_ = true;
    // The base class's flag is read here, because this class's own isUpToDate also checks the
    // children, and the third case below handles them one by one.
    if (!AComponent::isUpToDate())
    {
        setUpToDate(true);
        paint(ctx, x, y);
        changed = rectangleA(x, y);
    }
    else if (!removedArea_.isEmpty())
    {
        CRect zone = removedArea_;
        // removedArea_ is kept relative to the panel, so it is moved to the drawing position
        // first.
        zone.offset(x, y);
        paint(ctx, x, y, zone);
        removedArea_ = kVide;
        changed = kVide;
    }
    else
    {
        // Each child writes here what it repainted, or an empty rectangle, and only non-empty
        // results are merged into changed.
        CRect changeEnfant(0, 0, 0, 0);
        for (size_t i = 0; i < children_.size(); ++i)
        {
            AComponent* c = children_[i];
            if (c == nullptr)
                continue;
            const CRect r = c->rectangleA(x + c->getX(), y + c->getY());
            ctx->setClipRect(r);
            // A child touching an area already repainted in this pass is painted in full, so it is
            // drawn again over what was just painted. Touching is inclusive, so sharing an edge
            // counts.
            if (!changed.isEmpty() && Touche(changed, r))
            {
                c->paint(ctx, x + c->getX(), y + c->getY());
                changeEnfant = r;
            }
            else
                c->update(ctx, x + c->getX(), y + c->getY(), changeEnfant);
            ctx->setClipRect(CRect(0, 0, width_, height_));
            if (!changeEnfant.isEmpty())
                unionRect(changed, changeEnfant);
        }
        paintForeground(ctx, changed, CPoint(changed.left - x, changed.top - y), 255);
    }
    updating_ = false;
}

bool APanel::isUpToDate()
{
    // The panel counts as out of date while any child, or the shown window, is out of date, so
    // AFrame::idle keeps asking for redraws until all of them have painted.
    if (!AComponent::isUpToDate())
        return false;
    for (AComponent* c : children_)
        if (c != nullptr && !c->isUpToDate())
            return false;
    return window_ == nullptr || window_->isUpToDate();
}

void APanel::idle()
{
    if (idling_)
        return;
    idling_ = true;
    if (window_ != nullptr)
        window_->idle();
    // A child's idle may add or remove children, so the loop stops as soon as the list changes;
    // the children left over wait for the next pass.
    childrenChanged_ = false;
    for (size_t i = 0; i < children_.size() && !childrenChanged_; ++i)
        if (children_[i] != nullptr && children_[i]->veutIdle())
            children_[i]->idle();
    idling_ = false;
}

void APanel::changeFocus(AComponent* target)
{
    if (target == focused_)
        return;
    if (target != nullptr)
        target->focusGained();
    if (focused_ != nullptr)
        focused_->focusLost();
    focused_ = target;
}

void APanel::focusLost()
{
    AComponent::focusLost();
    AComponent* f = focused_;
    focused_ = nullptr;
    if (f != nullptr)
        f->focusLost();
}

bool APanel::mousePressed(int x, int y, int buttons)
{
    // The popup window lies above all children, so it is tested first and is given coordinates
    // relative to itself.
    if (window_ != nullptr && window_->contains(x, y))
    {
        changeFocus(window_);
        window_->mousePressed(x - window_->getX(), y - window_->getY(), buttons);
        return true;
    }
    // The walk starts from the topmost child; the index check covers a handler that shrank the
    // list during the walk.
    for (size_t i = children_.size(); i-- > 0;)
    {
        if (i >= children_.size())
            continue;
        AComponent* c = children_[i];
        if (c == nullptr || !c->isVisible() || !c->contains(x, y))
            continue;
        changeFocus(c);
        // A child that declines lets the press pass to the children beneath it, and each of those
        // may take focus in turn.
        if (c->mousePressed(x - c->getX(), y - c->getY(), buttons))
            return true;
    }
    setUpToDate(false);
    AComponent* f = focused_;
    focused_ = nullptr;
    if (f != nullptr)
        f->focusLost();
    return false;
}

bool APanel::mouseMoved(int x, int y)
{
    if (window_ != nullptr && window_->contains(x, y))
    {
        changeFocus(window_);
        return window_->mouseMoved(x - window_->getX(), y - window_->getY());
    }
    for (size_t i = children_.size(); i-- > 0;)
    {
        if (i >= children_.size())
            continue;
        AComponent* c = children_[i];
        // Hover goes to the topmost child that accepts the move; children that return false are
        // passed over.
        if (c == nullptr || !c->contains(x, y) || !c->mouseMoved(x - c->getX(), y - c->getY()))
            continue;
        if (hovered_ != nullptr && hovered_ != c)
            hovered_->mouseExited();
        hovered_ = c;
        return true;
    }
    if (hovered_ != nullptr)
    {
        AComponent* h = hovered_;
        hovered_ = nullptr;
        h->mouseExited();
    }
    return false;
}

bool APanel::mouseDragged(int x, int y)
{
    // Drags and releases go to the focused child, the one that took the press, even after the
    // pointer has left it.
    if (focused_ == nullptr)
        return false;
    return focused_->mouseDragged(x - focused_->getX(), y - focused_->getY());
}

bool APanel::mouseReleased(int x, int y)
{
    if (focused_ == nullptr)
        return false;
    focused_->mouseReleased(x - focused_->getX(), y - focused_->getY());
    return true;
}

bool APanel::mouseExited()
{
    AComponent* h = hovered_;
    hovered_ = nullptr;
    if (h != nullptr)
        h->mouseExited();
    return true;
}

bool APanel::onWheel(int x, int y, float distance)
{
    if (window_ != nullptr)
    {
        if (window_->contains(x, y))
        {
            changeFocus(window_);
            return window_->onWheel(x - window_->getX(), y - window_->getY(), distance);
        }
        // A wheel turned outside the popup window closes the window.
        hideWindow(nullptr);
    }
    for (size_t i = children_.size(); i-- > 0;)
    {
        if (i >= children_.size())
            continue;
        AComponent* c = children_[i];
        if (c == nullptr || !c->contains(x, y))
            continue;
        changeFocus(c);
        return c->onWheel(x - c->getX(), y - c->getY(), distance);
    }
    AComponent* f = focused_;
    focused_ = nullptr;
    if (f != nullptr)
        f->focusLost();
    return true;
}

bool APanel::onKeyDown(VstKeyCode& key)
{
    // Keys go to the children bottom first, and the first child that accepts one stops the walk;
    // neither position nor focus plays any part.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] != nullptr && children_[i]->onKeyDown(key))
            return true;
    return false;
}

bool APanel::onKeyUp(VstKeyCode& key)
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] != nullptr && children_[i]->onKeyUp(key))
            return true;
    return false;
}

AComponent* APanel::getComponentAt(int x, int y)
{
    // The search runs bottom first, so the first child added that holds the point wins here,
    // whereas getSubComponentAt takes the last one added.
    for (AComponent* c : children_)
        if (c != nullptr && c->contains(x, y))
            return c->getComponentAt(x - c->getX(), y - c->getY());
    return this;
}

void APanel::currentPositionChanged(int x, int y)
{
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] != nullptr)
            children_[i]->currentPositionChanged(x, y);
}

void APanel::setVisible(bool visible)
{
    // Only the children are shown or hidden; the panel's own visible_ flag stays as it is.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i] != nullptr)
            children_[i]->setVisible(visible);
}

void APanel::removeComponent(AComponent* component)
{
    // A pointer that is not in the list is ignored, so removedArea_ is not overwritten.
    if (component == nullptr || !containsComponent(component))
        return;
    if (focused_ == component)
        focused_ = nullptr;
    if (hovered_ == component)
        hovered_ = nullptr;
    // The old rectangle, relative to the panel, is kept so the next update repaints what the child
    // covered.
    removedArea_ = component->rectangleA(component->getX(), component->getY());
    AContainer::removeComponent(component);
}

void APanel::oublie(AComponent* component)
{
    // Unlike removeComponent, this also clears the window slot, because a shown window is held
    // there without being in the list.
    if (component == window_)
        window_ = nullptr;
    if (focused_ == component)
        focused_ = nullptr;
    if (hovered_ == component)
        hovered_ = nullptr;
    if (containsComponent(component))
        removeComponent(component);
}

void APanel::repaintComponent(AComponent* component)
{
    if (component != nullptr)
        component->setUpToDate(false);
}

void APanel::paintWindow(VSTGUI::CDrawContext* ctx, int x, int y, CRect& changed)
{
    if (window_ == nullptr)
        return;
    window_->paint(ctx, x + window_->getX(), y + window_->getY());
    // The window's rectangle, relative to the panel, is merged into changed so that AFrame copies
    // it to the screen.
    unionRect(changed, CRect(window_->getX(), window_->getY(), window_->getX() + window_->getWidth(),
                             window_->getY() + window_->getHeight()));
}

AWindow* APanel::getWindow()
{
    if (window_ != nullptr)
        return window_;
    APanel* p = parentPanel();
    return p != nullptr ? p->getWindow() : nullptr;
}

void APanel::setAutoScroll(bool autoScroll)
{
    if (APanel* p = parentPanel())
        p->setAutoScroll(autoScroll);
    else if (frame_ != nullptr)
        frame_->setAutoScroll(autoScroll);
}

bool APanel::showWindow(AWindow* window)
{
    if (window == nullptr)
        return false;
    if (APanel* p = parentPanel())
    {
        // The position is moved into each parent's coordinates on the way up: a window at (10, 10)
        // inside a panel at (200, 30) becomes (210, 40).
        window->setLocation(window->getX() + x_, window->getY() + y_);
        return p->showWindow(window);
    }
    if (window == window_)
        return true;
    if (window_ != nullptr)
    {
        // A window that does not auto-hide is never replaced by one that does; the new window is
        // refused instead.
        if (!window_->canAutoHide() && window->canAutoHide())
            return false;
        hideWindow(nullptr);
    }
    if (frame_ != nullptr)
        GardeDansLaVue(*window, frame_->getViewRect());
    window->windowShowing();
    window->setContainer(this);
    window_ = window;
    return true;
}

void APanel::GardeDansLaVue(AWindow& w, CRect vue)
{
    // The bottom edge keeps clear of the host's lower border.
    vue.bottom -= kMargeBasFenetre;
    int x = w.getX();
    int y = w.getY();
    // The right and bottom edges are pulled in first and the left and top edges after, so a window
    // larger than the view keeps its top left corner visible. Example: with the view's right edge
    // at 500, a window at x 450 with width 100 moves to x 400.
    if (x + w.getWidth() > vue.right)
        x = static_cast<int>(vue.right) - w.getWidth();
    if (x < vue.left)
        x = static_cast<int>(vue.left);
    if (y + w.getHeight() > vue.bottom)
        y = static_cast<int>(vue.bottom) - w.getHeight();
    if (y < vue.top)
        y = static_cast<int>(vue.top);
    w.setLocation(x, y);
}

void APanel::hideWindow(AWindow* window)
{
    if (APanel* p = parentPanel())
    {
        p->hideWindow(window);
        return;
    }
    // A null window hides whatever is shown; a given window is hidden only if it is the one shown.
    if (window_ == nullptr || (window != nullptr && window != window_))
        return;
    if (focused_ == window_)
        focused_ = nullptr;
    if (frame_ != nullptr)
        frame_->setDirty(true);
    // The window's area is recorded so that the next update repaints what lay under it.
    removedArea_ = window_->rectangleA(window_->getX(), window_->getY());
    if (window_->getContainer() == this)
        window_->setContainer(nullptr);
    window_ = nullptr;
}
