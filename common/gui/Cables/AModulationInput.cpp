/*
 * The modulation-amount input jack. A press on the rim of a plugged jack starts an amount drag and
 * shows a value popup beside the jack. A press in the central square, or anywhere on an unplugged
 * jack, goes to the ordinary cable handling. The press sets dragMode_, which decides where the
 * later drag and release calls go. Release ends the automation gesture and drops the popup.
 * Painting picks a ring frame from the amount and then draws the highlight outline over it.
 */
#include "AModulationInput.h"

#include <algorithm>
#include <cmath>

#include "ACableConnectorStyle.h"
#include "AControlPopup.h"
#include "APanel.h"
#include "CDrawContext.h"
#include "CableConnectionManager.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

AModulationInput::AModulationInput(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter,
                                   int amountParameter, const std::string& name, int kindFlags)
    : ACableInput(style, instrument, parameter, name, kindFlags), amountParameter_(amountParameter),
      dragScale_(composants::kCourseNormale), highlightIndex_(composants::kSansSurbrillance)
{
    // Registers this jack as a listener for the amount parameter, whose changes arrive in
    // setParameter below. Without an instrument or a GUI interface, no listener is added.
    if (instrument != nullptr && instrument->getGuiInterface() != nullptr)
        instrument->getGuiInterface()->addParameterListener(amountParameter, this);
}

AModulationInput::~AModulationInput() = default;

void AModulationInput::setParameter(int index, float value)
{
    // The amount only chooses the ring frame, so a repaint is all it needs. Every other index, the
    // connection parameter included, goes to the base input.
    if (index == amountParameter_)
        repaint();
    else
        ACableInput::setParameter(index, value);
}

void AModulationInput::setHighlight(float value)
{
    // The value is truncated toward zero: -1.0 gives -1 and 2.7 gives 2. exchange returns the old
    // index, so repeating the same index costs no repaint.
    const int indice = static_cast<int>(value);
    if (highlightIndex_.exchange(indice, std::memory_order_acq_rel) == indice)
        return;
    // The outline lies over the panel's drawing: the panel repaints it away.
    AContainer* c = getContainer();
    APanel* panneau = c != nullptr ? c->getPanel() : nullptr;
    // Only a negative value, which clears the outline, goes to the panel. Without a container or a
    // panel, the jack repaints itself.
    if (value < 0.0f && panneau != nullptr)
        panneau->repaint();
    else
        repaint();
}

int AModulationInput::frame()
{
    // The last frame index of the ring strip. max keeps it at 0 for a style with no frames, so the
    // clamps below always have a valid range.
    const int derniere = std::max(0, style_->ringFrames - 1);
    // A negative connection value means unplugged. The jack then shows frame 31, or the strip's
    // last frame if the strip is shorter.
    if (getValue() < 0.0f)
        return std::min(kFrameUnplugged, derniere);
    const float amount = instrumentInterface_->getParameter(amountParameter_);
    // The amount (0..1) is scaled onto the strip. With 32 frames, derniere is 31 and an amount of
    // 0.5 gives 15, since the cast truncates. The clamp keeps amounts outside 0..1 on the strip.
    return std::clamp(static_cast<int>(derniere * amount), 0, derniere);
}

void AModulationInput::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    PeintFond(ctx, x, y);
    // The frames are stacked vertically, each style_->height pixels tall, so frame 3 starts 3 ×
    // height pixels down.
    DessineImage(style_->bitmap, ctx, x, y, frame() * style_->height);
    DessineSurbrillance(ctx, x, y, 0);
    const int indice = getHighlightIndex();
    // Indices outside 0..kNbrSurbrillances-1, negative ones included, draw no outline.
    if (indice >= 0 && indice < composants::kNbrSurbrillances)
    {
        ctx->setFrameColor(composants::kCouleursSurbrillance[indice]);
        // The right and bottom edges are one less than width and height, so the stroke stays
        // inside the jack's own area.
        ctx->drawRect(VSTGUI::CRect(x, y, x + style_->width - 1, y + style_->height - 1), VSTGUI::kDrawStroked);
    }
}

void AModulationInput::DebutReglage(int x, int y, int buttons)
{
    dragOriginX_ = x;
    dragOriginY_ = y;
    dragOriginValue_ = instrumentInterface_->getParameter(amountParameter_);
    dragMode_ = kDragAmount;
    // The drag divides the pointer's vertical travel by dragScale_, so this value is the number of
    // pixels for the full 0..1 range. Buttons in kMenuButtons choose kCourseFine; any other press
    // uses kCourseNormale.
    dragScale_ = (buttons & kMenuButtons) != 0 ? composants::kCourseFine : composants::kCourseNormale;
    // Paired with endParameterAutomated in mouseReleased, which runs only while dragMode_ is still
    // kDragAmount.
    instrumentInterface_->beginParameterAutomated(amountParameter_);
    AContainer* c = getContainer();
    APanel* panneau = c != nullptr ? c->getPanel() : nullptr;
    // Without a panel the amount can still be dragged, but no popup is shown.
    if (panneau == nullptr)
        return;
    popup_ = std::make_unique<AControlPopup>(instrumentInterface_, amountParameter_, -1, nullptr, nullptr);
    // The tests use the jack's absolute position, but the popup is placed in container coordinates
    // (x_, y_). It goes to the right or below while the jack lies before the limits, and to the
    // left or above past them.
    const int px = getAbsolutePosX(false) < composants::kLimitePopupX ? x_ + width_ : x_ - popup_->getWidth();
    const int py = getAbsolutePosY(false) < composants::kLimitePopupY ? y_ + height_ : y_ - popup_->getHeight();
    popup_->setLocation(px, py);
    panneau->showWindow(popup_.get());
}

bool AModulationInput::mousePressed(int x, int y, int buttons)
{
    if (!isEnabled())
        return false;
    const float connexion = getValue();
    // Learn mode takes precedence over everything else, and it learns the amount parameter, not
    // the connection parameter.
    if (isAssignable() && instrumentInterface_->isLearningControl())
    {
        instrumentInterface_->openLearnWindow(this, amountParameter_);
        instrumentInterface_->startLearningControl(amountParameter_);
        return true;
    }
    // The bounds are inclusive, in jack coordinates: (10, 10) is in the centre, while (2, 10) is
    // on the rim.
    const bool centre = x >= kCentreMin && x <= kCentreMax && y >= kCentreMin && y <= kCentreMax;
    // An unplugged jack has no amount to drag, so its whole face takes cables.
    if (connexion >= 0.0f && !centre)
    {
        DebutReglage(x, y, buttons);
        return true;
    }
    // Set before PresseJack so that the following drag and release go to the cable handling.
    dragMode_ = kDragCable;
    PresseJack<ACableInput>(this, x, y, buttons);
    return true;
}

bool AModulationInput::mouseDragged(int x, int y)
{
    // A disabled jack still reports the drag as handled, so it does not pass on to other
    // components.
    if (!isEnabled())
        return true;
    if (dragMode_ == kDragAmount)
    {
        // Moving up raises the amount. For example, with an origin value of 0.5 and a dragScale_
        // of 200, moving 50 px up gives 0.5 + 50/200 = 0.75. The result is clamped to 0..1.
        const double amount = std::clamp(dragOriginValue_ - (y - dragOriginY_) / dragScale_, 0.0, 1.0);
        instrumentInterface_->setParameter(amountParameter_, static_cast<float>(amount));
        if (popup_)
            popup_->valueChanged();
        repaint();
    }
    else if (dragMode_ == kDragCable)
        ACable::mouseDragged(x, y);
    return true;
}

bool AModulationInput::mouseReleased(int x, int y)
{
    // Calls the cable base's release directly, skipping ACableInput.
    if (dragMode_ == kDragCable)
        ACable::mouseReleased(x, y);
    else
    {
        // A release after kDragNone, such as after a learn press, ends no automation it never
        // began.
        if (dragMode_ == kDragAmount)
            instrumentInterface_->endParameterAutomated(amountParameter_);
        if (popup_)
        {
            AContainer* c = getContainer();
            if (APanel* panneau = c != nullptr ? c->getPanel() : nullptr)
                panneau->hideWindow(nullptr);
            // The panel's window is hidden before the popup is destroyed.
            popup_.reset();
        }
    }
    dragMode_ = kDragNone;
    return true;
}
