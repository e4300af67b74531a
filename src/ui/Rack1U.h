#pragma once
#include "ModifiableRack.h"

class ZelkInterface;

// The one-unit rack: 8 slots (slot parameters 416 to 423) for the six
// envelopes, the trigger delay, the noise source, the ring modulator, the
// four envelope followers and the two sample-and-hold units. It builds all
// 15 module panels and 8 "Empty" panels once and owns them. The design page
// gives it its bounds (480 x 237).
class Rack1U : public ModifiableRack
{
public:
    // The panel of slot n stands at (n x kPitch, 0).
    static constexpr int kPitch = 60;

    Rack1U(ZelkInterface* instrument, RackModel& model);
};
