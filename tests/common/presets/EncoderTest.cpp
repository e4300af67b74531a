#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>

#include "Encoder.h"

namespace
{
uint32_t Bits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float FromBits(uint32_t bits)
{
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

uint32_t RoundTrip(uint32_t bits)
{
    int a = 0, b = 0, c = 0, d = 0;
    Encoder::getInstance().encodeFloat(FromBits(bits), a, b, c, d);
    float back = 0;
    Encoder::getInstance().decodeFloat(a, b, c, d, back);
    return Bits(back);
}
} // namespace

TEST(Encoder, EveryByteValueAtEveryPositionRoundTrips)
{
    for (int position = 0; position < 4; ++position)
        for (uint32_t byte = 0; byte < 256; ++byte)
        {
            // The other bytes carry a pattern too, so that a byte spilling
            // into its neighbour shows.
            const uint32_t bits = (0xA5C3E1F0u & ~(0xFFu << (8 * position))) | (byte << (8 * position));
            EXPECT_EQ(RoundTrip(bits), bits) << position << " " << byte;
        }
}

TEST(Encoder, SpecialValuesKeepTheirExactPattern)
{
    const uint32_t patterns[] = {
        Bits(-0.0f), Bits(std::numeric_limits<float>::infinity()), Bits(-std::numeric_limits<float>::infinity()),
        0x7FC00000u, 0xFFC00001u, 0x7F800001u, 0x00000001u, 0x80000000u, 0xFFFFFFFFu, Bits(0.5f)};
    for (uint32_t bits : patterns)
        EXPECT_EQ(RoundTrip(bits), bits) << std::hex << bits;
}

TEST(Encoder, ZeroEncodesAsTheAddendsAndEncodingIsStable)
{
    int a = 0, b = 0, c = 0, d = 0;
    Encoder::getInstance().encodeFloat(0.0f, a, b, c, d);
    EXPECT_EQ(a, Encoder::kAddend[0]);
    EXPECT_EQ(b, Encoder::kAddend[1]);
    EXPECT_EQ(c, Encoder::kAddend[2]);
    EXPECT_EQ(d, Encoder::kAddend[3]);
    int e = 0, f = 0, g = 0, h = 0;
    Encoder::getInstance().encodeFloat(0.7f, a, b, c, d);
    Encoder::getInstance().encodeFloat(0.7f, e, f, g, h);
    EXPECT_EQ(a, e);
    EXPECT_EQ(d, h);
}

// Integers from a damaged file decode to some float without overflow or
// a shifted sign (the sanitized build checks the arithmetic).
TEST(Encoder, ForeignIntegersDecodeWithoutSpillingBetweenBytes)
{
    const int extremes[] = {std::numeric_limits<int>::min(), -1, 0, 1, std::numeric_limits<int>::max()};
    for (int a : extremes)
        for (int d : extremes)
        {
            float value = 0;
            Encoder::getInstance().decodeFloat(a, 0, 0, d, value);
            const uint32_t bits = Bits(value);
            // Position 1 and 2 got 0, whose byte is fixed by the offset alone.
            EXPECT_EQ((bits >> 8) & 0xFFu, uint32_t(-Encoder::kOffset[1]) & 0xFFu);
            EXPECT_EQ((bits >> 16) & 0xFFu, uint32_t(-Encoder::kOffset[2]) & 0xFFu);
        }
}
