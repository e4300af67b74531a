#pragma once
// The bit pattern of a float as the pointer-sized integer the plug-in's
// dispatcher answers some requests with.
#include <cstdint>
#include <cstring>

inline intptr_t Motif(float f)
{
    uint32_t m = 0;
    std::memcpy(&m, &f, 4);
    return static_cast<intptr_t>(m);
}
