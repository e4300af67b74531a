#pragma once
#include <cstdint>
#include <utility>

// The kind of a MIDI controller. The values are stored in map files (as the
// texts of ControlMap::kTypeAttributes) and must not change.
enum Type : int32_t
{
    none = 0, // no controller: the kind reported for an unbound parameter
    cc = 1,   // a MIDI control change, control number 0..127
    nrpn = 2  // a non-registered parameter number, plus kNrpnOffset
};

// A controller: its kind and its control number. Ordered by kind, then
// number, which is the order of the entries in a map and in its file.
using ControlKey = std::pair<Type, int>;

namespace ControlKeys
{
// Control numbers of controller messages.
constexpr int kMaxCcControl = 127;
// NRPN numbers travel inside the plug-in with this added, so that they never
// meet a control-change number.
constexpr int kNrpnOffset = 128;
// The largest NRPN number (14 bits) with its offset.
constexpr int kMaxNrpnControl = kNrpnOffset + 16383;
// Every storable controller has a distinct number below this bound.
constexpr int kControlNumberCount = kMaxNrpnControl + 1;

// Parameters a controller may drive: 0..411.
constexpr int kLearnableParameterCount = 412;

inline bool IsLearnableParameter(int parameter)
{
    return parameter >= 0 && parameter < kLearnableParameterCount;
}

// True for a controller that incoming MIDI can produce.
inline bool IsMidiController(Type type, int control)
{
    if (type == cc)
        return control >= 0 && control <= kMaxCcControl;
    if (type == nrpn)
        return control >= kNrpnOffset && control <= kMaxNrpnControl;
    return false;
}
} // namespace ControlKeys
