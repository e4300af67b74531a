/*
 * A bitmap button that repaints when its status changes, passes presses and releases to its
 * listener, and shows a name popup while the pointer hovers. mouseMoved stamps hoverStart_ and
 * asks for idle calls, and idle shows the popup once kDelaiSurvolMs has passed. Hiding a shown
 * popup records last_exited, which all buttons share, so a button entered within
 * kDelaiPassageBoutonMs shows its name at once.
 */
#include "AButton.h"

#include "AButtonListener.h"
#include "AButtonStyle.h"
#include "ANamePopup.h"
#include "APanel.h"
#include "CBitmap.h"
#include "ComponentConstants.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

using namespace composants;

// Shared by every button, so a popup hidden on one button shortens the wait on the next.
std::int64_t AButton::last_exited = 0;

AButton::AButton(AButtonStyle* style, InstrumentInterface* instrument) : style_(style), instrument_(instrument)
{
    setBounds(0, 0, style->width, style->height);
}

AButton::~AButton() = default;

void AButton::setLookOption(int look)
{
    look_ = look;
    repaint();
}

void AButton::setStatus(int status)
{
    // An unchanged status causes no repaint.
    if (status == status_)
        return;
    status_ = status;
    repaint();
}

bool AButton::mousePressed(int, int, int buttons)
{
    if (!isEnabled())
        return false;
    // The status is set before the listener is told, so the listener already sees the pressed
    // frame.
    if (momentary_)
        setStatus(1);
    if (listener_ != nullptr)
        listener_->buttonPressed(this, buttons);
    return true;
}

bool AButton::mouseReleased(int, int)
{
    if (listener_ != nullptr)
        listener_->buttonReleased(this);
    if (momentary_)
        setStatus(0);
    return true;
}

bool AButton::mouseMoved(int, int)
{
    // A nonzero hoverStart_ means a hover is already being timed, so further moves do not restart
    // the wait.
    if (!isEnabled() || hoverStart_ != 0 || instrument_ == nullptr || !instrument_->controlPopupOnMouseOver())
        return true;
    const std::int64_t now = getTimeMillis();
    hoverStart_ = now;
    demandeIdle(true);
    // The name shows at once only when another popup was hidden within kDelaiPassageBoutonMs.
    if (now - last_exited <= kDelaiPassageBoutonMs)
        showControlPopup();
    return true;
}

void AButton::idle()
{
    if (hoverStart_ != 0 && getTimeMillis() - hoverStart_ > kDelaiSurvolMs)
        showControlPopup();
    // Idle calls are requested again only while a hover is still being timed.
    demandeIdle(hoverStart_ != 0);
}

bool AButton::mouseExited()
{
    hideControlPopup();
    return true;
}

void AButton::showControlPopup()
{
    // Both stamps are cleared even when no popup is made, which stops the idle timing and ends the
    // fast pass to the next button.
    hoverStart_ = 0;
    last_exited = 0;
    APanel* p = popups::panneauDe(*this);
    if (p == nullptr || name_.empty() || popup_)
        return;
    popup_ = std::make_unique<ANamePopup>(name_);
    popups::place(*this, *popup_, kLimitePopupBoutonX, kLimitePopupY);
    // If the panel refuses the window, the popup is dropped so that a later hover can try again.
    if (!p->showWindow(popup_.get()))
        popup_.reset();
}

void AButton::hideControlPopup()
{
    hoverStart_ = 0;
    if (!popup_)
        return;
    // last_exited is set only when a popup was actually shown.
    last_exited = getTimeMillis();
    if (APanel* p = popups::panneauDe(*this))
        p->hideWindow(popup_.get());
    popup_.reset();
}

void AButton::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!isVisible())
        return;
    VSTGUI::CRect r = rectangleA(x, y);
    APanel* p = popups::panneauDe(*this);
    // The overlay frame for the status is drawn between an opaque background and a second
    // background pass at kAlphaVoile, which partly covers it.
    if (style_->overlay != nullptr && p != nullptr)
    {
        const VSTGUI::CPoint coin(x_, y_);
        p->paintBack(ctx, r, coin, kAlphaOpaque);
        style_->overlay->drawTransparent(ctx, r, VSTGUI::CPoint(0, static_cast<VSTGUI::CCoord>(style_->height) * status_));
        p->paintBack(ctx, r, coin, kAlphaVoile);
    }
    // The disabled bitmap takes the place of the normal frames while the button is disabled.
    if (!isEnabled() && style_->disabled != nullptr)
        style_->disabled->drawTransparent(ctx, r);
    else if (style_->bitmap != nullptr)
        style_->bitmap->drawTransparent(ctx, r, VSTGUI::CPoint(0, style_->getOffset(status_, look_)));
}
