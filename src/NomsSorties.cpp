/*
 * Maps output jack indices 0..158 to names and back, using a table built once on first use. Slot
 * 48 is never assigned and stays empty. IndexSortie skips empty slots and NomSortie reports "None"
 * for them, as it does for indices out of range.
 */
#include "NomsSorties.h"

#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr long kNbrSorties = 159;
// Serves both ways: NomSortie returns it when there is no name, and IndexSortie maps it to -1.
constexpr const char* kAucun = "None";

std::array<std::string, kNbrSorties> ConstruitNoms()
{
    std::array<std::string, kNbrSorties> n{};
    auto num = [](long i) { return std::to_string(i); };
    const char* formesOsc[5] = {"SAW", "SQR", "SIN", "TRI", "SYNCHRO"};
    // Five waveforms per oscillator, indexed 5 * (o - 1) + k. For example, o = 2 and k = 1 give 6,
    // "OUT_OSC2_SQR".
    for (long o = 1; o <= 9; ++o)
        for (long k = 0; k < 5; ++k)
            n[5 * (o - 1) + k] = "OUT_OSC" + num(o) + "_" + formesOsc[k];
    // Fills 45..47 only.
    for (long f = 1; f <= 3; ++f)
        n[44 + f] = "OUT_FILT" + num(f) + "_OUTPUT";
    n[49] = "OUT_ADSR_VCA1_OUTPUT";
    n[50] = "OUT_ADSR_VCA2_OUTPUT";
    for (long a = 1; a <= 6; ++a)
        n[50 + a] = "OUT_ADSR" + num(a) + "_OUTPUT";
    for (long c = 1; c <= 16; ++c)
        n[56 + c] = "OUT_SUPERMIXE_OUTPUT" + num(c);
    // Fills 73..76 and 79..82, leaving 77 and 78 for the keyboard triggers set below.
    for (long z = 1; z <= 4; ++z)
    {
        n[72 + z] = "OUT_SUIVIT_CLAVIER" + num(z);
        n[78 + z] = "OUT_TRIGG_SUIVIT" + num(z);
    }
    n[77] = "OUT_TRIGG_CLAVIER";
    n[78] = "OUT_TRIGG_OFF_CLAVIER";
    n[83] = "OUT_MOLETTE";
    n[84] = "OUT_VELOCITE";
    n[85] = "OUT_AFTER_TOUCH";
    n[86] = "OUT_TRIGG1_DELAI1";
    n[87] = "OUT_TRIGG1_DELAI2";
    const char* bruits[6] = {"WHITE0", "WHITE1", "PINK0", "PINK1", "PASSE_BAS", "PASSE_HAUT"};
    for (long k = 0; k < 6; ++k)
        n[88 + k] = std::string("OUT_NOISE_") + bruits[k];
    const char* formesLfo[5] = {"SIN", "SAW", "SQR", "TRI", "SH"};
    // The LFO waveforms take 94..103, so l = 2 and k = 4 give 103, "OUT_LFO2_SH". The LFO triggers
    // go to 123 and 124.
    for (long l = 1; l <= 2; ++l)
    {
        for (long k = 0; k < 5; ++k)
            n[94 + 5 * (l - 1) + k] = "OUT_LFO" + num(l) + "_" + formesLfo[k];
        n[122 + l] = "OUT_LFO" + num(l) + "_TRIGG";
    }
    for (long r = 1; r <= 4; ++r)
        n[103 + r] = "OUT_SEQUENCE_OUTPUT" + num(r);
    n[108] = "OUT_SEQUENCE_TRIGG";
    for (long s = 1; s <= 8; ++s)
        n[108 + s] = "OUT_SEQUENCE_TRIGG_PAS" + num(s);
    n[117] = "OUT_PAD2D1_X";
    n[118] = "OUT_PAD2D1_Y";
    n[119] = "OUT_PAD2D2_X";
    n[120] = "OUT_PAD2D2_Y";
    n[121] = "OUT_TRIGG_EXTERN1";
    n[122] = "OUT_TRIGG_EXTERN2";
    for (long o = 1; o <= 9; ++o)
        n[124 + o] = "OUT_OSC" + num(o) + "_TRIGG";
    n[134] = "OUT_FIN1_TRIGG";
    n[135] = "OUT_FIN2_TRIGG";
    n[136] = "OUT_EXTERNE_LEFT";
    n[137] = "OUT_EXTERNE_RIGHT";
    // Three slots per follower. For example, s = 2 gives 141, 142 and 143.
    for (long s = 1; s <= 4; ++s)
    {
        n[138 + 3 * (s - 1)] = "OUT_SUIVEUR" + num(s);
        n[139 + 3 * (s - 1)] = "OUT_TRIGG_SUIVEUR" + num(s);
        n[140 + 3 * (s - 1)] = "OUT_TRIGG_INV_SUIVEUR" + num(s);
    }
    n[150] = "OUT_SAMPLE1";
    n[151] = "OUT_SAMPLE2";
    n[152] = "OUT_RINGMOD";
    n[153] = "OUT_FORMANT";
    n[154] = "OUT_A_BOD_SHIFT";
    n[155] = "OUT_B_BOD_SHIFT";
    n[156] = "OUT_M_BOD_SHIFT";
    n[157] = "OUT_Kzr_LEFT";
    n[158] = "OUT_Kzr_RIGHT";
    return n;
}

// Built on first use (thread-safe), read-only after.
const std::array<std::string, kNbrSorties>& Noms()
{
    static const std::array<std::string, kNbrSorties> sNoms = ConstruitNoms();
    return sNoms;
}
}  // namespace

long IndexSortie(const char* nom)
{
    if (nom == nullptr || std::strcmp(nom, kAucun) == 0)
        return -1;
    // An accepted alias for slot 77, whose table name is "OUT_TRIGG_CLAVIER". NomSortie(77)
    // returns that table name, not the alias.
    if (std::strcmp(nom, "OUT_TRIGG_ON_CLAVIER") == 0)
        return 77;
    const auto& noms = Noms();
    // Linear scan over 159 names. Skipping empty slots keeps an empty name from matching slot 48,
    // so it returns -1.
    for (long j = 0; j < kNbrSorties; ++j)
        if (!noms[j].empty() && noms[j] == nom)
            return j;
    return -1;
}

const char* NomSortie(long jack)
{
    // The pointer returned stays valid for the whole program, because the static table is never
    // modified after it is built.
    if (jack < 0 || jack >= kNbrSorties || Noms()[jack].empty())
        return kAucun;
    return Noms()[jack].c_str();
}
