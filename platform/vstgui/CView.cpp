#include "CView.h"

#include "CViewContainer.h"

namespace VSTGUI
{
CView::CView(const CRect& size) : size_(size), mouseable_(size)
{
}

CView::~CView()
{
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

void CView::setViewSize(const CRect& size)
{
    size_ = size;
    setDirty(true);
}

CFrame* CView::getFrame() const
{
    const CView* v = this;
    while (v->parent_ != nullptr)
        v = v->parent_;
    return v->estCadre();
}
} // namespace VSTGUI
