/*
 * Spot-checks the parameter-to-input table, the jack descriptions and the output names at their
 * edges and at known irregular entries, and checks the parameter/input link in both directions.
 * EntreeDuParametre maps a connection parameter to an input or -1. DecritEntree and DecritSortie
 * describe jacks. NomSortie and IndexSortie convert between output numbers and names. Out-of-range
 * numbers give module Aucun, the name "None" or the index -1.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "NomsSorties.h"
#include "TableConnexions.h"
#include "TableJacks.h"

TEST(TableConnexions, KnownEntries)
{
    const struct
    {
        long index, entree;
    } cas[] = {{572, -1}, {573, 83}, {574, 80}, {577, 84}, {588, 0},  {659, 71},  {696, -1},
               {712, 149}, {713, 148}, {725, 161}, {753, 168}, {771, 179}, {797, 204}, {798, -1}};
    for (const auto& c : cas)
        EXPECT_EQ(EntreeDuParametre(c.index), c.entree) << c.index;
}

// The patch bay describes each input with the parameter that carries it; the
// parameter side keeps its own table from parameter to input. They must agree.
TEST(TableConnexions, AgreesWithThePatchBayBothWays)
{
    std::set<long> entreesAtteintes;
    long connexions = 0;
    for (long index = kPremierParametreConnexion; index <= kDernierParametreConnexion; ++index)
    {
        const long entree = EntreeDuParametre(index);
        if (entree < 0)
            continue;
        ++connexions;
        // If insert returns false, two parameters lead to the same input.
        EXPECT_TRUE(entreesAtteintes.insert(entree).second) << "input " << entree << " twice";
        EXPECT_EQ(DecritEntree(entree).parametre, index) << "input " << entree;
    }
    // Out of the whole connection range, 190 parameters carry an input.
    EXPECT_EQ(connexions, 190);
    long sansParametre = 0;
    for (long entree = 0; entree < kNbrJacksEntree; ++entree)
    {
        // Each input that names a parameter must be the one that parameter maps to; the rest are
        // counted.
        const long p = DecritEntree(entree).parametre;
        if (p < 0)
            ++sansParametre;
        else
            EXPECT_EQ(EntreeDuParametre(p), entree);
    }
    EXPECT_EQ(sansParametre, 15);  // 72..79, 95..99, 146, 147
}

TEST(TableJacks, SampleOfOutputsAndInputs)
{
    const struct
    {
        long jack;
        ModuleJack module;
        long instance, port;
    } sorties[] = {
        {0, ModuleJack::Oscillateur, 0, 1},   {2, ModuleJack::Oscillateur, 0, 4},  {44, ModuleJack::Oscillateur, 8, 16},
        {48, ModuleJack::Filtre, 3, 0},       {49, ModuleJack::Adsr, 0, 80},       {72, ModuleJack::Mixe, 0, 15},
        {73, ModuleJack::Moteur, 0, 6},       {77, ModuleJack::Moteur, 0, 0},      {85, ModuleJack::Moteur, 0, 18},
        {87, ModuleJack::TriggDelai, 0, 2},   {92, ModuleJack::Noise, 0, 8},       {103, ModuleJack::Lfo, 1, 70},
        {108, ModuleJack::Sequenceur, 0, 57}, {116, ModuleJack::Sequenceur, 0, 71}, {122, ModuleJack::Moteur, 0, 24},
        {124, ModuleJack::Lfo, 1, 71},        {133, ModuleJack::Oscillateur, 8, 17}, {135, ModuleJack::Moteur, 0, 32},
        {137, ModuleJack::Moteur, 0, 34},     {149, ModuleJack::Suiveur, 3, 5},    {153, ModuleJack::Formant, 0, 21},
        {156, ModuleJack::Bodshift, 0, 7},    {158, ModuleJack::Moteur, 0, 36},    {159, ModuleJack::Aucun, 0, 0},
        {-1, ModuleJack::Aucun, 0, 0},
    };
    // Jacks -1 and 159 are outside the table and come back as Aucun, with instance and port 0.
    for (const auto& c : sorties)
    {
        const JackSortie j = DecritSortie(c.jack);
        EXPECT_EQ(j.module, c.module) << c.jack;
        EXPECT_EQ(j.instance, c.instance) << c.jack;
        EXPECT_EQ(j.port, c.port) << c.jack;
    }
    // Inputs 95 and 99 are filter inputs without a parameter. Input 75 has no module, and 205
    // comes back as Aucun.
    EXPECT_EQ(DecritEntree(95).module, ModuleJack::Filtre);
    EXPECT_EQ(DecritEntree(99).branche, BrancheEntree::InputFiltre);
    EXPECT_EQ(DecritEntree(75).module, ModuleJack::Aucun);
    EXPECT_EQ(DecritEntree(168).port, 48);
    EXPECT_EQ(DecritEntree(200).port, 20);
    EXPECT_EQ(DecritEntree(205).module, ModuleJack::Aucun);
}

TEST(NomsSorties, NamesRoundTripAndEdgeCases)
{
    std::set<std::string> vus;
    for (long o = 0; o < kNbrJacksSortie; ++o)
    {
        const char* nom = NomSortie(o);
        // Each name must fit in kTailleNomSortie with its terminator.
        ASSERT_LT(std::strlen(nom), static_cast<size_t>(kTailleNomSortie));
        if (o == 48)
        {
            EXPECT_STREQ(nom, "None");
            continue;
        }
        EXPECT_EQ(IndexSortie(nom), o) << nom;
        EXPECT_TRUE(vus.insert(nom).second) << nom;
    }
    // 158 distinct names, because the unnamed jack 48 is skipped.
    EXPECT_EQ(vus.size(), 158u);
    EXPECT_STREQ(NomSortie(-1), "None");
    EXPECT_STREQ(NomSortie(159), "None");
    EXPECT_STREQ(NomSortie(77), "OUT_TRIGG_CLAVIER");
    EXPECT_STREQ(NomSortie(116), "OUT_SEQUENCE_TRIGG_PAS8");
    EXPECT_STREQ(NomSortie(157), "OUT_Kzr_LEFT");
    // IndexSortie also accepts OUT_TRIGG_ON_CLAVIER for output 77. Matching is case-sensitive, and
    // OUT_FILT4_OUTPUT is not recognised.
    EXPECT_EQ(IndexSortie("OUT_TRIGG_ON_CLAVIER"), 77);
    EXPECT_EQ(IndexSortie("None"), -1);
    EXPECT_EQ(IndexSortie(""), -1);
    EXPECT_EQ(IndexSortie("out_osc1_saw"), -1);
    EXPECT_EQ(IndexSortie("OUT_FILT4_OUTPUT"), -1);
}
