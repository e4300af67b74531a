// The patch bay's numbers are stated in several places: the engine's jack
// table, the output names, the connection-parameter runs of the parameter
// model and the patch-file key rows. Each is transcribed here in its own
// form and checked against the tables the code uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "NomsSorties.h"
#include "TableConnexions.h"
#include "TableJacks.h"

namespace
{
// The module, instance and port that an output's name implies. A default-constructed value, with
// module Aucun, means the name matched no pattern.
struct Attendu
{
    ModuleJack module = ModuleJack::Aucun;
    long instance = 0;
    long port = 0;
};

// What an output's name says about its source: module, instance and the
// module's own port number (or the engine output type).
Attendu DepuisNom(const std::string& nom)
{
    using M = ModuleJack;
    // Patterns are tried in order and the first match returns. sscanf's count covers only
    // conversions, so literal text after the last %d or %s is not checked: each pattern matches on
    // its text up to its last conversion.
    int n = 0;
    char suffixe[32] = {};
    // Tells whether the name ends with the given text; used to pick the left or right side of a
    // stereo pair.
    auto finit = [&nom](const char* fin) {
        const size_t l = std::strlen(fin);
        // The size check keeps compare from getting a start position before the string's beginning
        // when the name is shorter than the suffix.
        return nom.size() >= l && nom.compare(nom.size() - l, l, fin) == 0;
    };
    // %31s takes at most 31 characters, which fits suffixe[32] with its terminator. A count of 2
    // demands both the number and a suffix.
    if (std::sscanf(nom.c_str(), "OUT_OSC%d_%31s", &n, suffixe) == 2)
    {
        const std::string s = suffixe;
        // Oscillator ports: 1 saw, 2 pulse, 3 triangle, 4 sine, 16 sync, 17 trigger.
        const long port = s == "SAW" ? 1 : s == "SQR" ? 2 : s == "TRI" ? 3 : s == "SIN" ? 4 : s == "SYNCHRO" ? 16 : 17;
        // Names count instances from 1 and the table counts from 0, so OUT_OSC9_SYNCHRO gives
        // instance 8, port 16.
        return {M::Oscillateur, n - 1, port};
    }
    if (std::sscanf(nom.c_str(), "OUT_FILT%d_OUTPUT", &n) == 1)
        return {M::Filtre, n - 1, 0};
    if (std::sscanf(nom.c_str(), "OUT_ADSR_VCA%d_OUTPUT", &n) == 1)
        return {M::Adsr, n - 1, 80};
    // OUT_ADSR1_OUTPUT gives instance 2 and OUT_ADSR6_OUTPUT gives instance 7.
    if (std::sscanf(nom.c_str(), "OUT_ADSR%d_OUTPUT", &n) == 1)
        return {M::Adsr, n + 1, 80};  // the free envelopes follow the amplifiers' two
    // Every mixer output is on instance 0; the number picks the port, so OUTPUT16 gives port 15.
    if (std::sscanf(nom.c_str(), "OUT_SUPERMIXE_OUTPUT%d", &n) == 1)
        return {M::Mixe, 0, n - 1};
    if (std::sscanf(nom.c_str(), "OUT_SUIVIT_CLAVIER%d", &n) == 1)
        return {M::Moteur, 0, 5 + n};
    // OUT_TRIGG_SUIVIT1 gives port 2, right after the key-off trigger at port 1.
    if (std::sscanf(nom.c_str(), "OUT_TRIGG_SUIVIT%d", &n) == 1)
        return {M::Moteur, 0, 1 + n};
    if (nom == "OUT_TRIGG_CLAVIER")
        return {M::Moteur, 0, 0};
    if (nom == "OUT_TRIGG_OFF_CLAVIER")
        return {M::Moteur, 0, 1};
    if (nom == "OUT_MOLETTE")
        return {M::Moteur, 0, 16};
    if (nom == "OUT_VELOCITE")
        return {M::Moteur, 0, 17};
    if (nom == "OUT_AFTER_TOUCH")
        return {M::Moteur, 0, 18};
    // Two ports per pad, X even and Y odd: OUT_PAD2D2_Y gives 19 + 2 + 1 = 22.
    if (std::sscanf(nom.c_str(), "OUT_PAD2D%d_%31s", &n, suffixe) == 2)
        return {M::Moteur, 0, 19 + 2 * (n - 1) + (suffixe[0] == 'Y' ? 1 : 0)};
    if (std::sscanf(nom.c_str(), "OUT_TRIGG_EXTERN%d", &n) == 1)
        return {M::Moteur, 0, 22 + n};
    // Number 1 gives port 25; any other number gives 32.
    if (std::sscanf(nom.c_str(), "OUT_FIN%d_TRIGG", &n) == 1)
        return {M::Moteur, 0, n == 1 ? 25 : 32};
    if (nom == "OUT_EXTERNE_LEFT" || nom == "OUT_EXTERNE_RIGHT")
        return {M::Moteur, 0, finit("LEFT") ? 33 : 34};
    if (nom == "OUT_Kzr_LEFT" || nom == "OUT_Kzr_RIGHT")
        return {M::Moteur, 0, finit("LEFT") ? 35 : 36};
    // The trigger delay has one instance, and the number is the port: OUT_TRIGG1_DELAI2 gives port
    // 2.
    if (std::sscanf(nom.c_str(), "OUT_TRIGG1_DELAI%d", &n) == 1)
        return {M::TriggDelai, 0, n};
    if (std::sscanf(nom.c_str(), "OUT_NOISE_%31s", suffixe) == 1)
    {
        // Noise ports: 3, 4 white; 5, 6 pink; 7 high-pass; 8 low-pass.
        const std::string s = suffixe;
        const long port = s == "WHITE0" ? 3 : s == "WHITE1" ? 4 : s == "PINK0" ? 5 : s == "PINK1" ? 6 : s == "PASSE_HAUT" ? 7 : 8;
        return {M::Noise, 0, port};
    }
    if (std::sscanf(nom.c_str(), "OUT_LFO%d_%31s", &n, suffixe) == 2)
    {
        // LFO ports: 65 sine, 66 square, 67 saw, 69 triangle, 70 sample-and-hold, 71 trigger.
        const std::string s = suffixe;
        // No suffix yields port 68.
        const long port = s == "SIN" ? 65 : s == "SQR" ? 66 : s == "SAW" ? 67 : s == "TRI" ? 69 : s == "SH" ? 70 : 71;
        return {M::Lfo, n - 1, port};
    }
    if (std::sscanf(nom.c_str(), "OUT_SEQUENCE_OUTPUT%d", &n) == 1)
        return {M::Sequenceur, 0, 52 + n};
    // PAS1 gives port 64 and PAS8 gives port 71.
    if (std::sscanf(nom.c_str(), "OUT_SEQUENCE_TRIGG_PAS%d", &n) == 1)
        return {M::Sequenceur, 0, 63 + n};
    if (nom == "OUT_SEQUENCE_TRIGG")
        return {M::Sequenceur, 0, 57};
    if (std::sscanf(nom.c_str(), "OUT_TRIGG_INV_SUIVEUR%d", &n) == 1)
        return {M::Suiveur, n - 1, 5};
    if (std::sscanf(nom.c_str(), "OUT_TRIGG_SUIVEUR%d", &n) == 1)
        return {M::Suiveur, n - 1, 4};
    if (std::sscanf(nom.c_str(), "OUT_SUIVEUR%d", &n) == 1)
        return {M::Suiveur, n - 1, 3};
    if (std::sscanf(nom.c_str(), "OUT_SAMPLE%d", &n) == 1)
        return {M::Sample, n - 1, 4};
    if (nom == "OUT_RINGMOD")
        return {M::RingMod, 0, 4};
    if (nom == "OUT_FORMANT")
        return {M::Formant, 0, 21};
    // %c reads one character into suffixe[0]: A gives 5, B gives 6 and anything else gives 7.
    if (std::sscanf(nom.c_str(), "OUT_%c_BOD_SHIFT", suffixe) == 1)
        return {M::Bodshift, 0, suffixe[0] == 'A' ? 5 : suffixe[0] == 'B' ? 6 : 7};
    return {};
}
}  // namespace

TEST(JackConcordance, OutputNamesAgreeWithTheJackTable)
{
    for (long o = 0; o < kNbrJacksSortie; ++o)
    {
        if (o == 48)
            continue;  // filter 4 has no name
        // DepuisNom decodes the name without consulting the engine's table, so the name table and
        // the jack table are checked against each other.
        const Attendu a = DepuisNom(NomSortie(o));
        const JackSortie j = DecritSortie(o);
        // ASSERT stops the test at the first name no pattern decodes, rather than comparing the
        // jack against an empty expectation.
        ASSERT_NE(a.module, ModuleJack::Aucun) << NomSortie(o);
        EXPECT_EQ(j.module, a.module) << o << " " << NomSortie(o);
        EXPECT_EQ(j.instance, a.instance) << o << " " << NomSortie(o);
        EXPECT_EQ(j.port, a.port) << o << " " << NomSortie(o);
    }
    // The unnamed jack is checked directly: the fourth filter, at instance 3. Its port is not
    // checked.
    const JackSortie filtre4 = DecritSortie(48);
    EXPECT_EQ(filtre4.module, ModuleJack::Filtre);
    EXPECT_EQ(filtre4.instance, 3);
}

// The connection parameters as the parameter model lists them: runs of
// indices mapping one to one onto runs of inputs.
TEST(JackConcordance, ConnectionRunsOfTheParameterModel)
{
    // Each run maps parameters premier..dernier onto consecutive inputs from entree. For example,
    // {574,576,80} gives 574→80, 575→81 and 576→82. Gaps between runs, such as 696..698, have no
    // input.
    const struct
    {
        long premier, dernier, entree;
    } runs[] = {
        {573, 573, 83},  {574, 576, 80},  {577, 577, 84},  {578, 578, 88},  {579, 581, 85},  {582, 582, 89},
        {583, 583, 93},  {584, 586, 90},  {587, 587, 94},  {588, 659, 0},   {660, 663, 132}, {664, 679, 100},
        {680, 695, 116}, {699, 706, 136}, {710, 711, 144}, {712, 712, 149}, {713, 713, 148}, {714, 717, 150},
        {719, 721, 158}, {725, 725, 161}, {729, 729, 162}, {733, 733, 163}, {737, 737, 164}, {741, 741, 165},
        {745, 745, 166}, {749, 749, 167}, {753, 753, 168}, {754, 757, 154}, {762, 769, 169}, {770, 770, 177},
        {771, 771, 179}, {772, 772, 178}, {773, 773, 180}, {774, 774, 182}, {775, 775, 181}, {776, 779, 183},
        {780, 780, 187}, {781, 784, 188}, {785, 788, 192}, {789, 792, 196}, {793, 793, 200}, {794, 797, 201},
    };
    // Indexed from kPremierParametreConnexion, so every run must lie inside the connection range.
    long attendu[kNbrParametresConnexion];
    // -1 means no input, so a parameter that no run lists must map to -1.
    for (long& e : attendu)
        e = -1;
    for (const auto& r : runs)
        for (long i = r.premier; i <= r.dernier; ++i)
            attendu[i - kPremierParametreConnexion] = r.entree + (i - r.premier);
    for (long i = kPremierParametreConnexion; i <= kDernierParametreConnexion; ++i)
    {
        const long e = attendu[i - kPremierParametreConnexion];
        // Every index in the range is compared, including the unconnected ones.
        EXPECT_EQ(EntreeDuParametre(i), e) << i;
        // Only connected parameters get the reverse check: the patch bay must name i as the
        // parameter of input e.
        if (e >= 0)
        {
            EXPECT_EQ(DecritEntree(e).parametre, i) << "input " << e;
        }
    }
}

// The cable keys of the patch-file vocabulary, by their own formulas.
TEST(JackConcordance, CableKeysOfThePatchFile)
{
    auto verifie = [](long index, long entree) { EXPECT_EQ(EntreeDuParametre(index), entree) << index; };
    for (long n = 1; n <= 3; ++n)
    {
        // Filter n's inputs start at 80 + 5(n - 1): 80, 85 and 90.
        const long b = 80 + 5 * (n - 1);
        // Offsets from the filter's base in key order. 573 gives 80 + 3 = 83 and 577 gives 80 + 4
        // = 84.
        const long decalages[5] = {3, 0, 1, 2, 4};  // IN_RM1, IN_FM1..3, INPUT_FILTRE
        for (long k = 0; k < 5; ++k)
            verifie(573 + 5 * (n - 1) + k, b + decalages[k]);
    }
    for (long i = 588; i <= 659; ++i)
        verifie(i, i - 588);
    for (long k = 0; k < 4; ++k)
        verifie(660 + k, 132 + k);
    for (long n = 1; n <= 16; ++n)
    {
        // 664..679 give 100..115, and 680..695 give 116..131.
        verifie(663 + n, 99 + n);
        verifie(679 + n, 115 + n);
    }
    for (long k = 0; k < 8; ++k)
        verifie(699 + k, 136 + k);
    // 712 and 713 take 149 and 148, in reverse of the inputs' order.
    const long suite710[8] = {144, 145, 149, 148, 150, 151, 152, 153};
    for (long k = 0; k < 8; ++k)
        verifie(710 + k, suite710[k]);
    for (long n = 1; n <= 3; ++n)
        verifie(718 + n, 157 + n);
    // Each sequencer step has four parameters, and only the fourth has an input: step 1 is 725→161
    // and step 8 is 753→168.
    for (long p = 1; p <= 8; ++p)
    {
        for (long k = 0; k < 3; ++k)
            verifie(722 + 4 * (p - 1) + k, -1);  // wait, tie and repeat of the step
        verifie(722 + 4 * (p - 1) + 3, 160 + p);
    }
    for (long k = 0; k < 4; ++k)
        verifie(754 + k, 154 + k);
    for (long n = 1; n <= 4; ++n)
    {
        // Interleaved pairs: 762→169, 763→170, up to 769→176.
        verifie(762 + 2 * (n - 1), 169 + 2 * (n - 1));
        verifie(763 + 2 * (n - 1), 170 + 2 * (n - 1));
    }
    // The pairs 771/772 and 774/775 are swapped against the inputs' order.
    const long suite770[10] = {177, 179, 178, 180, 182, 181, 183, 184, 185, 186};
    for (long k = 0; k < 10; ++k)
        verifie(770 + k, suite770[k]);
    // 780→187 stands alone. Three runs of four follow: 781..784 give 188..191, 785..788 give
    // 192..195 and 789..792 give 196..199.
    verifie(780, 187);
    for (long n = 1; n <= 4; ++n)
    {
        verifie(780 + n, 187 + n);
        verifie(784 + n, 191 + n);
        verifie(788 + n, 195 + n);
    }
    // 793..797 give 200..204, the last connected parameter.
    for (long k = 0; k < 5; ++k)
        verifie(793 + k, 200 + k);
    // Indices in the gaps between runs carry no input.
    for (long i : {696L, 697L, 698L, 707L, 708L, 709L, 718L, 758L, 759L, 760L, 761L})
        verifie(i, -1);
}
