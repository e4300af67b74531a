#include "Utf8Strict.h"

#include <cstddef>

namespace
{
// What a lead byte asks of the bytes after it.
struct Sequence
{
    std::size_t extra;     // continuation bytes that follow
    unsigned char low;     // range of the first of them
    unsigned char high;
};

constexpr unsigned char kContinuationLow = 0x80;
constexpr unsigned char kContinuationHigh = 0xbf;

// False for a byte that cannot lead a sequence.
bool SequenceFor(unsigned char lead, Sequence& s)
{
    s = {0, kContinuationLow, kContinuationHigh};
    if (lead < 0x80)
        return true;
    if (lead >= 0xc2 && lead <= 0xdf)
        s.extra = 1;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        s.extra = 2;
        s.low = lead == 0xe0 ? 0xa0 : kContinuationLow;   // no overlong form
        s.high = lead == 0xed ? 0x9f : kContinuationHigh; // no surrogate
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        s.extra = 3;
        s.low = lead == 0xf0 ? 0x90 : kContinuationLow;   // no overlong form
        s.high = lead == 0xf4 ? 0x8f : kContinuationHigh; // nothing past U+10FFFF
    }
    else
        return false;
    return true;
}
} // namespace

bool IsStrictUtf8(std::string_view bytes)
{
    std::size_t i = 0;
    while (i < bytes.size())
    {
        Sequence s;
        if (!SequenceFor(static_cast<unsigned char>(bytes[i]), s))
            return false;
        if (s.extra >= bytes.size() - i)
            return false; // cut short by the end
        for (std::size_t k = 1; k <= s.extra; ++k)
        {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            const unsigned char low = k == 1 ? s.low : kContinuationLow;
            const unsigned char high = k == 1 ? s.high : kContinuationHigh;
            if (next < low || next > high)
                return false;
        }
        i += s.extra + 1;
    }
    return true;
}
