/*
 * A base view holds its rectangle, mouseable area, visibility, an atomic dirty mark, a reference
 * count and a map of byte attributes keyed by id. Its default event handlers report that nothing
 * was handled (-1 for keys), so a container offers the event elsewhere.
 */
#include "CView.h"

#include <algorithm>
#include <cstring>

#include "CViewContainer.h"

namespace VSTGUI
{
// The mouseable area starts equal to the size; setViewSize leaves it unchanged.
CView::CView(const CRect& size) : size_(size), mouseable_(size)
{
}

CView::~CView()
{
    // Removed without forget, so the container does not drop a reference to a view that is already
    // being deleted.
    if (parent_ != nullptr)
        parent_->removeView(this, false);
}

long CView::onMouseDown(CPoint&, const long&)
{
    return kMouseNotHandled;
}

long CView::onMouseUp(CPoint&, const long&)
{
    return kMouseNotHandled;
}

long CView::onMouseMoved(CPoint&, const long&)
{
    return kMouseNotHandled;
}

bool CView::onWheel(const CPoint&, const float&, const long&)
{
    return false;
}

long CView::onKeyDown(VstKeyCode&)
{
    return -1;
}

long CView::onKeyUp(VstKeyCode&)
{
    return -1;
}

CRect CView::drawChanged(CDrawContext* ctx)
{
    draw(ctx);
    // The whole view is reported as drawn.
    return size_;
}

void CView::setViewSize(const CRect& size)
{
    size_ = size;
    setDirty(true);
}

void CView::forget()
{
    // The count starts at 1 for the creator; the forget that takes it to zero or below deletes the
    // view.
    if (--references_ <= 0)
        delete this;
}

bool CView::setAttribute(CViewAttributeID id, long size, const void* data)
{
    if (data == nullptr || size <= 0)
        return false;
    const char* octets = static_cast<const char*>(data);
    // A second set under the same id replaces the earlier bytes.
    attributes_[id].assign(octets, octets + size);
    return true;
}

bool CView::getAttributeSize(CViewAttributeID id, long& size) const
{
    const auto it = attributes_.find(id);
    if (it == attributes_.end())
        return false;
    size = static_cast<long>(it->second.size());
    return true;
}

bool CView::getAttribute(CViewAttributeID id, long inSize, void* data, long& outSize) const
{
    const auto it = attributes_.find(id);
    if (it == attributes_.end() || data == nullptr)
        return false;
    // A negative inSize gives a negative outSize and copies nothing.
    outSize = std::min(inSize, static_cast<long>(it->second.size()));
    std::memcpy(data, it->second.data(), static_cast<size_t>(std::max(0L, outSize)));
    return true;
}

bool CView::removeAttribute(CViewAttributeID id)
{
    return attributes_.erase(id) > 0;
}

CFrame* CView::getFrame() const
{
    const CView* v = this;
    while (v->parent_ != nullptr)
        v = v->parent_;
    // The topmost ancestor decides, so a tree whose root is not a frame gives null.
    return v->estCadre();
}
} // namespace VSTGUI
