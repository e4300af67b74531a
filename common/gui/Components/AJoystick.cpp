/*
 * Binds a two-parameter pad to the instrument. It listens for both parameters and caches their
 * values in atomics that echoes and its own writes update; paint draws the background, a stick
 * that follows X, and a cursor whose place and view come from both values. A press opens one
 * automation bracket per parameter and records the pointer and both values, each drag sets the
 * values from those press values plus the pointer's travel, and the release closes the brackets. A
 * learn click starts learning and still goes on into the drag.
 */
#include "AJoystick.h"

#include <algorithm>

#include "AJoystickStyle.h"
#include "CBitmap.h"
#include "CButtonState.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

namespace
{
// The stick image sits in this column strip right of the cursor's left edge.
constexpr int kBatonGauche = 9;
constexpr int kBatonDroite = 14;
// The stick always spans these rows, whatever Y is.
constexpr int kBatonHaut = 13;
constexpr int kBatonBas = 70;

// Maps 0..1 to a row or column 0..8: 0, anything below it and NaN give 0, 0.5 gives 4, 1 and above
// give 8.
int Case(double v)
{
    if (!(v > 0.0))
        return 0;
    return std::min(AJoystick::kCotes - 1, static_cast<int>(std::min(v, 1.0) * (AJoystick::kCotes - 1)));
}
} // namespace

AJoystick::AJoystick(AJoystickStyle* style, InstrumentInterface* instrument, int xParameter, int yParameter,
                     bool assignable)
    : AAssignableComponent(assignable), style_(style), instrument_(instrument), xParameter_(xParameter),
      yParameter_(yParameter), x_value_(instrument->getParameter(xParameter)),
      y_value_(instrument->getParameter(yParameter))
{
    setBounds(0, 0, style->width, style->height);
    if (GuiInterface* gui = instrument->getGuiInterface())
    {
        gui->addParameterListener(xParameter, this);
        gui->addParameterListener(yParameter, this);
    }
}

AJoystick::~AJoystick()
{
    if (GuiInterface* gui = instrument_->getGuiInterface())
    {
        gui->removeParameterListener(xParameter_, this);
        gui->removeParameterListener(yParameter_, this);
    }
}

int AJoystick::viewFor(float x, float y)
{
    const int rangee = Case(1.0 - static_cast<double>(y));
    int colonne = Case(static_cast<double>(x));
    // Odd rows run right to left, so the views snake through the strip: X 0.25, Y 0.75 gives row
    // 2, column 2, view 20; X 0.25, Y 0.875 gives row 1, column 8 − 2 = 6, view 15.
    if (rangee % 2 == 1)
        colonne = kCotes - 1 - colonne;
    return kCotes * rangee + colonne;
}

void AJoystick::setParameter(int index, float value)
{
    // An echo only stores the value and marks the pad; it writes nothing back to the instrument.
    if (index == xParameter_)
        x_value_.store(value, std::memory_order_release);
    else if (index == yParameter_)
        y_value_.store(value, std::memory_order_release);
    else
        return;
    repaint();
}

void AJoystick::setValueX(float value)
{
    instrument_->setParameter(xParameter_, value);
    // The instrument is written every time, but the pad repaints only when the cached value
    // changed.
    if (x_value_.exchange(value, std::memory_order_acq_rel) != value)
        repaint();
}

void AJoystick::setValueY(float value)
{
    instrument_->setParameter(yParameter_, value);
    if (y_value_.exchange(value, std::memory_order_acq_rel) != value)
        repaint();
}

int AJoystick::getPixelPosX() const
{
    // Left edge of the cursor: originX 10, travelX 100, X 0.5 and cursorWidth 21 give 10 + 50 − 10
    // = 50.
    return static_cast<int>(static_cast<float>(style_->originX) + static_cast<float>(style_->travelX) * getValueX() -
                            static_cast<float>(style_->cursorWidth / 2));
}

int AJoystick::getPixelPosY() const
{
    // Y is flipped: Y 1 puts the cursor's centre at originY and Y 0 at originY + travelY.
    return static_cast<int>(style_->originY + style_->travelY * (1.0 - static_cast<double>(getValueY())) -
                            style_->cursorHeight / 2);
}

bool AJoystick::mousePressed(int x, int y, int buttons)
{
    // The pad's learn click goes on into a normal drag.
    if (isAssignable() && instrument_->isLearningControl())
    {
        // Shift or the right button learns Y; any other click learns X.
        const int p = (buttons & (VSTGUI::kShift | VSTGUI::kRButton)) != 0 ? yParameter_ : xParameter_;
        instrument_->openLearnWindow(this, p);
        instrument_->startLearningControl(p);
    }
    // A press that comes while a drag is still open closes its brackets first, so begins and ends
    // stay paired.
    if (dragging_)
    {
        instrument_->endParameterAutomated(xParameter_);
        instrument_->endParameterAutomated(yParameter_);
    }
    instrument_->beginParameterAutomated(xParameter_);
    instrument_->beginParameterAutomated(yParameter_);
    dragging_ = true;
    pressX_ = x;
    pressY_ = y;
    // The drag is relative: the values at press are the base, not the point clicked.
    xAtPress_ = instrument_->getParameter(xParameter_);
    yAtPress_ = instrument_->getParameter(yParameter_);
    return true;
}

bool AJoystick::mouseDragged(int x, int y)
{
    if (!dragging_)
        return true;
    // Moving 100 px right from the press adds 0.5 to X, and moving up raises Y; both are held to
    // 0..1.
    setValueX(static_cast<float>(std::clamp(xAtPress_ + (x - pressX_) / kCourse, 0.0, 1.0)));
    setValueY(static_cast<float>(std::clamp(yAtPress_ - (y - pressY_) / kCourse, 0.0, 1.0)));
    return true;
}

bool AJoystick::mouseReleased(int, int)
{
    if (dragging_)
    {
        instrument_->endParameterAutomated(xParameter_);
        instrument_->endParameterAutomated(yParameter_);
    }
    dragging_ = false;
    return true;
}

void AJoystick::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (style_->background != nullptr)
        style_->background->draw(ctx, rectangleA(x, y));
    const int px = getPixelPosX();
    const int py = getPixelPosY();
    if (style_->stick != nullptr)
        style_->stick->draw(ctx, VSTGUI::CRect(x + px + kBatonGauche, y + kBatonHaut, x + px + kBatonDroite, y + kBatonBas));
    if (style_->cursor != nullptr)
    {
        const int vue = viewFor(getValueX(), getValueY());
        // A view's offset in the vertical strip is its index times the cursor height.
        style_->cursor->drawTransparent(
            ctx, VSTGUI::CRect(x + px, y + py, x + px + style_->cursorWidth, y + py + style_->cursorHeight),
            VSTGUI::CPoint(0, static_cast<VSTGUI::CCoord>(vue) * style_->cursorHeight));
    }
}
