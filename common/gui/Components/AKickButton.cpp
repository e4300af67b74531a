/*
 * Turns the switch into a momentary button: a press writes 1 through the switch's setValue and a
 * release writes 0, while the image drawn follows the local pressed_ flag rather than the
 * parameter.
 */
#include "AKickButton.h"

#include "ASwitchStyle.h"

namespace
{
constexpr int kImageEnfonce = 0;
constexpr int kImageRelache = 1;
} // namespace

AKickButton::AKickButton(ASwitchStyle* style, InstrumentInterface* instrument, int parameter)
    : ASwitch(style, instrument, parameter, true)
{
}

bool AKickButton::mousePressed(int, int, int)
{
    if (learnClick())
        return true;
    pressed_ = true;
    setValue(1.0f);
    repaint();
    return true;
}

bool AKickButton::mouseReleased(int, int)
{
    // Only a press that set the button lets it go: a learn click wrote nothing.
    if (!pressed_)
        return true;
    pressed_ = false;
    setValue(0.0f);
    repaint();
    return true;
}

void AKickButton::paint(VSTGUI::CDrawContext* ctx, int x, int y)
{
    // Frame 0 is the pressed image and 1 the released one; a reversed style swaps them.
    int frame = pressed_ ? kImageEnfonce : kImageRelache;
    if (style()->reversed)
        frame = 1 - frame;
    paintFrame(ctx, x, y, frame, frame);
}
