/*
 * An input jack registers for its connection parameter, keeps only the bypassed state from each
 * echo, and reads the connection value back from the instrument when it paints.
 */
#include "ACableInput.h"

#include "ACableConnectorStyle.h"
#include "CableConnectionManager.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"

ACableInput::ACableInput(ACableConnectorStyle* style, InstrumentInterface* instrument, int parameter,
                         const std::string& name, int kindFlags)
    : ACable(style, instrument, parameter, name, kindFlags, true)
{
    setComponentType(kTypeEntreeCable);
    // Without an instrument or GUI the jack never hears echoes and stays not bypassed.
    if (instrument != nullptr && instrument->getGuiInterface() != nullptr)
        instrument->getGuiInterface()->addParameterListener(parameter, this);
}

void ACableInput::setParameter(int index, float value)
{
    (void)index;
    // Only -2 sets the flag; an output number or -1 clears it.
    bypassed_.store(value == kBypassed, std::memory_order_release);
    repaint();
}

float ACableInput::getValue()
{
    return instrumentInterface_->getParameter(parameter_);
}

void ACableInput::disconnect()
{
    instrumentInterface_->setParameter(parameter_, kUnplugged);
}

bool ACableInput::bouchonnable() const
{
    return style_->bitmap2 != nullptr;
}

void ACableInput::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    PeintFond(ctx, x, y);
    int source = 0;
    // With connectedFrame, any non-negative value draws the second frame, one style height down;
    // -1 and -2 draw the first.
    if (style_->connectedFrame && getValue() >= 0.0f)
        source = style_->height;
    DessineImage(style_->bitmap, ctx, x, y, source);
    if (isBypassed())
        DessineImage(style_->bitmap2, ctx, x, y, 0);
    DessineSurbrillance(ctx, x, y, 1);
}

bool ACableInput::mousePressed(int x, int y, int buttons)
{
    if (!isEnabled())
        return false;
    return PresseJack<ACableInput>(this, x, y, buttons);
}
