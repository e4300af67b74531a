#include "ParamIndexMap.h"

#include <array>
#include <cstdint>
#include <initializer_list>

namespace
{
using IndexParSlot = std::array<int16_t, kNbrSlots>;
using SlotParIndex = std::array<int16_t, kNbrParametres>;

// Places indices into consecutive slots from `slot` on. Evaluated at compile
// time: a slot written twice or an index out of range throws, which turns a
// typo in the rows below into a compile error rather than a record that loses
// a parameter.
constexpr void Place(IndexParSlot& t, int slot, std::initializer_list<int> indices)
{
    for (int index : indices)
    {
        if (slot <= kSlotMarque || slot >= kNbrSlots || t[slot] != -1 || index < 0 || index >= kNbrParametres)
            throw "slot written twice or out of range";
        t[slot++] = static_cast<int16_t>(index);
    }
}

constexpr void PlaceSuite(IndexParSlot& t, int slot, int premier, int dernier)
{
    for (int index = premier; index <= dernier; ++index)
        Place(t, slot++, {index});
}

// The record laid out in slot order, one row per module block, as the chunk
// stores it. Slots left at -1 are the mark and the spares.
constexpr IndexParSlot ConstruitIndexParSlot()
{
    IndexParSlot t{};
    for (auto& v : t)
        v = -1;
    Place(t, 1, {0, 1, 2, 3, 4, 5, 425, 426, 6, 7, 660, 662, 354});     // VCA1
    Place(t, 14, {8, 9, 10, 11, 12, 13, 427, 428, 14, 15, 661, 663, 355}); // VCA2
    for (int e = 0; e < 6; ++e)                                            // ENV1..ENV6
        Place(t, 27 + 8 * e, {16 + 4 * e, 429 + 4 * e, 17 + 4 * e, 18 + 4 * e, 430 + 4 * e, 19 + 4 * e, 431 + 4 * e, 432 + 4 * e});
    for (int f = 0; f < 3; ++f) // filters 1..3, then their five input cables
    {
        Place(t, 75 + 17 * f, {40 + 7 * f, 41 + 7 * f, 409 + f, 453 + 4 * f, 42 + 7 * f, 454 + 4 * f, 455 + 4 * f, 43 + 7 * f,
                               44 + 7 * f, 45 + 7 * f, 456 + 4 * f, 46 + 7 * f});
        PlaceSuite(t, 87 + 17 * f, 573 + 5 * f, 577 + 5 * f);
    }
    for (int z = 0; z < 4; ++z) // keyboard-follow zones 1..4
        Place(t, 126 + 7 * z, {468 + 7 * z, 470 + 7 * z, 469 + 7 * z, 471 + 7 * z, 472 + 7 * z, 473 + 7 * z, 474 + 7 * z});
    for (int k = 0; k < 9; ++k) // oscillators 1..9: settings, modulation amounts, eight input cables
    {
        Place(t, 154 + 24 * k, {496 + 3 * k, 497 + 3 * k, 61 + 11 * k, 62 + 11 * k, 63 + 11 * k, 391 + k, 64 + 11 * k, 498 + 3 * k, 400 + k});
        PlaceSuite(t, 163 + 24 * k, 65 + 11 * k, 71 + 11 * k);
        PlaceSuite(t, 170 + 24 * k, 588 + 8 * k, 595 + 8 * k);
    }
    Place(t, 370, {381, 382, 383, 160, 344, 345, 523}); // play mode .. notes kept in release
    Place(t, 377, {161, 162});                          // pans
    PlaceSuite(t, 379, 163, 176);                       // filter bank levels 1..14
    Place(t, 393, {524});                               // quality of band 1
    PlaceSuite(t, 394, 177, 188);                       // qualities 2..13
    Place(t, 406, {525, 189, 352, 353});                // quality of band 14, volume, bus routings
    Place(t, 410, {273, 274, 275, 276, 277, 278, 384, 350, 351, 280, 279}); // delay
    Place(t, 421, {424});                                                   // chorus/phaser select
    Place(t, 422, {349, 290, 289, 288, 291, 292, 293});                     // phaser
    Place(t, 429, {348, 281, 282, 283, 284, 285, 287, 286, 346, 347});      // chorus and its bus routings
    PlaceSuite(t, 439, 190, 221);                                           // mixer gains, AM amounts
    PlaceSuite(t, 471, 526, 572);                                           // mixer links, clips, inverts
    PlaceSuite(t, 518, 664, 695);                                           // mixer input cables
    PlaceSuite(t, 550, 699, 706);                                           // envelope trigger cables
    Place(t, 558, {465, 466, 467});                                         // filter choices
    PlaceSuite(t, 562, 707, 713);                                           // trigger delay, noise input cables
    Place(t, 569, {223, 222, 224});                                         // noise cutoffs, LFO1 rate
    Place(t, 573, {225, 226, 227, 385, 228, 229, 714, 715, 230});           // LFO1, LFO2 rate
    Place(t, 583, {231, 232, 233, 386, 234, 235, 716, 717});                // LFO2
    Place(t, 591, {242, 387, 388, 236, 358, 359, 237, 238, 239, 240, 718, 241, 368, 369, 370, 719, 720, 721}); // sequencer
    for (int s = 0; s < 8; ++s) // sequencer steps 1..8
        Place(t, 609 + 9 * s, {249 + 3 * s, 250 + 3 * s, 251 + 3 * s, 722 + 4 * s, 360 + s, 723 + 4 * s, 724 + 4 * s, 371 + s, 725 + 4 * s});
    PlaceSuite(t, 681, 754, 757);                                            // sequencer input cables
    PlaceSuite(t, 695, 696, 698);                                            // bank, sub-bank, preset selectors
    PlaceSuite(t, 702, 243, 248);                                            // bend, wheel, joysticks
    Place(t, 708, {798, 356, 357});                                          // voice count, A440, portamento on
    for (int n = 0; n < 4; ++n)                                              // envelope followers 1..4
        Place(t, 711 + 3 * n, {294 + 2 * n, 295 + 2 * n, 758 + n});
    PlaceSuite(t, 723, 762, 769);                                            // follower cables
    Place(t, 731, {302, 303, 379, 770, 772, 771, 304, 305, 380, 773, 775, 774}); // sample-and-holds
    Place(t, 743, {390, 306, 307, 308, 309, 776, 777, 778, 779});                // ring modulator
    Place(t, 752, {310, 311, 389, 312, 313, 314, 794, 795, 796, 797, 315});      // frequency shifter, detune
    PlaceSuite(t, 763, 412, 423);                                                // rack slots
    Place(t, 775, {316});                                                        // formant vowel
    PlaceSuite(t, 777, 317, 341);                                                // formant filter
    Place(t, 802, {780, 793, 781, 785, 789, 782, 786, 790, 783, 787, 791, 784, 788, 792, 342, 343}); // formant cables, general
    return t;
}

// Every index must land in exactly one slot; one missing or doubled fails the
// build.
constexpr SlotParIndex Inverse(const IndexParSlot& t)
{
    SlotParIndex s{};
    for (auto& v : s)
        v = -1;
    for (int slot = 0; slot < kNbrSlots; ++slot)
    {
        if (t[slot] < 0)
            continue;
        if (s[t[slot]] != -1)
            throw "index placed twice";
        s[t[slot]] = static_cast<int16_t>(slot);
    }
    for (int index = 0; index < kNbrParametres; ++index)
        if (s[index] == -1)
            throw "index without a slot";
    return s;
}

constexpr IndexParSlot kIndexParSlot = ConstruitIndexParSlot();
constexpr SlotParIndex kSlotParIndex = Inverse(kIndexParSlot);
static_assert(kIndexParSlot[kSlotMarque] == -1, "slot 0 is the record mark");
} // namespace

int SlotParametre(int index)
{
    // Read as unsigned, so a negative index is out of range as well.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kNbrParametres))
        return -1;
    return kSlotParIndex[index];
}

int IndexDuSlot(int slot)
{
    if (static_cast<unsigned>(slot) >= static_cast<unsigned>(kNbrSlots))
        return -1;
    return kIndexParSlot[slot];
}
