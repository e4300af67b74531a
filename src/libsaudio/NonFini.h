#pragma once
#include <cmath>

// Whether one of n values is NaN or infinite. A restart looks for such
// states: once one is in a recursive filter, every later sample is NaN.
template <typename T>
inline bool ContientNonFini(const T* valeurs, long n)
{
    for (long i = 0; i < n; ++i)
        if (!std::isfinite(valeurs[i]))
            return true;
    return false;
}
