/*
 * Roots an editor's view tree: it paints the views into an image it owns and, when given a host
 * window, shows that image through a CFrameFenetre that feeds mouse and keys back into it. Painted
 * areas gather in zoneSale_ until idle moves them into zoneRepeinte_ and repaints just that
 * rectangle of the window. focusView_ and tooltip_ are not owned, so a view leaving the tree must
 * pass through vueRetiree.
 */
#include "CFrame.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "AEffEditor.h"
#include "CDrawContext.h"
#include "CFrameFenetre.h"
#include "CTooltipSupport.h"
#include "PositionRacine.h"

namespace VSTGUI
{
namespace
{
std::int64_t MaintenantMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// True when v is contenant or lies anywhere below it, found by walking v's parents; a null v gives
// false.
bool EstDans(const CView* v, const CView* contenant)
{
    for (; v != nullptr; v = v->getParentView())
        if (v == contenant)
            return true;
    return false;
}
} // namespace

CFrame::CFrame(const CRect& size, void* systemWindow, AEffEditor* editor)
    : CViewContainer(size), systemWindow_(systemWindow), editeur_(editor)
{
    setSize(size.width(), size.height());
    if (systemWindow_ != nullptr)
    {
        // Painted before the window exists, so its first paint shows the views and not a blank
        // image; setSize above ran with no window, so the window takes its bounds from the view
        // size.
        dessine();
        fenetre_ = std::make_unique<CFrameFenetre>(*this, systemWindow_);
        racine_ = std::make_unique<PositionRacine>();
    }
}

CFrame::~CFrame()
{
    // The window goes first, so it can no longer paint the image or send events into views being
    // removed.
    fenetre_.reset();
    removeAll(true);
    if (tooltip_ != nullptr)
        tooltip_->frameGone();
}

juce::Component* CFrame::getComposant() const
{
    return fenetre_.get();
}

void CFrame::setFocusView(CView* view)
{
    if (view == focusView_)
        return;
    CView* ancienne = focusView_;
    focusView_ = view;
    if (ancienne != nullptr)
        ancienne->looseFocus();
    // Checked again because the old view's looseFocus may have moved the focus; the new view takes
    // it only if it still holds it.
    if (view != nullptr && focusView_ == view)
        view->takeFocus();
}

CView* CFrame::getViewAtDeep(const CPoint& where) const
{
    CView* v = getViewAt(where);
    // Descends while the hit view is a container with a view at the point; a container with
    // nothing there is returned itself, so a point over a panel's empty part gives the panel.
    while (auto* c = dynamic_cast<CViewContainer*>(v))
    {
        CView* dedans = c->getViewAt(where);
        if (dedans == nullptr)
            break;
        v = dedans;
    }
    return v;
}

void CFrame::vueRetiree(CView* view)
{
    // Cleared when the removed view is the focus view or one of its ancestors; the view is not
    // told it lost the focus.
    if (EstDans(focusView_, view))
        focusView_ = nullptr;
    if (tooltip_ != nullptr)
        tooltip_->vueRetiree(view);
}

void CFrame::getCurrentMouseLocation(CPoint& where) const
{
    if (!fenetre_)
    {
        where = souris_;
        return;
    }
    const juce::Point<int> p = fenetre_->getMouseXYRelative();
    where = CPoint(p.x, p.y);
}

long CFrame::getCurrentMouseButtons() const
{
    if (!fenetre_)
        return boutons_;
    return CFrameFenetre::BoutonsDe(juce::ModifierKeys::getCurrentModifiersRealtime());
}

bool CFrame::getPosition(CCoord& x, CCoord& y) const
{
    if (!fenetre_ || !fenetre_->isOnDesktop())
        return false;
    int rx = 0;
    int ry = 0;
    juce::ComponentPeer* pair = fenetre_->getPeer();
    // A position read for the peer's native handle wins; otherwise JUCE's screen position of the
    // window is used.
    if (pair != nullptr && racine_->Lit(reinterpret_cast<std::uintptr_t>(pair->getNativeHandle()), rx, ry))
    {
        x = rx;
        y = ry;
        return true;
    }
    const juce::Point<int> p = fenetre_->getScreenPosition();
    x = p.x;
    y = p.y;
    return true;
}

long CFrame::onMouseDown(CPoint& where, const long& buttons)
{
    souris_ = where;
    boutons_ = buttons;
    if (tooltip_ != nullptr)
        tooltip_->onMouseDown();
    // A press elsewhere ends an edit under way.
    if (focusView_ != nullptr && !focusView_->getMouseableArea().pointInside(where))
        setFocusView(nullptr);
    return CViewContainer::onMouseDown(where, buttons);
}

long CFrame::onMouseUp(CPoint& where, const long& buttons)
{
    souris_ = where;
    boutons_ = 0;
    return CViewContainer::onMouseUp(where, buttons);
}

long CFrame::onMouseMoved(CPoint& where, const long& buttons)
{
    souris_ = where;
    boutons_ = buttons;
    constexpr long kBoutonsSouris = kLButton | kMButton | kRButton;
    // Hovers reach the tooltip only with no button held, so a drag neither starts nor moves a
    // tooltip.
    if (tooltip_ != nullptr && !(buttons & kBoutonsSouris))
        tooltip_->onMouseMoved(getViewAtDeep(where), where, MaintenantMs());
    return CViewContainer::onMouseMoved(where, buttons);
}

long CFrame::onKeyDown(VstKeyCode& key)
{
    if (focusView_ != nullptr)
    {
        const long r = focusView_->onKeyDown(key);
        // -1 means the focus view left the key unused; it then goes to the container like any
        // other key.
        if (r != -1)
            return r;
    }
    return CViewContainer::onKeyDown(key);
}

bool CFrame::toucheFenetre(VstKeyCode& key)
{
    if (editeur_ != nullptr)
        return editeur_->onKeyDown(key);
    // With no editor the views take the key; it counts as used unless onKeyDown returns -1.
    return onKeyDown(key) != -1;
}

bool CFrame::setSize(CCoord width, CCoord height)
{
    CRect r = getViewSize();
    r.right = r.left + width;
    r.bottom = r.top + height;
    setViewSize(r);
    setMouseableArea(r);
    // At least one pixel each way, so a width of 0 still gives a 1-pixel-wide image, which starts
    // cleared.
    image_ = juce::Image(juce::Image::ARGB, static_cast<int>(std::max<CCoord>(1, width)),
                         static_cast<int>(std::max<CCoord>(1, height)), true);
    // The new image is blank: views that are not dirty must be painted too.
    toutRedessiner_ = true;
    if (fenetre_)
        fenetre_->setSize(static_cast<int>(width), static_cast<int>(height));
    return true;
}

const juce::Image& CFrame::dessine(bool tout)
{
    juce::Graphics g(image_);
    const CRect surface(0, 0, image_.getWidth(), image_.getHeight());
    CDrawContext ctx(g, surface);
    // A full paint counts the whole surface as changed; otherwise only what drawDirty reports.
    CRect zone = surface;
    if (tout)
        draw(&ctx);
    else
        zone = drawDirty(&ctx);
    if (tooltip_ != nullptr)
    {
        tooltip_->draw(&ctx);
        // Drawn again over whatever changed beneath it.
        if (!zone.isEmpty() && tooltip_->isShowing())
            zone.unite(tooltip_->Boite(surface));
    }
    // Gathers across calls until the next idle hands it to the window, cut to the image.
    zoneSale_.unite(zone.bound(surface));
    return image_;
}

void CFrame::idle()
{
    // A tooltip appearing or going covers or uncovers any view: all repaint.
    const bool infobulle = tooltip_ != nullptr && tooltip_->idle(MaintenantMs());
    // A view removed from the frame itself uncovers what lay beneath it.
    const bool tout = infobulle || toutRedessiner_ || isDirty();
    toutRedessiner_ = false;
    // Nothing marked: not even a drawing context is made.
    if (tout || hasDirtyViews())
        dessine(tout);
    // Takes everything painted since the last idle, including paints made outside it, such as the
    // constructor's; headless, it is only recorded.
    zoneRepeinte_ = zoneSale_;
    zoneSale_ = CRect();
    if (!fenetre_)
        return;
    if (!zoneRepeinte_.isEmpty())
        fenetre_->repaint(static_cast<int>(zoneRepeinte_.left), static_cast<int>(zoneRepeinte_.top),
                          static_cast<int>(zoneRepeinte_.width()), static_cast<int>(zoneRepeinte_.height()));
    // Shown now, with what the window system asked to have drawn again,
    // rather than on JUCE's refresh timer, whose messages the editor's idle
    // hands over only now and then.
    if (juce::ComponentPeer* pair = fenetre_->getPeer())
        pair->performAnyPendingRepaintsNow();
}
} // namespace VSTGUI
