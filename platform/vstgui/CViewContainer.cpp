/*
 * Keeps its children in the order they were added. Drawing goes from first to last, so later views
 * paint over earlier ones, and hit testing goes from last to first. The child that takes a press
 * then receives the moves and the release. Each event handler runs inside an Evenement that counts
 * nesting. Views removed with forget during an event wait in aSupprimer_ until the outermost event
 * on this container returns. The frame is told through vueRetiree before a child leaves the tree.
 */
#include "CViewContainer.h"

#include <algorithm>

#include "CDrawContext.h"
#include "CFrame.h"

namespace VSTGUI
{
// Counts an event under way, and deletes the views removed meanwhile once
// the outermost event returns.
class CViewContainer::Evenement
{
public:
    explicit Evenement(CViewContainer& c) : c_(c) { ++c_.profondeur_; }
    ~Evenement()
    {
        // Nested events only count down; only the outermost one deletes the removed views.
        if (--c_.profondeur_ == 0)
            c_.SupprimeDifferes();
    }

private:
    CViewContainer& c_;
};

CViewContainer::CViewContainer(const CRect& size) : CView(size)
{
}

CViewContainer::~CViewContainer()
{
    // Removing everything at depth 0 forgets each child at once. profondeur_ is forced to 0 so
    // that anything still queued is forgotten here as well.
    removeAll(true);
    profondeur_ = 0;
    SupprimeDifferes();
}

void CViewContainer::addView(CView* view)
{
    // Null and duplicate additions are ignored.
    if (view == nullptr || isChild(view))
        return;
    if (view->parent_ != nullptr)
        view->parent_->removeView(view, false);
    vues_.push_back(view);
    view->parent_ = this;
    view->setDirty(true);
}

void CViewContainer::removeView(CView* view, bool forget)
{
    auto trouve = std::find(vues_.begin(), vues_.end(), view);
    if (trouve == vues_.end())
        return;
    // The frame hears of the removal while the view is still a child of this container.
    if (CFrame* cadre = getFrame())
        cadre->vueRetiree(view);
    vues_.erase(trouve);
    view->parent_ = nullptr;
    // Later moves and the release can no longer reach a removed view.
    if (vueSouris_ == view)
        vueSouris_ = nullptr;
    setDirty(true);
    if (!forget)
        return;
    if (profondeur_ > 0)
        aSupprimer_.push_back(view);
    else
        view->forget();
}

void CViewContainer::removeAll(bool forget)
{
    // Taking children from the back removes each one in a single erase at the end of the list.
    while (!vues_.empty())
        removeView(vues_.back(), forget);
}

bool CViewContainer::isChild(const CView* view) const
{
    return std::find(vues_.begin(), vues_.end(), view) != vues_.end();
}

CView* CViewContainer::getViewAt(const CPoint& where) const
{
    for (auto it = vues_.rbegin(); it != vues_.rend(); ++it)
        if ((*it)->isVisible() && (*it)->getMouseableArea().pointInside(where))
            return *it;
    return nullptr;
}

void CViewContainer::draw(CDrawContext* ctx)
{
    // The size is read again on each pass, so the index stays in bounds if a child's draw changes
    // the list.
    for (size_t i = 0; i < vues_.size(); ++i)
    {
        CView* v = vues_[i];
        if (!v->isVisible())
            continue;
        ctx->setClipRect(v->getViewSize());
        // The mark is cleared before drawing, so a setDirty made by another thread during the draw
        // survives until the next repaint.
        v->setDirty(false);
        v->draw(ctx);
    }
    ctx->resetClipRect();
    setDirty(false);
}

CRect CViewContainer::drawDirty(CDrawContext* ctx)
{
    CRect dessine;
    for (size_t i = 0; i < vues_.size(); ++i)
    {
        CView* v = vues_[i];
        if (!v->isVisible())
            continue;
        // A dirty child is drawn whole through drawChanged; a clean child that is a container is
        // searched for dirty descendants instead.
        if (v->isDirty())
        {
            ctx->setClipRect(v->getViewSize());
            v->setDirty(false);
            dessine.unite(v->drawChanged(ctx));
        }
        else if (auto* c = dynamic_cast<CViewContainer*>(v))
            dessine.unite(c->drawDirty(ctx));
    }
    ctx->resetClipRect();
    return dessine;
}

bool CViewContainer::hasDirtyViews() const
{
    for (const CView* v : vues_)
    {
        if (!v->isVisible())
            continue;
        if (v->isDirty())
            return true;
        // Follows the same rules as drawDirty, so the two agree on whether anything would be
        // drawn.
        const auto* c = dynamic_cast<const CViewContainer*>(v);
        if (c != nullptr && c->hasDirtyViews())
            return true;
    }
    return false;
}

long CViewContainer::onMouseDown(CPoint& where, const long& buttons)
{
    Evenement e(*this);
    // The capturing view is chosen again on every press.
    vueSouris_ = getViewAt(where);
    if (vueSouris_ == nullptr)
        return kMouseNotHandled;
    const long r = vueSouris_->onMouseDown(where, buttons);
    // A child that does not handle the press does not capture the pointer.
    if (r != kMouseHandled)
        vueSouris_ = nullptr;
    return r;
}

long CViewContainer::onMouseUp(CPoint& where, const long& buttons)
{
    Evenement e(*this);
    CView* v = vueSouris_;
    // Capture ends before the call, so a second release finds no target.
    vueSouris_ = nullptr;
    return v != nullptr ? v->onMouseUp(where, buttons) : kMouseNotHandled;
}

long CViewContainer::onMouseMoved(CPoint& where, const long& buttons)
{
    Evenement e(*this);
    // While a press is captured, moves go to that view even outside its area.
    CView* v = vueSouris_ != nullptr ? vueSouris_ : getViewAt(where);
    return v != nullptr ? v->onMouseMoved(where, buttons) : kMouseNotHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const long& buttons)
{
    Evenement e(*this);
    // The wheel ignores capture and goes to the view under the point.
    CView* v = getViewAt(where);
    return v != nullptr && v->onWheel(where, distance, buttons);
}

long CViewContainer::onKeyDown(VstKeyCode& key)
{
    Evenement e(*this);
    // Keys are offered from the last child to the first until one returns something other than -1.
    for (size_t i = vues_.size(); i-- > 0;)
    {
        // A handler may remove children; the removed ones stay alive until the event ends, but the
        // index can then lie past the end.
        if (i >= vues_.size())
            continue;
        const long r = vues_[i]->onKeyDown(key);
        if (r != -1)
            return r;
    }
    return -1;
}

void CViewContainer::SupprimeDifferes()
{
    std::vector<CView*> liste;
    // Swapping the list out means any views queued while these are forgotten land in a fresh
    // aSupprimer_.
    liste.swap(aSupprimer_);
    for (CView* v : liste)
        v->forget();
}
} // namespace VSTGUI
