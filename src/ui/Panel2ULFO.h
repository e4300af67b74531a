#pragma once
#include "AKnobStyle.h"
#include "ASwitchStyle.h"
#include "Panel2U.h"

class ZelkInterface;

// The first LFO: rate, delay, width and fade-in, the tempo-sync switch, a
// lamp showing its pulse, its two modulation inputs and five waveforms.
class Panel2ULFO : public Panel2U
{
public:
    Panel2ULFO(ZelkInterface* instrument, const char* name, ModifiableRack* rack);
    // The lamp follows the LFO's pulse; idled only while in a slot.
    void idle() override;

protected:
    AKnobStyle* ownKnobStyle(int code) override;
    ASwitchStyle* ownSwitchStyle(int code) override;

private:
    ZelkInterface* zelk_;
    AKnobStyle knobA_;
    AKnobStyle knobB_;
    ASwitchStyle switch_;
    ASwitchStyle lamp_;
};
