/*
 * A filmstrip switch that keeps no value of its own. paint and getValue read the parameter from
 * the instrument, and echoes only request a repaint. Inversion is applied in both getValue and
 * setValue, so what is drawn and what is written stay consistent. setParameterIndex moves the
 * listener registration to the new index and refreshes. A click either starts MIDI learning, moves
 * to the next band, or takes the clicked height as the value. paint picks the frame from the band,
 * reversed if the style asks, or uses the extra disabled frame.
 */
#include "ASwitch.h"

#include <algorithm>

#include "APanel.h"
#include "ASwitchStyle.h"
#include "CBitmap.h"
#include "ComponentConstants.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "PopupLook.h"

using namespace composants;

ASwitch::ASwitch(ASwitchStyle* style, InstrumentInterface* instrument, int parameter, bool assignable)
    : AAssignableComponent(assignable), style_(style), instrument_(instrument), parameter_(parameter)
{
    setBounds(0, 0, style->width, style->height);
    // Registers as listener for the initial parameter; the destructor removes it.
    changeParameterIndex();
}

ASwitch::~ASwitch()
{
    if (instrument_ != nullptr)
        if (GuiInterface* gui = instrument_->getGuiInterface())
            gui->removeParameterListener(parameter_, this);
}

int ASwitch::positionFor(float value, int positions)
{
    // A positions value below 1 is treated as 1. The test !(value > 0) sends 0, negatives and NaN
    // to band 0.
    positions = std::max(1, positions);
    if (!(value > 0.0f))
        return 0;
    // For example, with 3 positions, v 0.5 gives band 1, and v 1.0 gives 3, clamped to 2.
    return std::clamp(static_cast<int>(std::min(value, 1.0f) * static_cast<float>(positions)), 0, positions - 1);
}

float ASwitch::nextPosition(float value, int positions)
{
    positions = std::max(1, positions);
    const int k = positionFor(value, positions);
    // The result is the centre of the next band, which keeps it clear of band edges. For example,
    // with 3 positions and value 0.9, k is 2, so the result is 0/3 + 1/6 ≈ 0.167, wrapping to the
    // first band.
    return static_cast<float>((k + 1) % positions) / static_cast<float>(positions) +
           0.5f / static_cast<float>(positions);
}

void ASwitch::setParameter(int, float)
{
    // The value is ignored, because paint reads the parameter itself.
    repaint();
}

void ASwitch::refresh()
{
    if (instrument_ != nullptr)
        setParameter(parameter_, instrument_->getParameter(parameter_));
}

void ASwitch::setStyle(ASwitchStyle* style)
{
    style_ = style;
    repaint();
}

float ASwitch::getValue()
{
    const float v = instrument_ != nullptr ? instrument_->getParameter(parameter_) : 0.0f;
    return inversion_ != 0.0 ? 1.0f - v : v;
}

void ASwitch::setValue(float value)
{
    if (instrument_ != nullptr)
        instrument_->setParameter(parameter_, inversion_ != 0.0 ? 1.0f - value : value);
    repaint();
}

void ASwitch::setParameterIndex(int index)
{
    // The old index must be unregistered before parameter_ changes, or the wrong listener would be
    // removed.
    if (instrument_ != nullptr)
        if (GuiInterface* gui = instrument_->getGuiInterface())
            gui->removeParameterListener(parameter_, this);
    parameter_ = index;
    changeParameterIndex();
    refresh();
}

void ASwitch::changeParameterIndex()
{
    if (instrument_ != nullptr)
        if (GuiInterface* gui = instrument_->getGuiInterface())
            gui->addParameterListener(parameter_, this);
}

bool ASwitch::learnClick()
{
    // Learning starts only with an instrument, an assignable switch and learn mode on.
    if (instrument_ == nullptr || !isAssignable() || !instrument_->isLearningControl())
        return false;
    instrument_->openLearnWindow(this, parameter_);
    instrument_->startLearningControl(parameter_);
    return true;
}

bool ASwitch::mousePressed(int, int y, int)
{
    if (!isEnabled())
        return false;
    if (learnClick())
        return true;
    // For a kHauteur switch, y 15 at height 60 gives 0.25, and setValue then inverts it if needed.
    // Other kinds consume the click without a change.
    if (style_->kind == ASwitchStyle::kCycle)
        setValue(nextPosition(getValue(), style_->positions));
    else if (style_->kind == ASwitchStyle::kHauteur && style_->height > 0)
        setValue(static_cast<float>(y) / static_cast<float>(style_->height));
    return true;
}

void ASwitch::paintFrame(VSTGUI::CDrawContext* ctx, int x, int y, int frame, int overlayFrame)
{
    VSTGUI::CRect r = rectangleA(x, y);
    const VSTGUI::CPoint coin(x_, y_);
    APanel* p = popups::panneauDe(*this);
    // Layers, in order: the panel background, then the overlay frame with a kAlphaVoile wash over
    // it, then the main frame.
    if (p != nullptr)
        p->paintBack(ctx, r, coin, kAlphaOpaque);
    if (style_->overlay != nullptr)
    {
        style_->overlay->drawTransparent(ctx, r, VSTGUI::CPoint(0, static_cast<VSTGUI::CCoord>(overlayFrame) * style_->height));
        if (p != nullptr)
            p->paintBack(ctx, r, coin, kAlphaVoile);
    }
    if (style_->bitmap == nullptr)
        return;
    // Frames are stacked vertically, so frame n starts at n * height.
    const VSTGUI::CPoint source(0, static_cast<VSTGUI::CCoord>(frame) * style_->height);
    if (style_->transparent)
        style_->bitmap->drawTransparent(ctx, r, source);
    else
        style_->bitmap->draw(ctx, r, source);
}

void ASwitch::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    if (!isVisible())
        return;
    int k = positionFor(getValue(), style_->positions);
    // A reversed style maps band k to positions - 1 - k.
    if (style_->reversed)
        k = style_->positions - 1 - k;
    // The disabled frame is the one just after the last position. The overlay still uses the band
    // k.
    const int frame = !isEnabled() && style_->hasDisabledFrame ? style_->positions : k;
    paintFrame(ctx, x, y, frame, k);
}
