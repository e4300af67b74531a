/*
 * An output jack draws the background, its single frame and the highlight, and passes presses to
 * the shared jack handling.
 */
#include "ACableOutput.h"

#include "ACableConnectorStyle.h"
#include "CableConnectionManager.h"

ACableOutput::ACableOutput(ACableConnectorStyle* style, InstrumentInterface* instrument, int output,
                           const std::string& name, int kindFlags)
    : ACable(style, instrument, output, name, kindFlags, true)
{
    setComponentType(kTypeSortieCable);
}

void ACableOutput::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    PeintFond(ctx, x, y);
    DessineImage(style_->bitmap, ctx, x, y, 0);
    DessineSurbrillance(ctx, x, y, 1);
}

bool ACableOutput::mousePressed(int x, int y, int buttons)
{
    // Short-circuit: a disabled jack reports the press as unhandled.
    return isEnabled() && PresseJack(this, x, y, buttons);
}
