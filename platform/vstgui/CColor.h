#pragma once
#include <cstdint>

namespace VSTGUI
{
// A colour of the drawing layer; alpha 255 is opaque.
struct CColor
{
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 255;

    bool operator==(const CColor& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const CColor& o) const { return !(*this == o); }
    // Same red, green and blue, alpha aside: how a colour key compares.
    bool memeTeinte(const CColor& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

constexpr CColor kBlackCColor{0, 0, 0, 255};
constexpr CColor kWhiteCColor{255, 255, 255, 255};
// The transparent key of the filmstrips.
constexpr CColor kGreenKeyCColor{0, 255, 0, 0};
} // namespace VSTGUI
