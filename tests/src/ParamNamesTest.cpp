/*
 * Checks the parameter naming tables against fixed expectations: short names through NomCourt,
 * long names through NomLongParametre, and the CKorvaner queries built on them, plus
 * TestParametreMidi and the two index transforms. The helpers in the anonymous namespace state the
 * expected shape on their own terms: one accepts printable ASCII only, the other lists which long
 * names exist above 411.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "KorvanerZelk.h"
#include "ParamNames.h"

namespace
{
// Accepts only bytes from 0x20 to 0x7E; an empty string passes, which the long-name test relies on
// because unnamed indices yield empty names.
bool Imprimable(const std::string& s)
{
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

// Long names above 411 that the editor asks for; every other index there is unnamed.
std::set<int> NommesAuDelaDe411()
{
    // Eleven single indices, then three blocks at 930, 972 and 1014 that each add the same eight
    // offsets (930+2 = 932 up to 1014+14 = 1028), so the set holds 11 + 24 = 35 entries.
    std::set<int> s = {469, 476, 483, 490, 707, 708, 709, 758, 759, 760, 761};
    for (int b : {930, 972, 1014})
        for (int d : {2, 3, 4, 10, 11, 12, 13, 14})
            s.insert(b + d);
    return s;
}
} // namespace

TEST(ParamNames, ShortNamesAreDistinctPrintableAndFiveToThirteenCharacters)
{
    std::set<std::string> vus;
    // Inserting into vus fails on a repeat, so a duplicate is reported together with the index
    // where it reappears.
    for (int i = 0; i < kNbrNomsCourts; ++i)
    {
        ASSERT_NE(NomCourt(i), nullptr) << i;
        const std::string nom = NomCourt(i);
        EXPECT_GE(nom.size(), 5u) << i << " " << nom;
        EXPECT_LE(nom.size(), 13u) << i << " " << nom;
        EXPECT_TRUE(Imprimable(nom)) << i;
        EXPECT_EQ(nom.find(' '), std::string::npos) << i << " " << nom;
        EXPECT_TRUE(vus.insert(nom).second) << "duplicate " << nom << " at " << i;
    }
    // 344 distinct names, and the indices just outside that range, -1 and 344, must give null.
    EXPECT_EQ(vus.size(), 344u);
    EXPECT_EQ(NomCourt(-1), nullptr);
    EXPECT_EQ(NomCourt(344), nullptr);
}

TEST(ParamNames, LongNamesCoverZeroTo411AndOnlyTheListedIndicesBeyond)
{
    const std::set<int> nommes = NommesAuDelaDe411();
    EXPECT_EQ(nommes.size(), 35u);
    // Sweeps past both ends so unnamed indices must return an empty string rather than null, and
    // every name must fit kLongueurMaxNomLong.
    for (int i = -5; i <= 1100; ++i)
    {
        const std::string nom = NomLongParametre(i);
        const bool attendu = (i >= 0 && i <= 411) || nommes.count(i) > 0;
        EXPECT_EQ(!nom.empty(), attendu) << i << " '" << nom << "'";
        EXPECT_LE(nom.size(), static_cast<size_t>(kLongueurMaxNomLong)) << i;
        EXPECT_TRUE(Imprimable(nom)) << i;
    }
}

TEST(ParamNames, NamesAndQueriesOfTheHostAndTheEditor)
{
    CKorvaner k;
    char texte[CKorvaner::kTailleTexteHote];
    struct CasCourt
    {
        int index;
        const char* nom;
    };
    // Index 344 and negative indices fall back to "param N"; the most negative int checks that the
    // fallback prints its full value.
    const CasCourt courts[] = {
        {0, "AtTiVca1"},      {15, "AmVca2"},         {39, "LeSuEnv6"},     {153, "Fm1Osc9"},
        {311, "BodShiftDepth"}, {312, "BodShiftAmnt1"}, {343, "GenTun"},      {344, "param 344"},
        {-1, "param -1"},     {-2147483647 - 1, "param -2147483648"},
    };
    for (const CasCourt& c : courts)
    {
        k.getParameterName(c.index, texte);
        EXPECT_STREQ(texte, c.nom) << c.index;
    }

    const CasCourt longs[] = {
        {46, "Amount RM1 Filter1"}, {53, "Amount RM Filter2"}, {63, "Transpose Osc1-2-3"},
        {74, "Frequence Osc2"},     {320, "Res  Formant1"},    {286, "Dry Level Chorus/Phaser"},
        {287, "Wet Level Chorus"},  {160, "Portamento"},       {357, "Portamento"},
        {469, "Keyb. Follow1"},     {1028, "Amount PWM2 Osc7-8-9"}, {412, ""},
        {798, ""},                  {1029, ""},                {100000, ""},
        {-5, ""},
    };
    // Indices 160 and 357 share one long name, and indices with no name give an empty string
    // rather than null.
    for (const CasCourt& c : longs)
        EXPECT_STREQ(k.ParamName(c.index), c.nom) << c.index;

    // The shared buffer is emptied, not left holding the previous name.
    k.ParamName(0);
    EXPECT_STREQ(k.ParamName(412), "");

    // 411 is accepted and 412 refused, while -1 is also expected to be accepted.
    EXPECT_TRUE(k.TestParametreMidi(411));
    EXPECT_FALSE(k.TestParametreMidi(412));
    EXPECT_TRUE(k.TestParametreMidi(-1));

    long general = -9, index = -9, genre = -9, sous = -9;
    // With sub-index 3 the forward transform leaves 57 unchanged; the reverse keeps the index and
    // sets sous to 0, with genre 2 for 343 and genre 3 for 344.
    CKorvaner::TransformIndexToIndexGeneral(&general, 57, 3);
    EXPECT_EQ(general, 57);
    CKorvaner::TransformIndexGeneralToIndex(343, &index, &genre, &sous);
    EXPECT_EQ(index, 343);
    EXPECT_EQ(genre, 2);
    EXPECT_EQ(sous, 0);
    CKorvaner::TransformIndexGeneralToIndex(344, &index, &genre, &sous);
    EXPECT_EQ(index, 344);
    EXPECT_EQ(genre, 3);
    EXPECT_EQ(sous, 0);
}
