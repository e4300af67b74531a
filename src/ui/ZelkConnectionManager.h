#pragma once
#include "CableConnectionManager.h"

class ZelkGuiInterface;
class ZelkInterface;

// The editor's jack registry. A rack slot that changes module brings other
// jacks, so every change of a slot parameter has the menus built again; and
// the four read-outs of the joystick pads name the inputs the pads feed.
// Its registrations with the GUI interface last for its life, so it goes
// before the GUI interface does.
class ZelkConnectionManager : public CableConnectionManager
{
public:
    ZelkConnectionManager(ZelkInterface* facade, ZelkGuiInterface* gui);
    ~ZelkConnectionManager() override;

    void valueChanged(VSTGUI::CControl* control) override;
    // Only the slot parameters are followed.
    void setParameter(int index, float value) override;
    void setHighlight(float value) override;

    // Each pad read-out takes the name of the audio input its output is
    // plugged into (the highest connection parameter when several are);
    // a pad plugged nowhere shows an empty text. GUI thread.
    void updatePads();

private:
    ZelkInterface* const facade_;
    ZelkGuiInterface* const gui_;
};
