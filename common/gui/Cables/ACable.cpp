/*
 * Drawing and mouse handling shared by both jack kinds. Painting goes background, bitmap frame,
 * then an optional highlight ring. A press, drag or release becomes a call on the instrument's
 * connection manager, with the cursor moved into root-panel coordinates. Without a manager the
 * mouse handlers act on nothing but still claim the event.
 */
#include "ACable.h"

#include "ACableConnectorStyle.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "APanel.h"
#include "CableConnectionManager.h"
#include "CBitmap.h"
#include "CDrawContext.h"
#include "InstrumentInterface.h"

using VSTGUI::CPoint;
using VSTGUI::CRect;

namespace
{
constexpr VSTGUI::CColor kCouleurSurbrillance{224, 192, 0, 255};
}

ACable::ACable(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter, const std::string& name,
               int kindFlags, bool assignable)
    : AAssignableComponent(assignable), instrumentInterface_(instrument),
      connectionManager_(instrument != nullptr ? instrument->getConnectionManager() : nullptr), style_(style),
      parameter_(parameter), name_(name), kindFlags_(kindFlags)
{
    setBounds(0, 0, style->width, style->height);
}

void ACable::setHighLight(bool highlighted)
{
    highlighted_ = highlighted;
    repaint();
}

int ACable::centreX()
{
    return getAbsolutePosX(false) + width_ / 2;
}

int ACable::centreY()
{
    return getAbsolutePosY(false) + height_ / 2;
}

void ACable::PeintFond(VSTGUI::CDrawContext* ctx, int x, int y)
{
    AContainer* c = getContainer();
    APanel* panneau = c != nullptr ? c->getPanel() : nullptr;
    if (panneau == nullptr)
        return;
    // The panel paints its own background into this jack's rectangle, taking the jack's position
    // in the panel as the source offset.
    CRect r = rectangleA(x, y);
    panneau->paintBack(ctx, r, CPoint(x_, y_), 255);
}

void ACable::DessineImage(VSTGUI::CBitmap* bitmap, VSTGUI::CDrawContext* ctx, int x, int y, int sourceY)
{
    if (bitmap == nullptr)
        return;
    const CRect r = rectangleA(x, y);
    // sourceY picks a frame row of a vertically stacked bitmap; transparent styles leave out the
    // pure green the style set.
    if (style_->transparent)
        bitmap->drawTransparent(ctx, r, CPoint(0, sourceY));
    else
        bitmap->draw(ctx, r, CPoint(0, sourceY));
}

void ACable::DessineSurbrillance(VSTGUI::CDrawContext* ctx, int x, int y, int inset)
{
    if (!highlighted_)
        return;
    ctx->setFrameColor(kCouleurSurbrillance);
    // inset pulls the ellipse's right and bottom edges in so the stroke stays inside the jack;
    // both jack kinds pass 1.
    ctx->drawEllipse(CRect(x, y, x + width_ - inset, y + height_ - inset), VSTGUI::kDrawStroked);
}

template <class Jack>
bool ACable::PresseJack(Jack* jack, int x, int y, int buttons)
{
    if (connectionManager_ == nullptr)
        return false;
    // Non-audio jacks always get the menu; audio jacks get it only with a menu button.
    if (OuvreMenu(buttons))
        connectionManager_->connectionMenu(jack);
    else
        connectionManager_->startCable(jack, RacineX(x), RacineY(y));
    return true;
}

// Explicit instantiations, since the template's body is only in this file and both jack kinds call
// it.
template bool ACable::PresseJack<ACableInput>(ACableInput*, int, int, int);
template bool ACable::PresseJack<ACableOutput>(ACableOutput*, int, int, int);

bool ACable::mouseDragged(int x, int y)
{
    // A disabled jack ignores drags, but a release is still passed on, so a cable already started
    // can still be ended.
    if (isEnabled() && connectionManager_ != nullptr)
        connectionManager_->dragCable(RacineX(x), RacineY(y));
    return true;
}

bool ACable::mouseReleased(int x, int y)
{
    if (connectionManager_ != nullptr)
        connectionManager_->endCable(RacineX(x), RacineY(y));
    return true;
}
