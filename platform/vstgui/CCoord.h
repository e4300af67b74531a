#pragma once
#include <cstdint>

namespace VSTGUI
{
// Coordinates of the drawing layer: whole pixels, 64-bit so that sums of
// positions down a deep widget tree never overflow.
using CCoord = std::int64_t;
} // namespace VSTGUI
