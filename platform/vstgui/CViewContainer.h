#pragma once
#include <vector>

#include "CView.h"

namespace VSTGUI
{
// A view holding views, the first added drawn first. Children are owned:
// the container drops its reference to them when it goes, and removeView
// with forget drops one. A view removed while it is handling an event of this
// container is deleted after the event, not under its own feet.
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    virtual void addView(CView* view);
    virtual void removeView(CView* view, bool forget = true);
    void removeAll(bool forget = true);
    bool isChild(const CView* view) const;
    int getNbViews() const { return static_cast<int>(vues_.size()); }
    CView* getView(int i) const { return vues_[static_cast<size_t>(i)]; }
    // The last added visible child whose mouseable area holds the point.
    CView* getViewAt(const CPoint& where) const;

    void draw(CDrawContext* ctx) override;
    // Draws the children that are dirty, and those of children that are
    // containers, clears their marks and returns the union of what they
    // drew (empty when nothing was dirty).
    CRect drawDirty(CDrawContext* ctx);
    // Whether drawDirty would draw anything.
    bool hasDirtyViews() const;
    long onMouseDown(CPoint& where, const long& buttons) override;
    long onMouseUp(CPoint& where, const long& buttons) override;
    long onMouseMoved(CPoint& where, const long& buttons) override;
    bool onWheel(const CPoint& where, const float& distance, const long& buttons) override;
    long onKeyDown(VstKeyCode& key) override;

protected:
    // Deletes what was removed during events, once no event runs.
    void SupprimeDifferes();

private:
    class Evenement;
    std::vector<CView*> vues_;
    std::vector<CView*> aSupprimer_;
    CView* vueSouris_ = nullptr; // got the press; gets moves and the release
    int profondeur_ = 0;         // events under way
};
} // namespace VSTGUI
