#pragma once
#include <cstdint>

#include "ConversionEntiere.h"
#include "ValueCurves.h"

// How the parameter road turns a normalised value into a switch or a
// selector position. A switch is one single-precision comparison with 0.5; a
// selector cuts 0..1 into equal intervals closed below, comparing the value
// widened to double with the boundaries. A value outside 0..1 lands in the
// first or the last position, and NaN (every comparison false) in the last.

// 1 when the switch is below its middle: the sense most switches of the
// record are stored in (0.0 is "on").
inline int64_t FlagBas(float x) { return x < 0.5f ? 1 : 0; }
// 1 when the switch is at its middle or above.
inline int64_t FlagHaut(float x) { return x >= 0.5f ? 1 : 0; }

// 0, 1, 2 for the thirds of 0..1.
inline int64_t Tiers(float x)
{
    const double d = x;
    return d < 1.0 / 3.0 ? 0 : d < 2.0 / 3.0 ? 1 : 2;
}

// 0..4 for the fifths of 0..1.
inline int64_t Cinquiemes(float x)
{
    const double d = x;
    return d < 0.2 ? 0 : d < 0.4 ? 1 : d < 0.6 ? 2 : d < 0.8 ? 3 : 4;
}

// The tempo step of a synchronised rate or time: -8..-2, 1..9.
inline int64_t PasTempo(float x)
{
    return TronqueSature64(ParamToSyncLfo(x));
}

// Held within 0..1, NaN as 0: for the knob values the engine turns into
// table indices without a bound of its own (an oscillator's transposition and
// semitone knobs, the oscillator bend range), where a value from outside
// would read past the end of the table.
inline float BorneUnite(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}
