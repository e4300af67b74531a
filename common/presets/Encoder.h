#pragma once
#include <cstdint>

// Turns a float into four integers and back, one per byte of its bit
// pattern (lowest byte first), each byte scrambled by an affine map of its
// position. The preset text file stores some values in this form; encoder
// and decoder share the constants below, so changing them makes every saved
// file decode to other values.
class Encoder
{
public:
    static Encoder& getInstance();

    void encodeFloat(float value, int& first, int& second, int& third, int& fourth) const;
    void decodeFloat(int first, int second, int third, int fourth, float& value) const;

    // Per byte position: encoded = byte * multiplier + addend; decoded byte =
    // encoded / multiplier - (addend / multiplier), the addend's remainder
    // lost in the truncating division.
    static constexpr int kPositions = 4;
    static constexpr int32_t kMultiplier[kPositions] = {7919, 104729, 15485863 / 1021, 65537};
    static constexpr int32_t kAddend[kPositions] = {7919 * 211 + 4409, 104729 * 37 + 101,
                                                    (15485863 / 1021) * 113 + 777, 65537 * 7 + 31337};
    static constexpr int32_t kDivisor[kPositions] = {kMultiplier[0], kMultiplier[1], kMultiplier[2],
                                                     kMultiplier[3]};
    static constexpr int32_t kOffset[kPositions] = {kAddend[0] / kMultiplier[0], kAddend[1] / kMultiplier[1],
                                                    kAddend[2] / kMultiplier[2], kAddend[3] / kMultiplier[3]};

private:
    Encoder() = default;
};
