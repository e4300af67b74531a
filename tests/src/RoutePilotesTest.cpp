// The editor's three-oscillator drivers and the preset selectors.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "RouteEnregistree.h"

namespace route
{

TEST(RoutePilotes, DriversSetTheirThreeOscillatorsThenEchoThemselves)
{
    const Cas cas[] = {
        {{}, {932, 0.5f}, {"C16", "E63", "C16", "E74", "C16", "E85", "E932"},
         {CH(0, index, 0), CH(1, index, 1), CH(2, index, 2), CH(2, transposition, 0.5)},
         {{63, 0.5f}, {74, 0.5f}, {85, 0.5f}}},
        {{}, {1019, 12.0f},
         {"R53", "L53", "V12>53", "E641", "R61", "L61", "V12>61", "E649", "R69", "L69", "V12>69", "E657", "E1019"},
         {}, {{641, 12.0f}, {649, 12.0f}, {657, 12.0f}}},
        {{}, {972, 0.9f}, {"C16", "E505", "C16", "E508", "C16", "E511", "E972"},
         {CH(0, index, 3), CH(2, index, 5), CH(2, zoneClavier, 4)}},
        {{}, {1028, 1.0f}, {"C47", "E137", "C47", "E148", "C47", "E159", "E1028"}, {CH(0, index, 6), CH(2, index, 8)}},
        {{}, {941, 0.0f}, {"C46", "E66", "C46", "E77", "C46", "E88", "E941"}, {CH(1, valeur2, -0.99999976f)}},
        {{}, {945, 0.5f}, {"E945"}},
        {{}, {1013, 0.5f}, {"E1013"}},
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}

// The fixed tree: 5 banks of 3, 1, 4, 2 and 6 sub-banks; sub-bank s of bank
// b holds 4 + 2b + s presets.
TEST(RoutePilotes, SelectorsMoveTheCurrentIndicesByNearestPosition)
{
    struct CasSelecteur
    {
        std::vector<Reglage> reglages;
        int64_t fichier, banque, instrument;
        int64_t nbrBanques, nbrInstruments;
    };
    const CasSelecteur cas[] = {
        {{{696, 0.4f}}, 2, 0, 0, 4, 8},
        {{{696, 1.0f}}, 4, 0, 0, 6, 12},
        {{{696, 0.0f}}, 0, 0, 0, 3, 4},
        {{{696, 0.55f}}, 3, 0, 0, 2, 10},
        // The bank selector also re-reads the sub-bank and preset selectors.
        {{{697, 0.5f}, {698, 1.0f}, {696, 1.0f}}, 4, 3, 14, 6, 15},
        // Out of the list: the nearest end.
        {{{697, 5.0f}}, 0, 2, 0, 3, 6},
        {{{697, 0.5f}, {698, -3.0f}}, 0, 2, 0, 3, 6},
        {{{698, 0.6f}}, 0, 0, 2, 3, 4},
        {{{698, std::numeric_limits<float>::quiet_NaN()}}, 0, 0, 0, 3, 4},
    };
    for (const CasSelecteur& c : cas)
    {
        Banc b;
        for (const Reglage& r : c.reglages)
            b.k.setParameter(r.index, r.valeur);
        SCOPED_TRACE(c.reglages.back().index);
        EXPECT_EQ(b.k.GetIndiceFichier(), c.fichier);
        EXPECT_EQ(b.k.GetIndiceBanque(), c.banque);
        EXPECT_EQ(b.k.GetIndiceInstrument(), c.instrument);
        EXPECT_EQ(b.k.NbrBanques(), c.nbrBanques);
        EXPECT_EQ(b.k.NbrInstruments(), c.nbrInstruments);
        for (const auto& e : b.journal.Textes()) // moving a selector alone loads nothing
            EXPECT_EQ(e[0], 'E');
    }
}

// A MIDI program change points the preset selector at the program and loads
// the preset once, through the default patch and every parameter; the load's
// own stores of the selectors load nothing further.
TEST(RoutePilotes, ProgramChangeLoadsOnce)
{
    Banc b;
    b.k.setParameter(40, 0.9f); // something the load resets
    b.journal.Efface();
    b.k.ProgrammeMidi(2); // 2 of the 4 presets of bank 0, sub-bank 0
    const auto seq = b.journal.Textes();
    ASSERT_FALSE(seq.empty());
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "P"), 1);
    EXPECT_EQ(std::count(seq.begin(), seq.end(), "E698"), 2); // the load's, then the program change's
    EXPECT_EQ(seq.back(), "E698");
    EXPECT_EQ(b.k.GetIndiceInstrument(), 2);
    EXPECT_EQ(b.k.getParameter(698), 0.5f);
    EXPECT_EQ(b.k.getParameter(40), 0.7f); // the default cutoff is back, and was sent
    EXPECT_NE(std::find(seq.begin(), seq.end(), "C17"), seq.end());

    // Nothing pending any more: moving the selectors just points.
    b.journal.Efface();
    b.k.setParameter(698, 0.0f);
    EXPECT_EQ(b.journal.Textes(), std::vector<std::string>{"E698"});

    // A program change to where the selector already points waits for the next selector move.
    b.journal.Efface();
    b.k.ProgrammeMidi(0);
    EXPECT_TRUE(b.journal.Textes().empty());
    b.k.setParameter(697, 0.0f);
    const auto seq2 = b.journal.Textes();
    EXPECT_EQ(std::count(seq2.begin(), seq2.end(), "P"), 1);
}

// setProgram sends every index 0..798 in order through the road.
TEST(RoutePilotes, SetProgramSendsEveryIndexInOrder)
{
    Banc b;
    b.k.setProgram(0);
    std::vector<int> echos;
    for (const auto& e : b.journal.Textes())
        if (e[0] == 'E')
            echos.push_back(std::stoi(e.substr(1)));
    // The vowel group echoes its twelve band knobs before itself.
    std::vector<int> attendus;
    for (int i = 0; i < 799; ++i)
    {
        if (i == 316 || i == 317)
            for (int reglage = 0; reglage < 3; ++reglage)
                for (int bande = 0; bande < 4; ++bande)
                    attendus.push_back(318 + 3 * bande + reglage);
        attendus.push_back(i);
    }
    EXPECT_EQ(echos, attendus);
}
}  // namespace route
