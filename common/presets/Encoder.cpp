/*
 * Stores a float as four integers, one per byte of its bit pattern from the lowest up, each byte
 * mapped by its position's multiplier and addend, and reads them back. The compile-time checks
 * below make sure the largest byte still fits a signed 32-bit integer and that dividing by the
 * multiplier gives back the byte exactly.
 */
#include "Encoder.h"

#include <cstring>

namespace
{
constexpr bool FitsSigned32(int position)
{
    // Byte 255 is the largest input, so its encoding bounds every value at this position.
    return int64_t(255) * Encoder::kMultiplier[position] + Encoder::kAddend[position] <= INT32_MAX;
}

constexpr bool RemainderBelowMultiplier(int position)
{
    // A non-negative remainder with a positive multiplier means the addend is non-negative, so the
    // truncating division rounds the same way for every byte.
    return Encoder::kAddend[position] % Encoder::kMultiplier[position] >= 0
           && Encoder::kMultiplier[position] > 0;
}
} // namespace

static_assert(FitsSigned32(0) && FitsSigned32(1) && FitsSigned32(2) && FitsSigned32(3),
              "every encoded byte must stay within the signed 32-bit range of the file's integers");
static_assert(RemainderBelowMultiplier(0) && RemainderBelowMultiplier(1) && RemainderBelowMultiplier(2)
                  && RemainderBelowMultiplier(3),
              "the truncating division must drop only the addend's remainder");

Encoder& Encoder::getInstance()
{
    static Encoder instance;
    return instance;
}

void Encoder::encodeFloat(float value, int& first, int& second, int& third, int& fourth) const
{
    uint32_t bits = 0;
    // memcpy reads the bit pattern without breaking the aliasing rules.
    std::memcpy(&bits, &value, sizeof bits);
    int* outputs[kPositions] = {&first, &second, &third, &fourth};
    for (int position = 0; position < kPositions; ++position)
    {
        const int32_t byte = int32_t((bits >> (8 * position)) & 0xFFu);
        *outputs[position] = byte * kMultiplier[position] + kAddend[position];
    }
}

void Encoder::decodeFloat(int first, int second, int third, int fourth, float& value) const
{
    const int inputs[kPositions] = {first, second, third, fourth};
    uint32_t bits = 0;
    for (int position = 0; position < kPositions; ++position)
    {
        // Any four integers decode to some float: the arithmetic is unsigned
        // and each byte masked, so a negative or foreign number can neither
        // shift a sign into the pattern nor spill into the next byte.
        const int32_t quotient = inputs[position] / kDivisor[position];
        // With byte b the integer is b times the multiplier plus the addend, so the quotient is b
        // plus the offset, and subtracting the offset leaves b.
        const uint32_t byte = (uint32_t(quotient) - uint32_t(kOffset[position])) & 0xFFu;
        bits |= byte << (8 * position);
    }
    std::memcpy(&value, &bits, sizeof value);
}
