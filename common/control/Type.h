#pragma once
#include <cstdint>

// The kind of a MIDI controller in the control maps. Stored in map files by
// its number, so the values never change.
enum Type : std::int32_t
{
    none = 0, // no controller; what an unbound parameter reports
    cc = 1,   // a control change, number 0..127
    nrpn = 2  // a non-registered parameter number, 128 added
};
