#pragma once
// The delay lines of the output buses' effects, named for their commit: the
// stereo delay and the chorus of each bus hold lines of their own (the phaser
// holds none). A set of them is a mask, one bit per effect and bus.
namespace lignes_effets
{
enum Effet : long
{
    kDelai,
    kChorus,
    kNbrEffets
};
constexpr long kNbrBus = 2;

constexpr unsigned Bit(long effet, long bus)
{
    return 1u << static_cast<unsigned>(effet * kNbrBus + bus);
}
constexpr unsigned kToutes = (1u << static_cast<unsigned>(kNbrEffets * kNbrBus)) - 1u;
} // namespace lignes_effets
