#pragma once
#include "ModifiableRack.h"

class ZelkInterface;

// The two-unit rack: 4 slots (slot parameters 412 to 415) for the three
// filters, the first LFO, the Bode frequency shifter and the formant
// filter. It builds all 6 module panels and 4 "Empty" panels once and owns
// them. The design page gives it its bounds (480 x 237).
class Rack2U : public ModifiableRack
{
public:
    // The panel of slot n stands at (n x kPitch, 0).
    static constexpr int kPitch = 120;

    Rack2U(ZelkInterface* instrument, RackModel& model);
};
