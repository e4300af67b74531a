#pragma once
#include "ASwitch.h"

// A momentary switch: its parameter is 1 while the mouse holds it and 0
// otherwise (inverted: 0 while held).
class AKickButton : public ASwitch
{
public:
    AKickButton(ASwitchStyle* style, InstrumentInterface* instrument, int parameter);

    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;

    bool isPressed() const { return pressed_; }

private:
    bool pressed_ = false;
};
