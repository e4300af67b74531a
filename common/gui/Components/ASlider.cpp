/*
 * A fader that turns a normalised parameter into a handle offset in pixels and turns mouse moves
 * back into values. Instrument echoes reach setParameter and setHighlight, which only update
 * atomics and request a repaint; paint reads those atomics. A press starts a host automation
 * gesture, or in learn mode opens the learn window instead. A drag sets the value from the press
 * value plus the pixels moved divided by the current range. A release may step once, then ends the
 * gesture. Wheel moves bracket their own gesture. Hovering starts a timer that idle turns into the
 * value popup.
 */
#include "ASlider.h"

#include <algorithm>
#include <cmath>

#include "AControlPopup.h"
#include "APanel.h"
#include "ASliderStyle.h"
#include "CBitmap.h"
#include "CButtonState.h"
#include "CDrawContext.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

using namespace composants;

ASlider::ASlider(ASliderStyle* style, InstrumentInterface* instrument, int parameter, bool assignable)
    : AAssignableComponent(assignable), style_(style), instrument_(instrument), parameter_(parameter)
{
    // The size comes from the style; many sliders may share one style object.
    setBounds(0, 0, style->width, style->height);
    // A stepped slider moves a step per slider height, finely or not.
    normalRange_ = style->steps > 0 ? style->height : kCourseNormale;
    fineRange_ = style->steps > 0 ? style->height : kCourseFine;
    range_ = normalRange_;
    // The handle starts at the current value, so the first paint is right before any echo arrives.
    position_.store(positionFor(instrument->getParameter(parameter), style->travel, style->steps));
    // The destructor removes the listener under the same index; parameter_ does not change after
    // construction.
    if (GuiInterface* gui = instrument->getGuiInterface())
        gui->addParameterListener(parameter, this);
    // A single popup is built here and reused for every show and hide.
    popup_ = std::make_unique<AControlPopup>(instrument, parameter, -1);
}

ASlider::~ASlider()
{
    if (GuiInterface* gui = instrument_->getGuiInterface())
        gui->removeParameterListener(parameter_, this);
}

int ASlider::positionFor(float value, int travel, int steps)
{
    // A value that is no number (a host may send one) puts the handle at the
    // bottom, as 0 does: clamping lets it through, and turning it into a step
    // or a pixel would give no defined figure.
    const double v = std::isnan(value) ? 0.0 : std::clamp(static_cast<double>(value), 0.0, 1.0);
    // Continuous case: travel 100 and v 0.25 give 75 pixels down; v 1 gives 0, the top.
    if (steps <= 1)
        return static_cast<int>(travel * (1.0 - v));
    // Stepped case: the band is floor(v * steps), clamped so v 1 lands in the last band. For
    // example, steps 4, travel 90 and v 0.5 give k 2 and 90 * (1 - 2/3) = 30. Since steps is at
    // least 2 here, steps - 1 is never zero.
    const int k = std::clamp(static_cast<int>(v * steps), 0, steps - 1);
    return static_cast<int>(travel * (1.0 - static_cast<double>(k) / (steps - 1)));
}

void ASlider::storePosition(int position)
{
    // exchange returns the value it replaced, so a repeated echo of the same position does not
    // repaint.
    if (position_.exchange(position, std::memory_order_acq_rel) != position)
        repaint();
}

void ASlider::setParameter(int index, float value)
{
    // Echoes for other indices are ignored.
    if (index == parameter_)
        storePosition(positionFor(value, style_->travel, style_->steps));
}

void ASlider::setHighlight(float value)
{
    if (highlight_.set(value))
        repaint();
}

void ASlider::update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed)
{
    highlight_.honour(*this);
    AComponent::update(ctx, x, y, changed);
}

void ASlider::refresh()
{
    // getMultiParameter fills the value and tells whether several differing values are shown. A
    // change of that flag alone needs its own repaint, because setParameter repaints only when the
    // position moves.
    float value = 0.0f;
    bool multiple = false;
    instrument_->getMultiParameter(parameter_, value, multiple);
    const bool changed = multiple_.exchange(multiple, std::memory_order_acq_rel) != multiple;
    setParameter(parameter_, value);
    if (changed)
        repaint();
}

void ASlider::setValue(float value)
{
    // The instrument is written only when the value differs. The handle is then moved directly,
    // without waiting for the echo.
    if (value != instrument_->getParameter(parameter_))
        instrument_->setParameter(parameter_, value);
    popup_->valueChanged();
    storePosition(positionFor(value, style_->travel, style_->steps));
}

bool ASlider::mousePressed(int x, int y, int buttons)
{
    if (!isEnabled())
        return false;
    // Clearing the handled flag lets the release tell a plain click from a drag. Clearing
    // hoverStart_ keeps a pending hover popup from appearing after the click.
    setMouseHandled(false);
    hoverStart_ = 0;
    // A learn click begins no gesture, so gestureBegun_ stays false and dragging_ is unchanged;
    // the release then steps and ends nothing.
    if (isAssignable() && instrument_->isLearningControl())
    {
        instrument_->openLearnWindow(this, parameter_);
        instrument_->startLearningControl(parameter_);
        return true;
    }
    // A gesture left open by a press with no release is ended first, so begin and end calls stay
    // paired.
    if (gestureBegun_)
        instrument_->endParameterAutomated(parameter_);
    instrument_->beginParameterAutomated(parameter_);
    gestureBegun_ = true;
    // The right button or Shift selects the fine range, meaning more pixels for the full 0..1
    // sweep.
    range_ = (buttons & (VSTGUI::kRButton | VSTGUI::kShift)) != 0 ? fineRange_ : normalRange_;
    dragging_ = true;
    pressCoord_ = style_->horizontal ? x : y;
    // The drag works from this snapshot, not from the live value.
    pressValue_ = instrument_->getParameter(parameter_);
    if (instrument_->controlPopupOnMouseClic())
        showControlPopup();
    return true;
}

bool ASlider::mouseDragged(int x, int y)
{
    if (!isEnabled())
        return false;
    // Drags after a learn click are consumed without changing anything.
    if (!dragging_)
        return true;
    // Dragging sets one value, so the slider stops showing the several-values look.
    multiple_.store(false, std::memory_order_release);
    // The vertical case is negated so that moving up raises the value. For example, with range_
    // 200, dragging up 50 pixels adds 0.25. A stepped style uses its height as the range, so one
    // slider height sweeps the whole range.
    const double pas = style_->horizontal ? (x - pressCoord_) / range_ : -(y - pressCoord_) / range_;
    setValue(static_cast<float>(std::clamp(static_cast<double>(pressValue_) + pas, 0.0, 1.0)));
    // This marks the press as a drag, so the release will not step.
    setMouseHandled(true);
    return true;
}

bool ASlider::mouseReleased(int x, int y)
{
    // A release whose press began no gesture (a learn click) steps nothing
    // and ends nothing.
    if (gestureBegun_ && !isMouseHandled() && style_->stepOnClick && style_->steps > 0)
    {
        // Steps go up by default. With 3 or more steps, a click past the handle's pixel offset
        // steps down instead; with 2 steps, each click toggles.
        int direction = 1;
        const int clic = style_->horizontal ? x : y;
        if (style_->steps >= 3 && getHandlePosition() < clic)
            direction = -1;
        // The value wraps around. With steps 4, 0.75 + 0.25 reaches 1.0 and wraps to 0; 0 - 0.25
        // wraps to 1.0, which is the last band.
        float v = instrument_->getParameter(parameter_) + static_cast<float>(direction) / style_->steps;
        if (v >= 1.0f)
            v = 0.0f;
        else if (v < 0.0f)
            v = 1.0f;
        setValue(v);
    }
    // The flags and the popup are reset whether or not a gesture was open.
    if (gestureBegun_)
        instrument_->endParameterAutomated(parameter_);
    gestureBegun_ = false;
    hideControlPopup();
    dragging_ = false;
    return true;
}

bool ASlider::onWheel(int, int, float distance)
{
    // The wheel brackets its single change in its own begin and end calls, apart from any press
    // gesture.
    instrument_->beginParameterAutomated(parameter_);
    // Stepped: each unit of distance moves one step, for example 1/4 when steps is 4. Continuous:
    // distance is scaled by kPasMolette.
    const double pas = style_->steps > 0 ? static_cast<double>(distance) / style_->steps
                                         : static_cast<double>(distance * kPasMolette);
    setValue(static_cast<float>(std::clamp(instrument_->getParameter(parameter_) + pas, 0.0, 1.0)));
    instrument_->endParameterAutomated(parameter_);
    return true;
}

void ASlider::idle()
{
    // The popup is shown once, kDelaiSurvolMs after the hover began. Resetting hoverStart_ stops
    // it from showing again, and demandeIdle keeps idle calls coming only while a hover is
    // pending.
    if (hoverStart_ != 0 && getTimeMillis() - hoverStart_ > kDelaiSurvolMs)
    {
        hoverStart_ = 0;
        showControlPopup();
    }
    demandeIdle(hoverStart_ != 0);
}

bool ASlider::mouseMoved(int, int)
{
    // The timer starts once per hover. It is cleared by a press, by an exit through
    // hideControlPopup, or when it fires.
    if (isEnabled() && hoverStart_ == 0 && instrument_->controlPopupOnMouseOver())
    {
        hoverStart_ = getTimeMillis();
        demandeIdle(true);
    }
    return true;
}

bool ASlider::mouseExited()
{
    hideControlPopup();
    return true;
}

void ASlider::showControlPopup()
{
    APanel* p = popups::panneauDe(*this);
    // With no panel, or a parameter with an empty name, no popup is shown.
    if (p == nullptr || popups::copie(instrument_->ParamName(parameter_)).empty())
        return;
    popups::place(*this, *popup_, kLimitePopupX, kLimitePopupY);
    p->showWindow(popup_.get());
}

void ASlider::hideControlPopup()
{
    hoverStart_ = 0;
    if (APanel* p = popups::panneauDe(*this))
        p->hideWindow(popup_.get());
}

void ASlider::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!isVisible())
        return;
    VSTGUI::CRect r = rectangleA(x, y);
    APanel* p = popups::panneauDe(*this);
    // The background comes from the style's bitmap, or else from the panel's own background behind
    // the slider.
    if (style_->background != nullptr)
        style_->background->draw(ctx, r, VSTGUI::CPoint(style_->backgroundOffsetX, 0));
    else if (p != nullptr)
        p->paintBack(ctx, r, VSTGUI::CPoint(x_, y_), kAlphaOpaque);
    // Handle placement. Vertical: the handle moves down by pos from handleTop. Horizontal: its
    // left edge sits at travel - pos, so value 1 puts it at x + travel; for example, travel 100
    // and pos 25 put it at x + 75.
    const int pos = getHandlePosition();
    VSTGUI::CRect poignee;
    if (style_->horizontal)
        poignee = VSTGUI::CRect(x + style_->travel - pos, y, x + style_->travel - pos + style_->handleRight,
                                y + style_->handleBottom);
    else
        poignee = VSTGUI::CRect(x + style_->handleLeft, y + style_->handleTop + pos, x + style_->handleRight,
                                y + style_->handleBottom + pos);
    // When several values are shown, the handle is drawn under a kAlphaVoile layer of panel
    // background, so it looks veiled. Otherwise it is drawn last, on top. With no overlay or no
    // panel, a slider in that state draws no handle.
    const bool multiple = isMultiple();
    // The handle's top-left in the panel's coordinates, so paintBack takes the panel background
    // that lies under the handle.
    const VSTGUI::CPoint coinPoignee(poignee.left - x + x_, poignee.top - y + y_);
    if (style_->overlay != nullptr && p != nullptr)
    {
        p->paintBack(ctx, poignee, coinPoignee, kAlphaOpaque);
        style_->overlay->drawTransparent(ctx, poignee);
        if (multiple && style_->handle != nullptr)
            style_->handle->drawTransparent(ctx, poignee);
        p->paintBack(ctx, poignee, coinPoignee, kAlphaVoile);
    }
    if (!multiple && style_->handle != nullptr)
        style_->handle->drawTransparent(ctx, poignee);
    const int h = getHighlight();
    // An index in 0..kNbrSurbrillances-1 picks the frame colour; any other index, such as a
    // negative one, draws no frame.
    if (h >= 0 && h < kNbrSurbrillances)
    {
        ctx->setFrameColor(kCouleursSurbrillance[h]);
        ctx->drawRect(VSTGUI::CRect(x, y, x + width_ - 1, y + height_ - 1), VSTGUI::kDrawStroked);
    }
}
