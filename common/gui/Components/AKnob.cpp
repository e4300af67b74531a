/*
 * Implements the bitmap knob: the parameter's value picks one of the style's stacked frames,
 * cached in the atomic frame_ that echoes from the instrument's listeners update and paint reads.
 * A press chooses the mode (linear drag, absolute angle or relative angle) and the parameter
 * edited, then opens one automation bracket through beginGesture; drags write through setValue and
 * the release closes the bracket. idle drives the spring-back ramp and the delayed hover popup,
 * asking for idle passes only while one of them is pending. The double knob reuses storeFrame,
 * angleOf, modeOf and the gesture helpers.
 */
#include "AKnob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AControlPopup.h"
#include "AKnobStyle.h"
#include "APanel.h"
#include "CBitmap.h"
#include "CButtonState.h"
#include "CDrawContext.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

using namespace composants;

namespace
{
constexpr float kDeuxPi = 6.2831855f;
// The wrap guard: near one end, a reading near the other end is refused.
constexpr float kGardeHaut = 0.9f;
constexpr float kGardeBas = 0.1f;
// Example: previous 0.95 with a reading of 0.05 keeps 0.95, so crossing the dial's gap cannot jump
// from top to bottom in one step.
constexpr float kSautVersBas = 0.3f;
constexpr float kSautVersHaut = 0.7f;
constexpr long kFin = VSTGUI::kRButton | VSTGUI::kShift;
// No press yet: far enough back that no double click can match it.
constexpr std::int64_t kJamais = std::numeric_limits<std::int64_t>::min() / 2;

// Holds a value to 0..1 and narrows it to float.
float Borne(double v)
{
    return static_cast<float>(std::clamp(v, 0.0, 1.0));
}
} // namespace

// Spring-back, angles, centre and circular are copied from the style once here; setStyle later
// changes only the look and size.
AKnob::AKnob(AKnobStyle* style, InstrumentInterface* instrument, int parameter, int secondary, bool assignable)
    : AAssignableComponent(assignable), current_(parameter), primary_(parameter), secondary_(secondary),
      primaryControllable_(instrument->isMidiControlable(parameter)), dragRange_(kCourseNormale),
      lastPress_(kJamais), style_(style), instrument_(instrument),
      springBack_(style->springBack), startAngle_(style->startAngle), endAngle_(style->endAngle),
      centreX_(style->centreX), centreY_(style->centreY), circular_(style->circular)
{
    setBounds(0, 0, style->width, style->height);
    // The first frame comes from the current value, before any echo arrives.
    frame_.store(computeFrame(instrument->getParameter(parameter), style->frames));
    registerFor(parameter);
    if (secondary >= 0)
        registerFor(secondary);
    popup_ = std::make_unique<AControlPopup>(instrument, parameter, secondary);
}

AKnob::~AKnob()
{
    unregisterFrom(primary_);
    if (secondary_ >= 0)
        unregisterFrom(secondary_);
}

void AKnob::registerFor(int index)
{
    if (GuiInterface* gui = instrument_->getGuiInterface())
        gui->addParameterListener(index, this);
}

void AKnob::unregisterFrom(int index)
{
    if (GuiInterface* gui = instrument_->getGuiInterface())
        gui->removeParameterListener(index, this);
}

// Examples with 31 frames: 0.5 gives 15, 1.0 gives 31 and is held to 30, and 0, negatives or NaN
// give 0.
int AKnob::computeFrame(float value, int frames)
{
    if (!(value > 0.0f))
        return 0;
    const int f = value >= static_cast<float>(frames) ? frames : static_cast<int>(value * static_cast<float>(frames));
    return std::max(0, std::min(frames - 1, f));
}

void AKnob::storeFrame(int frame)
{
    // frame_ is written by echoes as well as by the knob's own edits; the exchange repaints only
    // when the frame really changed.
    if (frame_.exchange(frame, std::memory_order_acq_rel) != frame)
        repaint();
}

void AKnob::setStyle(AKnobStyle* style)
{
    style_ = style;
    width_ = style->width;
    height_ = style->height;
    // Recomputes the frame, since the new style may have a different frame count.
    setParameter(current_, getValue());
}

float AKnob::getValue()
{
    return instrument_->getParameter(current_);
}

void AKnob::setValue(float value)
{
    instrument_->setParameter(current_, value);
    // Editing the secondary parameter leaves the dial alone; the frame follows the primary only.
    if (current_ != secondary_ || secondary_ < 0)
        storeFrame(computeFrame(value, style_->frames));
}

void AKnob::setParameter(int index, float value)
{
    // Every echo, for either parameter, refreshes the popup, but only the primary moves the frame.
    if (popup_)
        popup_->valueChanged();
    if (index == primary_)
        storeFrame(computeFrame(value, style_->frames));
}

void AKnob::setHighlight(float value)
{
    if (highlight_.set(value))
        repaint();
}

void AKnob::update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed)
{
    highlight_.honour(*this);
    AComponent::update(ctx, x, y, changed);
}

void AKnob::changeParameterId(int id)
{
    // The listener moves from the old primary to the new one and current_ follows; the secondary
    // is kept.
    unregisterFrom(primary_);
    primary_ = current_ = id;
    registerFor(id);
}

void AKnob::refresh()
{
    float value = 0.0f;
    bool multiple = false;
    instrument_->getMultiParameter(current_, value, multiple);
    // A change in the multiple flag alone forces a repaint, because setParameter repaints only
    // when the frame changes.
    const bool changed = multiple_.exchange(multiple, std::memory_order_acq_rel) != multiple;
    setParameter(current_, value);
    if (changed)
        repaint();
}

void AKnob::setRelativeChoices(AChoice* first, AChoice* second)
{
    choices_[0] = first;
    choices_[1] = second;
}

// t grows clockwise from straight below: pointer below gives 0, left π/2, above π, right 3π/2. A
// pointer on the centre has no angle and returns false.
bool AKnob::angleOf(int x, int y, float& t) const
{
    const int dx = x - centreX_;
    const int dy = y - centreY_;
    if (dx == 0 && dy == 0)
        return false;
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    float a = std::acos(static_cast<float>(dy) / d);
    if (static_cast<float>(dx) / d <= 0.0f)
        a = kDeuxPi - a;
    while (a < 0.0f)
        a += kDeuxPi;
    t = kDeuxPi - a;
    return true;
}

float AKnob::getValueFromPosition(int x, int y, float previous)
{
    float t = 0.0f;
    // Linear mode, or a pointer on the centre, keeps the current value.
    if (mode_ == InstrumentInterface::kKnobLineaire || !angleOf(x, y, t))
        return getValue();
    float r = 0.0f;
    if (mode_ == InstrumentInterface::kKnobCirculaireRelatif)
    {
        // A full turn spans 0..1; the press offset is taken off and the result wrapped back into
        // 0..1, so the value does not jump when the drag starts.
        r = t >= kDeuxPi ? 1.0f : std::max(t, 0.0f) / kDeuxPi;
        if (previous > -0.5f)
        {
            r -= offset_;
            if (r < 0.0f)
                r += 1.0f;
            else if (r > 1.0f)
                r -= 1.0f;
        }
    }
    else
        r = (std::clamp(t, startAngle_, endAngle_) - startAngle_) / (endAngle_ - startAngle_);
    // A previous of −1, as at press, asks for the raw reading with no wrap guard.
    if (previous <= -0.5f)
        return r;
    if (!style_->stepped)
    {
        if (previous > kGardeHaut && r < kSautVersBas)
            r = previous;
        if (previous < kGardeBas && r > kSautVersHaut)
            r = previous;
    }
    return r;
}

int AKnob::modeOf(int buttons)
{
    // Alt turns linear into absolute circular and any circular mode into linear; a style that is
    // not circular is always linear.
    int mode = instrument_->getKnobMode();
    if ((buttons & VSTGUI::kAlt) != 0)
        mode = mode == InstrumentInterface::kKnobLineaire ? InstrumentInterface::kKnobCirculaire
                                                          : InstrumentInterface::kKnobLineaire;
    if (!circular_)
        mode = InstrumentInterface::kKnobLineaire;
    return mode;
}

void AKnob::beginGesture(int index)
{
    // Any open bracket is closed first, so at most one is open at a time.
    endGesture();
    gestureIndex_ = index;
    instrument_->beginParameterAutomated(index);
}

void AKnob::endGesture()
{
    // gestureIndex_ −1 means no bracket is open.
    if (gestureIndex_ < 0)
        return;
    instrument_->endParameterAutomated(gestureIndex_);
    gestureIndex_ = -1;
}

bool AKnob::learnClick(int parameter)
{
    if (!isAssignable() || !instrument_->isLearningControl())
        return false;
    instrument_->openLearnWindow(this, parameter);
    instrument_->startLearningControl(parameter);
    return true;
}

bool AKnob::mousePressed(int x, int y, int buttons)
{
    if (!isEnabled())
        return false;
    // Cleared here so the release can tell a plain click, which may step the knob, from a drag or
    // a double click.
    setMouseHandled(false);
    hoverStart_ = 0;
    const bool fin = (buttons & kFin) != 0;
    // Learning targets the secondary only with Shift, not the right button, and only when the
    // primary is controllable.
    const bool secondaire = secondary_ >= 0 && primaryControllable_ && (buttons & VSTGUI::kShift) != 0;
    if (learnClick(secondaire ? secondary_ : primary_))
        return true;
    // Two presses closer than doubleClickTime ms reset the value to the style's default in its own
    // bracket; the press is marked handled so its release does not step.
    if (style_->doubleClickTime > 0)
    {
        const std::int64_t now = getTimeMillis();
        if (now - lastPress_ < style_->doubleClickTime)
        {
            instrument_->beginParameterAutomated(current_);
            setValue(style_->defaultValue);
            instrument_->endParameterAutomated(current_);
        }
        lastPress_ = now;
        setMouseHandled(true);
    }
    mode_ = modeOf(buttons);
    dragRange_ = kCourseNormale;
    // Fine with a secondary edits that secondary at the normal range; without one it edits the
    // primary at the fine range.
    if (fin && secondary_ >= 0)
        current_ = secondary_;
    else
    {
        current_ = primary_;
        if (fin)
            dragRange_ = kCourseFine;
    }
    // The baseline the linear drag measures from.
    pressValue_ = instrument_->getParameter(current_);
    beginGesture(current_);
    springActive_ = false;
    dragging_.store(true, std::memory_order_release);
    pressY_ = y;
    // Relative mode records the gap between the reading and the value so the first drag does not
    // jump; absolute mode jumps to the pointer at once.
    if (mode_ == InstrumentInterface::kKnobCirculaireRelatif)
    {
        float t = 0.0f;
        offset_ = angleOf(x, y, t) ? getValueFromPosition(x, y, -1.0f) - getValue() : 0.0f;
    }
    else if (mode_ == InstrumentInterface::kKnobCirculaire)
        setValue(getValueFromPosition(x, y, getValue()));
    if (instrument_->controlPopupOnMouseClic())
        showControlPopup();
    return true;
}

bool AKnob::mouseDragged(int x, int y)
{
    if (!isEnabled())
        return false;
    if (!isDragging())
        return true;
    // An edit by drag ends the multiple-value display.
    multiple_.store(false, std::memory_order_release);
    float v = 0.0f;
    // Moving up by dragRange_ pixels raises the value by a whole range, held to 0..1.
    if (mode_ == InstrumentInterface::kKnobLineaire)
        v = Borne(static_cast<double>(pressValue_) - static_cast<double>(y - pressY_) / dragRange_);
    else
        v = getValueFromPosition(x, y, getValue());
    setValue(v);
    setMouseHandled(true);
    return true;
}

bool AKnob::mouseReleased(int, int)
{
    hideControlPopup();
    dragging_.store(false, std::memory_order_release);
    // A release whose press began nothing (a learn click, a disabled knob)
    // writes nothing and ends nothing.
    if (gestureIndex_ < 0)
    {
        current_ = primary_;
        return true;
    }
    // A plain click on a stepOnClick style advances one frame and wraps: with 4 frames, 0.75
    // becomes 1.0 and so 0.
    if (!isMouseHandled() && style_->stepOnClick)
    {
        float v = getValue() + 1.0f / static_cast<float>(style_->frames);
        if (v >= 1.0f)
            v = 0.0f;
        setValue(v);
    }
    endGesture();
    if (springBack_)
    {
        // The ramp starts from the value at release and runs in idle.
        springActive_ = true;
        demandeIdle(true);
        releaseTime_ = getTimeMillis();
        releaseValue_ = getValue();
    }
    // Back on the primary, so wheel and later presses start from it.
    current_ = primary_;
    return true;
}

bool AKnob::onWheel(int, int, float distance)
{
    // Each wheel step is its own begin/end bracket on the parameter editedIndex names.
    const int index = editedIndex();
    instrument_->beginParameterAutomated(index);
    setValue(Borne(static_cast<double>(getValue()) + static_cast<double>(distance * kPasMolette)));
    instrument_->endParameterAutomated(index);
    return true;
}

void AKnob::idle()
{
    // Only a knob springing back or hovered waits on the clock; one that
    // waits no more stops asking for the pass.
    if (!springActive_ && hoverStart_ == 0)
    {
        demandeIdle(false);
        return;
    }
    const std::int64_t now = getTimeMillis();
    // The value moves linearly from the release value to kValeurRepos over kDureeRetourMs, halfway
    // at half the time, and lands exactly on kValeurRepos once the time is past.
    if (springActive_)
    {
        const std::int64_t e = now - releaseTime_;
        if (e > kDureeRetourMs)
        {
            springActive_ = false;
            setValue(kValeurRepos);
        }
        else
            setValue(releaseValue_ + (kValeurRepos - releaseValue_) * static_cast<float>(e) /
                                         static_cast<float>(kDureeRetourMs));
    }
    // The hover popup opens once the pointer has rested kDelaiSurvolMs.
    if (hoverStart_ != 0 && now - hoverStart_ > kDelaiSurvolMs)
    {
        hoverStart_ = 0;
        showControlPopup();
    }
    demandeIdle(springActive_ || hoverStart_ != 0);
}

bool AKnob::mouseMoved(int, int)
{
    // The hover clock starts once per hover; a press or hidePopup clears it.
    if (isEnabled() && hoverStart_ == 0 && instrument_->controlPopupOnMouseOver())
    {
        hoverStart_ = getTimeMillis();
        demandeIdle(true);
    }
    return true;
}

bool AKnob::mouseExited()
{
    hideControlPopup();
    return true;
}

void AKnob::showPopup(AWindow& popup)
{
    APanel* p = popups::panneauDe(*this);
    // Without a panel the popup has nowhere to show.
    if (p == nullptr)
        return;
    popups::place(*this, popup, kLimitePopupX, kLimitePopupY);
    p->showWindow(&popup);
}

void AKnob::hidePopup(AWindow* popup)
{
    // Clearing the hover start keeps a pending hover from reopening the popup just hidden.
    hoverStart_ = 0;
    if (APanel* p = popups::panneauDe(*this))
        if (popup != nullptr)
            p->hideWindow(popup);
}

void AKnob::showControlPopup()
{
    if (popups::panneauDe(*this) == nullptr)
        return;
    // The popup is built again if it is missing.
    if (!popup_)
        popup_ = std::make_unique<AControlPopup>(instrument_, primary_, secondary_);
    showPopup(*popup_);
}

void AKnob::hideControlPopup()
{
    hidePopup(popup_.get());
}

void AKnob::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!isVisible())
        return;
    const VSTGUI::CRect r = rectangleA(x, y);
    VSTGUI::CRect zone = r;
    const int frames = std::max(1, style_->frames);
    // The frame is held inside the strip and mirrored for a reversed style: frame 5 of 31 becomes
    // 25.
    int n = std::clamp(getCurrentFrame(), 0, frames - 1);
    if (style_->reversed)
        n = frames - 1 - n;
    const VSTGUI::CPoint source(0, static_cast<VSTGUI::CCoord>(n) * style_->height);
    const VSTGUI::CPoint coin(x_, y_);
    APanel* p = popups::panneauDe(*this);
    // The panel's background is painted first, fully opaque, under the knob.
    if (p != nullptr)
        p->paintBack(ctx, zone, coin, kAlphaOpaque);
    const bool multiple = isMultiple();
    // With an overlay, a multiple-value knob draws its bitmap before the panel's veil and so shows
    // dimmed; otherwise the bitmap is drawn after the veil at full strength.
    if (style_->overlay != nullptr)
    {
        style_->overlay->drawTransparent(ctx, r, source);
        if (multiple && style_->bitmap != nullptr)
            style_->bitmap->drawTransparent(ctx, r, source);
        if (p != nullptr)
            p->paintBack(ctx, zone, coin, kAlphaVoile);
    }
    if (!multiple && style_->bitmap != nullptr)
    {
        if (style_->transparent)
            style_->bitmap->drawTransparent(ctx, r, source);
        else
            style_->bitmap->draw(ctx, r, source);
    }
    const int h = getHighlight();
    // Any highlight outside the colour table draws no outline.
    if (h >= 0 && h < kNbrSurbrillances)
    {
        ctx->setFrameColor(kCouleursSurbrillance[h]);
        ctx->drawRect(VSTGUI::CRect(x, y, x + width_ - 1, y + height_ - 1), VSTGUI::kDrawStroked);
    }
}
