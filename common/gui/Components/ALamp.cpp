#include "ALamp.h"

#include <algorithm>

#include "ASwitchStyle.h"
#include "CBitmap.h"
#include "ComponentConstants.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"

ALamp::ALamp(ASwitchStyle* style) : style_(style)
{
    setBounds(0, 0, style->width, style->height);
    // A lamp follows its LED, or goes out after its time, in its idle.
    demandeIdle(true);
}

ALamp::ALamp(ASwitchStyle* style, InstrumentInterface* instrument, int led)
    : style_(style), instrument_(instrument), led_(led)
{
    setBounds(0, 0, style->width, style->height);
    // A lamp follows its LED, or goes out after its time, in its idle.
    demandeIdle(true);
}

void ALamp::setStyle(ASwitchStyle* style)
{
    style_ = style;
    repaint();
}

void ALamp::setValue(int state)
{
    apply(state, getTimeMillis());
}

void ALamp::apply(int state, std::int64_t now)
{
    if (state != 0)
    {
        offPending_ = false;
        earliestOff_ = now + composants::kDureeMinLampeMs;
    }
    if (state == shown_)
        return;
    if (state != 0)
    {
        shown_ = state;
        repaint();
    }
    else if (now > earliestOff_)
    {
        shown_ = 0;
        offPending_ = false;
        repaint();
    }
    else
        offPending_ = true;
}

void ALamp::idle()
{
    // Most lamps are dark and stay so: the clock is read only for a lamp
    // that is lit, goes on or waits to go out.
    if (instrument_ != nullptr)
    {
        const int etat = instrument_->getEtatLed(led_);
        if (etat != 0 || shown_ != 0)
            apply(etat, getTimeMillis());
    }
    else if (offPending_ && getTimeMillis() > earliestOff_)
    {
        shown_ = 0;
        offPending_ = false;
        repaint();
    }
}

void ALamp::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (style_->bitmap == nullptr)
        return;
    const int frames = std::max(1, style_->positions);
    const int frame = std::clamp(style_->reversed ? frames - 1 - shown_ : shown_, 0, frames - 1);
    const VSTGUI::CPoint source(0, static_cast<VSTGUI::CCoord>(frame) * style_->height);
    const VSTGUI::CRect r = rectangleA(x, y);
    if (style_->transparent)
        style_->bitmap->drawTransparent(ctx, r, source);
    else
        style_->bitmap->draw(ctx, r, source);
}
