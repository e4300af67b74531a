/*
 * A panel that carries the cables. Widgets are painted into an offscreen copy of the panel, that
 * copy is put on screen, and the cable set is drawn over it. update repaints everything when the
 * panel is stale; otherwise it repaints only removed areas, changed widgets and the range covered
 * by moving cables. idle steps the connection manager and the cable set. Mouse, key and
 * window-move events drive the set's finger, selection, deletion and swing.
 */
#include "ACablePanel.h"

#include <algorithm>

#include "AFrame.h"
#include "AWindow.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "Cable.h"
#include "CableConnectionManager.h"
#include "CableSetView.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"
#include "VstKeyCode.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

ACablePanel::ACablePanel(InstrumentInterface* instrument, GuiInterface* gui, CableConnectionManager* manager)
    : APanel(gui, instrument), cableSet_(std::make_unique<CableSetView>()), connectionManager_(manager)
{
}

ACablePanel::~ACablePanel() = default;

void ACablePanel::Fond()
{
    // The copy is made once, at the panel's size at that moment, and kept until close drops it.
    if (background_)
        return;
    AFrame* f = getFrame();
    background_ = std::make_unique<VSTGUI::COffscreenContext>(f != nullptr ? f->getFrame() : nullptr, width_, height_,
                                                               VSTGUI::kBlackCColor);
}

void ACablePanel::close()
{
    background_.reset();
}

void ACablePanel::DessineCables(VSTGUI::CDrawContext* ctx, const CRect& area)
{
    cableSet_->draw(ctx, perspectiveX_, perspectiveY_, perspective_, area);
}

void ACablePanel::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    Fond();
    // The whole panel is rendered into the copy at its own origin; then the rectangle at x, y is
    // copied out.
    APanel::paint(background_.get(), 0, 0);
    const CRect tout = rectangleA(x, y);
    background_->copyFrom(ctx, tout, CPoint(0, 0));
    ctx->setClipRect(CRect(0, 0, width_, height_));
    DessineCables(ctx, tout);
}

void ACablePanel::paint(VSTGUI::CDrawContext* ctx, int x, int y, CRect& area)
{
    Fond();
    CRect local = area;
    // The area comes in screen coordinates. Offsetting by -x, -y puts it in the copy's
    // coordinates: area 110,60 with x 100, y 50 becomes 10,10.
    local.offset(-x, -y);
    APanel::paint(background_.get(), 0, 0, local);
    background_->copyFrom(ctx, area, local.getTopLeft());
    // Only the area is painted: the cables in it as the rest of the picture
    // shows them, and what changed since left for the next update to show
    // everywhere.
    ctx->setClipRect(area);
    cableSet_->redraw(ctx, area);
    ctx->setClipRect(CRect(0, 0, width_, height_));
}

// Counts the updates with moving cables: ten of them within a second keep
// the shaded highlight, slower ones drop it.
void ACablePanel::MesureQualite()
{
    const std::int64_t now = getTimeMillis();
    // -1 means no series is running, so this update only starts the clock. An update with still
    // cables also resets it to -1.
    if (qualityCounter_ == -1)
    {
        qualityCounter_ = 0;
        qualityStart_ = now;
    }
    else if (cableSet_->hasChanged())
    {
        // Post-increment: the check fires on the kQualityUpdates-th moving update after the start.
        // The elapsed time against kQualityWindow sets the quality, then a new series begins.
        if (qualityCounter_++ == kQualityUpdates - 1)
        {
            cableSet_->physics().renderingQuality = now - qualityStart_ <= kQualityWindow;
            qualityCounter_ = -1;
        }
    }
    else
        qualityCounter_ = -1;
}

void ACablePanel::update(VSTGUI::CDrawContext* ctx, int x, int y, CRect& changed)
{
    MesureQualite();
    Fond();
    // A stale panel is painted in full and reported as wholly changed; the partial paths below are
    // skipped.
    if (!AComponent::isUpToDate())
    {
        setUpToDate(true);
        paint(ctx, x, y);
        changed = rectangleA(x, y);
        return;
    }
    if (!getRemovedArea().isEmpty())
    {
        // Areas left by removed widgets start the changed rectangle in panel coordinates; the copy
        // of it is offset to the screen for painting.
        changed = getRemovedArea();
        clearRemovedArea();
        CRect zone = changed;
        zone.offset(x, y);
        paint(ctx, x, y, zone);
    }
    // The background holds the panel at its own origin.
    APanel::update(background_.get(), 0, 0, changed);
    const bool cablesBougent = cableSet_->hasChanged();
    if (changed.isEmpty() && !cablesBougent)
        return;
    // From here changed is in screen coordinates, like ctx.
    changed.offset(x, y);
    const CRect panneau(0, 0, width_, height_);
    ctx->setClipRect(panneau);
    if (cablesBougent)
    {
        CRect range;
        cableSet_->getChangeRange(range, panneau);
        // The cables' change range joins the widget change and is cut at the panel's right and
        // bottom edges; then the background and the cables are redrawn there.
        unionRect(changed, range);
        changed.right = std::min<VSTGUI::CCoord>(changed.right, width_);
        changed.bottom = std::min<VSTGUI::CCoord>(changed.bottom, height_);
        background_->copyFrom(ctx, changed, changed.getTopLeft());
        DessineCables(ctx, changed);
    }
    else
    {
        // With the cables still, only the changed widgets are restored from the copy, and just the
        // cables crossing them are redrawn inside that clip.
        background_->copyFrom(ctx, changed, changed.getTopLeft());
        ctx->setClipRect(changed);
        cableSet_->redraw(ctx, changed);
        ctx->setClipRect(panneau);
    }
    // With a window open, drawing is left clipped to that window's rectangle.
    if (window_ != nullptr)
        ctx->setClipRect(window_->rectangleA(x + window_->getX(), y + window_->getY()));
}

bool ACablePanel::isUpToDate()
{
    // Moving cables make the panel report not up to date, whatever its widgets say.
    if (cableSet_->hasChanged())
        return false;
    return APanel::isUpToDate();
}

void ACablePanel::idle()
{
    const std::int64_t now = getTimeMillis();
    InstrumentInterface* instrument = getInstrumentInterface();
    CableConnectionManager* manager = instrument != nullptr ? instrument->getConnectionManager() : nullptr;
    // The manager steps first, given the cable set; then the set advances with the same time
    // stamp.
    if (manager != nullptr)
        manager->idle(now, cableSet_.get());
    cableSet_->idle(now);
    APanel::idle();
}

bool ACablePanel::mouseMoved(int x, int y)
{
    cableSet_->setFingerPosition(x, y);
    return APanel::mouseMoved(x, y);
}

bool ACablePanel::mouseDragged(int x, int y)
{
    cableSet_->setFingerPosition(x, y);
    return APanel::mouseDragged(x, y);
}

bool ACablePanel::mousePressed(int x, int y, int buttons)
{
    // Hit-testing uses x, y plus the panel's position. A hit selects that cable and consumes the
    // press; a miss clears the selection and passes the press on.
    if (Cable* c = cableSet_->getCableAt(x + x_, y + y_))
    {
        cableSet_->setSelectedCable(c);
        return true;
    }
    cableSet_->setSelectedCable(nullptr);
    return APanel::mousePressed(x, y, buttons);
}

bool ACablePanel::onKeyDown(VstKeyCode& key)
{
    // Backspace and Delete are always consumed here, whether or not a cable is selected.
    if (key.virt == kVKeyBack || key.virt == kVKeyDelete)
    {
        cableSet_->deleteSelectedCable();
        return true;
    }
    return APanel::onKeyDown(key);
}

void ACablePanel::currentPositionChanged(int x, int y)
{
    // While lastWindowX_ is -1, the position is only recorded.
    if ((x != lastWindowX_ || y != lastWindowY_) && lastWindowX_ != -1)
    {
        // Cables swing opposite to the window's move, divided by kSwingDivisor and held at most
        // kSwingMax.
        const int dx = std::min((lastWindowX_ - x) / kSwingDivisor, kSwingMax);
        const int dy = std::min((lastWindowY_ - y) / kSwingDivisor, kSwingMax);
        cableSet_->moveCables(dx, dy);
    }
    lastWindowX_ = x;
    lastWindowY_ = y;
}

void ACablePanel::setCableTension(double tension)
{
    cableSet_->setCableTension(tension);
}

double ACablePanel::getCableTension() const
{
    return cableSet_->getCableTension();
}

void ACablePanel::setFingerActive(bool active)
{
    cableSet_->setFingerActive(active);
}

CableDisplayFilter* ACablePanel::getDisplayFilter()
{
    return cableSet_->getDisplayFilter();
}

void ACablePanel::setCableFilterAll(bool all)
{
    getDisplayFilter()->setAll(all);
}

void ACablePanel::setCableFilterSolo(bool solo)
{
    getDisplayFilter()->setSolo(solo);
}

void ACablePanel::Montre(int mask, bool show)
{
    // show unmasks the colour bits of mask and hide masks them; each colour setter below passes
    // its own mask.
    if (show)
        getDisplayFilter()->unmaskColor(mask);
    else
        getDisplayFilter()->maskColor(mask);
}

void ACablePanel::setCableFilterRed(bool show)
{
    Montre(CableDisplayFilter::kMaskRed, show);
}

void ACablePanel::setCableFilterYellow(bool show)
{
    Montre(CableDisplayFilter::kMaskYellow, show);
}

void ACablePanel::setCableFilterGreen(bool show)
{
    Montre(CableDisplayFilter::kMaskGreen, show);
}

void ACablePanel::setCableFilterBlue(bool show)
{
    Montre(CableDisplayFilter::kMaskBlue, show);
}

void ACablePanel::setCableFilterWhite(bool show)
{
    Montre(CableDisplayFilter::kMaskWhite, show);
}
