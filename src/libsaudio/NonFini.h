#pragma once
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

// Whether one of n values is NaN or infinite. A restart looks for such
// states: once one is in a recursive filter, every later sample is NaN.
//
// Floats are tested on their bits, all exponent bits set, without an early
// exit: the loop then runs over whole vectors, and a restart scans the
// saturators' thousands of history values at memory speed.
template <typename T>
inline bool ContientNonFini(const T* valeurs, long n)
{
    if constexpr (std::is_same_v<T, float>)
    {
        constexpr std::uint32_t kExposant = 0x7f800000u;
        std::uint32_t trouve = 0;
        for (long i = 0; i < n; ++i)
        {
            std::uint32_t bits;
            std::memcpy(&bits, &valeurs[i], sizeof bits);
            trouve |= (bits & kExposant) == kExposant ? 1u : 0u;
        }
        return trouve != 0;
    }
    else
    {
        for (long i = 0; i < n; ++i)
            if (!std::isfinite(valeurs[i]))
                return true;
        return false;
    }
}
