#pragma once
#include <cstdint>
#include <limits>

// Float-to-integer conversions of parameter values. A plain cast of a value
// outside the integer's range (a corrupt chunk, a host sending 1e30) or of NaN
// is undefined behaviour; these truncate toward zero like the cast for every
// value in range, saturate at the type's limits beyond it, and give 0 for NaN.
inline int64_t TronqueSature64(double v)
{
    if (v != v)
        return 0;
    if (v >= 9223372036854775808.0) // 2^63
        return std::numeric_limits<int64_t>::max();
    if (v < -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

inline int32_t TronqueSature32(double v)
{
    if (v != v)
        return 0;
    if (v >= 2147483648.0) // 2^31
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483649.0) // everything above it truncates to -2^31 or more
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
