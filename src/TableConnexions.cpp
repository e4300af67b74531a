#include "TableConnexions.h"

#include <array>
#include <cstddef>

namespace
{
using TableEntrees = std::array<long, kNbrParametresConnexion>;

// Built at compile time: a cable set from the audio thread (a program change
// loads there) must not meet a first-use guard of a function-local table.
constexpr TableEntrees ConstruitTable()
{
    TableEntrees t{};
    for (long& e : t)
        e = -1;
    auto at = [&t](long index) -> long& { return t[static_cast<size_t>(index - kPremierParametreConnexion)]; };

    // Filters 1..3: ring modulation input first, then the three cutoff
    // modulations and the audio input.
    for (long n = 0; n < 3; ++n)
    {
        const long b = 80 + 5 * n;
        const long jacks[5] = {b + 3, b, b + 1, b + 2, b + 4};
        for (long k = 0; k < 5; ++k)
            at(573 + 5 * n + k) = jacks[k];
    }
    for (long i = 588; i <= 659; ++i)  // oscillator modulation inputs 0..71
        at(i) = i - 588;
    for (long i = 660; i <= 663; ++i)  // amplifier audio and modulation inputs
        at(i) = 132 + (i - 660);
    for (long i = 664; i <= 695; ++i)  // mixer inputs and modulations
        at(i) = 100 + (i - 664);
    for (long i = 699; i <= 706; ++i)  // envelope triggers
        at(i) = 136 + (i - 699);
    at(710) = 144;
    at(711) = 145;
    at(712) = 149;  // noise high-pass input before the low-pass one
    at(713) = 148;
    for (long i = 714; i <= 717; ++i)  // LFO rate and width modulations
        at(i) = 150 + (i - 714);
    for (long i = 719; i <= 721; ++i)  // sequencer row triggers
        at(i) = 158 + (i - 719);
    for (long p = 1; p <= 8; ++p)  // jump to step p: the fourth of each step's four parameters
        at(722 + 4 * (p - 1) + 3) = 160 + p;
    for (long i = 754; i <= 757; ++i)
        at(i) = 154 + (i - 754);
    for (long i = 762; i <= 770; ++i)
        at(i) = 169 + (i - 762);
    at(771) = 179;
    at(772) = 178;
    at(773) = 180;
    at(774) = 182;
    at(775) = 181;
    for (long i = 776; i <= 797; ++i)
        at(i) = 183 + (i - 776);
    return t;
}

constexpr TableEntrees kTable = ConstruitTable();
}  // namespace

long EntreeDuParametre(long index)
{
    if (index < kPremierParametreConnexion || index > kDernierParametreConnexion)
        return -1;
    return kTable[static_cast<size_t>(index - kPremierParametreConnexion)];
}
