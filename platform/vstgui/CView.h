#pragma once
#include <atomic>
#include <map>
#include <vector>

#include "CButtonState.h"
#include "CRect.h"

struct VstKeyCode;

namespace VSTGUI
{
class CDrawContext;
class CFrame;
class CViewContainer;

// Keys of the data a view carries for others to read.
enum CViewAttributeID : long
{
    // The view's tooltip text, its terminating zero included.
    kCViewTooltipAttribute = 1
};

// A rectangle of the editor window that draws itself and takes events. A
// view belongs to the container it is added to; deleting a view takes it
// out of its container first. A view may be held in two places (a menu
// that is both a submenu and shown in a container): each holder takes a
// reference with remember() and drops it with forget(); the last forget
// deletes the view. A container adopts the reference of a view added to
// it. Only the GUI thread changes the tree; the
// dirty mark may be set from any thread.
class CView
{
public:
    explicit CView(const CRect& size);
    virtual ~CView();
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    virtual void draw(CDrawContext* ctx) { (void)ctx; }
    // Draws the view for a repaint of what changed since it last drew, and
    // returns the rectangle it drew, which the window then shows: all of
    // the view unless the view knows better.
    virtual CRect drawChanged(CDrawContext* ctx);
    virtual long onMouseDown(CPoint& where, const long& buttons);
    virtual long onMouseUp(CPoint& where, const long& buttons);
    virtual long onMouseMoved(CPoint& where, const long& buttons);
    virtual bool onWheel(const CPoint& where, const float& distance, const long& buttons);
    virtual long onKeyDown(VstKeyCode& key);
    virtual long onKeyUp(VstKeyCode& key);
    virtual void takeFocus() {}
    virtual void looseFocus() {}

    virtual void setDirty(bool dirty = true) { dirty_.store(dirty, std::memory_order_release); }
    bool isDirty() const { return dirty_.load(std::memory_order_acquire); }
    void invalid() { setDirty(true); }

    virtual void setViewSize(const CRect& size);
    const CRect& getViewSize(CRect& size) const { return size = size_, size; }
    const CRect& getViewSize() const { return size_; }
    void setMouseableArea(const CRect& area) { mouseable_ = area; }
    const CRect& getMouseableArea() const { return mouseable_; }
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    void remember() { ++references_; }
    void forget();
    int getNbReference() const { return references_; }

    // Copies `size` bytes under `id`; false for a null or empty value.
    bool setAttribute(CViewAttributeID id, long size, const void* data);
    bool getAttributeSize(CViewAttributeID id, long& size) const;
    // Copies at most `inSize` bytes into `data`; false when absent.
    bool getAttribute(CViewAttributeID id, long inSize, void* data, long& outSize) const;
    bool removeAttribute(CViewAttributeID id);

    CViewContainer* getParentView() const { return parent_; }
    CFrame* getFrame() const;
    // The frame itself when this view is one.
    virtual CFrame* estCadre() const { return nullptr; }

private:
    friend class CViewContainer;
    CRect size_;
    CRect mouseable_;
    CViewContainer* parent_ = nullptr;
    bool visible_ = true;
    std::atomic<bool> dirty_{true};
    int references_ = 1;
    std::map<long, std::vector<char>> attributes_;
};
} // namespace VSTGUI
