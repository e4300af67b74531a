/*
 * Drives a knob bound to a coarse and a fine parameter. Both values are cached in atomics,
 * refreshed from the instrument or from listener echoes, and folded by frameFor into one dial
 * frame that AKnob's storeFrame keeps. A press picks which of the two a gesture edits
 * (selection_), and editedIndex routes getValue, setValue and the automation bracket to it, so
 * AKnob's drag and wheel code runs unchanged on top. The frequency popup is repainted on every
 * write or echo so its read-out follows both values.
 */
#include "ADoubleKnob.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "AKnobStyle.h"
#include "AOscFreqPopup.h"
#include "CButtonState.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"

namespace
{
// Fine at 0 or 1 moves the dial by this share of the range below or above coarse.
constexpr float kEcartFin = 2.0f / 25.0f;
// Either the right button or Shift makes a press edit fine instead of coarse.
constexpr long kFin = VSTGUI::kRButton | VSTGUI::kShift;
} // namespace

ADoubleKnob::ADoubleKnob(AKnobStyle* style, InstrumentInterface* instrument, int coarse, int fine, bool assignable)
    : AKnob(style, instrument, coarse, -1, assignable), fine_(fine), coarseValue_(instrument->getParameter(coarse)),
      fineValue_(instrument->getParameter(fine))
{
    // Only the fine index is registered here: coarse goes to the base constructor as the knob's
    // primary, with no secondary, and is registered there.
    if (GuiInterface* gui = instrument->getGuiInterface())
        gui->addParameterListener(fine, this);
    // The name is copied at once: the instrument's answer lives only until
    // its next call.
    const char* nom = instrument->ParamName(coarse);
    std::snprintf(name_, sizeof name_, "%s", nom != nullptr ? nom : "");
    freqPopup_ = std::make_unique<AOscFreqPopup>(name_, instrument, coarse, fine);
    // The dial starts from the values read at construction, before any echo arrives.
    storeFrom(coarseValue_.load(), fineValue_.load());
}

ADoubleKnob::~ADoubleKnob()
{
    if (GuiInterface* gui = instrument()->getGuiInterface())
        gui->removeParameterListener(fine_, this);
}

int ADoubleKnob::frameFor(float coarse, float fine, int frames)
{
    // Worked example, coarse 0.5 and 51 frames: fine 1 gives v = 0.5 + 0.5 × 0.08 = 0.54 and frame
    // 50 × 0.54 = 27, fine 0 gives 23, fine 0.5 leaves 25. The clamp keeps a coarse near 0 or 1
    // with an off-centre fine inside the strip.
    const float v = coarse + (fine - 0.5f) * kEcartFin;
    const int f = static_cast<int>(std::roundf(static_cast<float>(frames - 1) * v));
    return std::clamp(f, 0, std::max(0, frames - 1));
}

void ADoubleKnob::storeFrom(float coarse, float fine)
{
    storeFrame(frameFor(coarse, fine, style()->frames));
}

int ADoubleKnob::editedIndex() const
{
    // Any selection other than fine edits coarse.
    return getSelection() == kFine ? fine_ : primary_;
}

void ADoubleKnob::updateFrame()
{
    // Both values are read back from the instrument rather than taken from the cached echoes, then
    // the dial and the knob are redrawn.
    coarseValue_.store(instrument()->getParameter(primary_), std::memory_order_release);
    fineValue_.store(instrument()->getParameter(fine_), std::memory_order_release);
    storeFrom(coarseValue_.load(), fineValue_.load());
    repaint();
}

float ADoubleKnob::getValue()
{
    return instrument()->getParameter(editedIndex());
}

void ADoubleKnob::setValue(float value)
{
    const int frames = style()->frames;
    // A stepped style truncates to the step below: with 5 frames, 0.6 becomes floor(4 × 0.6) / 4 =
    // 2 / 4 = 0.5.
    if (style()->stepped && frames > 1)
        value = static_cast<float>(static_cast<int>(static_cast<float>(frames - 1) * value)) /
                static_cast<float>(frames - 1);
    instrument()->setParameter(editedIndex(), value);
    freqPopup_->repaint();
    updateFrame();
}

void ADoubleKnob::setParameter(int index, float value)
{
    // Only the two bound indices count; any other index changes nothing, not even the popup.
    if (index == primary_)
        coarseValue_.store(value, std::memory_order_release);
    else if (index == fine_)
        fineValue_.store(value, std::memory_order_release);
    else
        return;
    storeFrom(coarseValue_.load(), fineValue_.load());
    freqPopup_->repaint();
    repaint();
    // Automation arriving during a drag must not move the drag to the other
    // parameter under the gesture's bracket: then echoes only redraw.
    if (!isDragging())
        selection_.store(index == fine_ ? kFine : kCoarse, std::memory_order_release);
}

bool ADoubleKnob::mousePressed(int x, int y, int buttons)
{
    hoverStart_ = 0;
    const bool fin = (buttons & kFin) != 0;
    // Learning fine needs a controllable coarse parameter and a fine index; otherwise the learn
    // click targets coarse.
    if (learnClick(fin && primaryControllable_ && fine_ >= 0 ? fine_ : primary_))
        return true;
    if (style()->doubleClickTime > 0)
    {
        const std::int64_t now = getTimeMillis();
        // Two presses closer than doubleClickTime ms reset coarse and fine together to the style's
        // default, each inside its own begin/end bracket; the press then goes on as a normal
        // gesture.
        if (now - lastPress_ < style()->doubleClickTime)
        {
            instrument()->beginParameterAutomated(primary_);
            instrument()->beginParameterAutomated(fine_);
            instrument()->setParameter(primary_, style()->defaultValue);
            instrument()->setParameter(fine_, style()->defaultValue);
            instrument()->endParameterAutomated(primary_);
            instrument()->endParameterAutomated(fine_);
        }
        lastPress_ = now;
    }
    mode_ = modeOf(buttons);
    // The selection is set before beginGesture so the bracket opens on the parameter this drag
    // will write.
    selection_.store(fin ? kFine : kCoarse, std::memory_order_release);
    beginGesture(editedIndex());
    dragRange_ = composants::kCourseNormale;
    if (mode_ == InstrumentInterface::kKnobCirculaire)
        setValue(getValueFromPosition(x, y, getValue()));
    else
    {
        float t = 0.0f;
        // In the relative mode the offset keeps the first drag from jumping; a press on the exact
        // centre leaves it at 0, and the linear mode ignores it.
        offset_ = angleOf(x, y, t) ? getValueFromPosition(x, y, -1.0f) - getValue() : 0.0f;
        if (mode_ == InstrumentInterface::kKnobLineaire)
            offset_ = 0.0f;
    }
    dragging_.store(true, std::memory_order_release);
    // These are the baseline AKnob's linear drag measures from.
    pressY_ = y;
    pressValue_ = getValue();
    if (instrument()->controlPopupOnMouseClic())
        showControlPopup();
    updateFrame();
    return true;
}

bool ADoubleKnob::mouseReleased(int, int)
{
    // Closes the bracket opened at press; after a learn click none is open, so nothing is sent.
    endGesture();
    hideControlPopup();
    dragging_.store(false, std::memory_order_release);
    return true;
}

void ADoubleKnob::showControlPopup()
{
    showPopup(*freqPopup_);
}

void ADoubleKnob::hideControlPopup()
{
    hidePopup(freqPopup_.get());
}
