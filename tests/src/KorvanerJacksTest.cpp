/*
 * Checks output and input jack naming: output names read back to their index, and invalid names,
 * lowercase spellings and null fall to "None" or -1.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "KorvanerZelk.h"
#include "NomsSorties.h"

TEST(KorvanerJacks, OutputNamesRoundTrip)
{
    char nom[kTailleNomSortie];
    for (long o = 0; o < 159; ++o)
    {
        CKorvaner::GetNomSortie(nom, o);
        if (o == 48)
        {
            EXPECT_STREQ(nom, "None");  // filter 4 has no name: written and read back as unplugged
        }
        else
        {
            EXPECT_EQ(CKorvaner::GetIndexSortie(nom), o) << nom;
        }
    }
    // Indices below 0, at 159 and far beyond all name "None".
    for (long o : {-1L, 159L, 100000L})
    {
        CKorvaner::GetNomSortie(nom, o);
        EXPECT_STREQ(nom, "None") << o;
    }
    CKorvaner::GetNomSortie(nom, 77);
    EXPECT_STREQ(nom, "OUT_TRIGG_CLAVIER");
    char alias[] = "OUT_TRIGG_ON_CLAVIER", none[] = "None", vide[] = "", minuscules[] = "out_osc1_saw";
    // Index 77 is written under one name but also read back from a second spelling.
    EXPECT_EQ(CKorvaner::GetIndexSortie(alias), 77);
    EXPECT_EQ(CKorvaner::GetIndexSortie(none), -1);
    EXPECT_EQ(CKorvaner::GetIndexSortie(vide), -1);
    EXPECT_EQ(CKorvaner::GetIndexSortie(minuscules), -1);
    EXPECT_EQ(CKorvaner::GetIndexSortie(nullptr), -1);
}

TEST(KorvanerJacks, InputOfConnectionParameters)
{
    const struct
    {
        long index, entree;
    } cas[] = {{572, -1}, {573, 83}, {588, 0}, {659, 71}, {696, -1}, {712, 149}, {771, 179}, {797, 204}, {798, -1}};
    // Parameters 572, 696 and 798 have no input and give -1; the rest map to the listed inputs.
    for (const auto& c : cas)
        EXPECT_EQ(CKorvaner::GetIndexEntree(c.index), c.entree) << c.index;
}
