#pragma once
#include "Panel1U.h"

class ZelkInterface;

// Envelope follower `index` (0 to 3): range, threshold and time, its input
// and control input, its output, two trigger outputs reachable only through
// the connection menus, and a lamp that shows the follower's gate.
class Panel1USuiveur : public Panel1U
{
public:
    Panel1USuiveur(ZelkInterface* instrument, const char* name, ModifiableRack* rack, int index);
    // The lamp follows the engine's gate; idled only while in a slot.
    void idle() override;

private:
    ZelkInterface* zelk_;
    int index_;
};
