// The frame of the parameter road (range check, store, dispatch, echo) and
// the cables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <set>

#include <juce_gui_basics/juce_gui_basics.h>

#include "AllocationCounter.h"
#include "ConstantesTest.h"
#include "ParamIndexMap.h"
#include "RouteEnregistree.h"
#include "TableConnexions.h"

namespace route
{
namespace
{
constexpr float kInf = std::numeric_limits<float>::infinity();
} // namespace

// Indices without a group store (when they have a slot) and echo, and touch
// the engine not at all; the echo carries the index and value unchanged.
TEST(RouteCadre, IndicesWithoutAGroupOnlyStoreAndEcho)
{
    const Reglage cas[] = {{100005, 0.3f}, {-1, 0.5f}, {1029, 0.5f}, {800, 0.7f}, {945, 0.2f}, {971, 0.2f},
                           {1013, 0.2f},   {412, 3.0f}, {423, -1.0f}, {465, 0.9f}, {467, 0.1f}, {523, 0.8f},
                           {-2147483647 - 1, 0.5f}};
    for (const Reglage& r : cas)
    {
        Banc b;
        const ParamProgramme avant = b.k.Programme();
        EXPECT_EQ(b.Pose(r.index, r.valeur), std::vector<std::string>{"E" + std::to_string(r.index)}) << r.index;
        EXPECT_EQ(b.journal.evenements.back().valeur, r.valeur);
        const int slot = SlotParametre(r.index);
        for (int s = 0; s < kNbrSlots; ++s)
            EXPECT_EQ(b.k.Programme().valeurs[s], s == slot ? r.valeur : avant.valeurs[s]) << r.index << " slot " << s;
    }
}

TEST(RouteCadre, WithoutAnEditorTheRoadStillStoresAndSends)
{
    Banc b;
    b.k.setEditor(nullptr);
    EXPECT_EQ(b.Pose(40, 0.3f), std::vector<std::string>{"C17"});
    EXPECT_EQ(b.k.getParameter(40), 0.3f);
    EXPECT_EQ(b.Pose(317, 0.3f), std::vector<std::string>{"C137"}); // and no band echoes either
    EXPECT_EQ(b.Pose(100000, 0.3f), std::vector<std::string>{});
}

// No change detection: the same value twice is sent twice.
TEST(RouteCadre, SameValueTwiceSendsTwice)
{
    Banc b;
    b.k.setParameter(40, 0.3f);
    b.journal.Efface();
    b.k.setParameter(40, 0.3f);
    b.k.setParameter(40, 0.3f);
    EXPECT_EQ(b.journal.Textes(), (std::vector<std::string>{"C17", "E40", "C17", "E40"}));
}

namespace
{
// The commands a stored index sends when set to 0.7 on the default patch,
// worked out from each group's own index list rather than from the dispatch
// table: empty for the stored-only indices, the selectors and the cables.
std::vector<long> CommandesDuGroupe(int i)
{
    auto dans = [i](std::initializer_list<int> indices) {
        for (int x : indices)
            if (x == i)
                return true;
        return false;
    };
    // Envelopes, amplifiers, filters.
    if ((i >= 0 && i <= 5) || dans({425, 426}))
        return {2};
    if ((i >= 8 && i <= 13) || dans({427, 428}))
        return {3};
    for (int n = 1; n <= 6; ++n)
        if ((i >= 16 + 4 * (n - 1) && i <= 19 + 4 * (n - 1)) || (i >= 429 + 4 * (n - 1) && i <= 432 + 4 * (n - 1)))
            return {3 + n};
    if (dans({6, 7, 354}))
        return {66, 48};
    if (dans({14, 15, 355}))
        return {67, 49};
    for (int n = 1; n <= 3; ++n)
    {
        const int b = 40 + 7 * (n - 1);
        if (dans({b, b + 1, b + 2, 408 + n, 449 + 4 * n, 450 + 4 * n}))
            return {16 + n};
        if (dans({b + 3, b + 4, b + 5, b + 6, 452 + 4 * n}))
            return {41 + n};
        if (i == 451 + 4 * n)
            return {95 + n};
    }
    // Oscillators.
    for (int k = 0; k < 9; ++k)
    {
        const int b = 61 + 11 * k;
        if (dans({b, b + 1, b + 2, b + 3, 391 + k, 400 + k, 496 + 3 * k, 498 + 3 * k}))
            return {16};
        if (i >= b + 4 && i <= b + 8)
            return {46};
        if (dans({b + 9, b + 10}))
            return {47};
        if (i == 497 + 3 * k)
            return {100};
    }
    // Modulation sources (the buttons pressed from their released latch).
    for (int n = 1; n <= 2; ++n)
        if ((i >= 224 + 6 * (n - 1) && i <= 229 + 6 * (n - 1)) || i == 384 + n)
            return {82 + n};
    if ((i >= 236 && i <= 242) || dans({387, 388, 718}))
        return {86};
    for (int s = 0; s < 8; ++s)
        if ((i >= 249 + 3 * s && i <= 251 + 3 * s) || i == 360 + s || (i >= 722 + 4 * s && i <= 724 + 4 * s))
            return {85};
    if (i == 358)
        return {87};
    if (i == 359)
        return {88};
    if (i >= 368 && i <= 370)
        return {90};
    if (i >= 371 && i <= 378)
        return {89};
    if (i >= 245 && i <= 248)
        return {38};
    for (int n = 1; n <= 4; ++n)
        if (dans({294 + 2 * (n - 1), 295 + 2 * (n - 1), 757 + n}))
            return {113 + n};
    for (int n = 1; n <= 2; ++n)
        if (dans({302 + 2 * (n - 1), 303 + 2 * (n - 1), 378 + n}))
            return {117 + n};
    if (i >= 707 && i <= 709)
        return {68};
    // Voices and keyboard (the default play mode is mono; 0.7 makes it poly).
    if (dans({160, 357, 382, 383}))
        return {31};
    if (i == 243)
        return {36};
    if (i == 244)
        return {37};
    if (i == 315)
        return {128, 121};
    if (i == 381)
        return {121, 128, 24};
    if (dans({342, 343}))
        return {136};
    if (dans({344, 345}))
        return {34};
    if (i == 356)
        return {105};
    for (int z = 0; z < 4; ++z)
        if (i >= 468 + 7 * z && i <= 474 + 7 * z)
            return {27 + z};
    if (i == 798)
        return {101};
    // Mixer and processors.
    for (int k = 0; k < 16; ++k)
        if (dans({190 + k, 206 + k, 541 + k, 557 + k}) || (k > 0 && i == 525 + k))
            return {21, 22, 23};
    if (dans({222, 223}))
        return {70};
    if ((i >= 306 && i <= 309) || i == 390)
        return {120};
    if ((i >= 310 && i <= 314) || i == 389)
        return {130};
    if (dans({316, 317}))
        return {137};
    for (int b = 0; b < 4; ++b)
        if ((i >= 318 + 3 * b && i <= 320 + 3 * b) || (i >= 330 + 3 * b && i <= 332 + 3 * b))
            return {129};
    // Output buses (the default selector holds the chorus).
    if (dans({161, 162}))
        return {61, 60};
    if ((i >= 163 && i <= 188) || dans({352, 353, 524, 525}))
    {
        std::vector<long> c(14, 64);
        c.insert(c.end(), 14, 65);
        c.insert(c.end(), {66, 67});
        return c;
    }
    if (i == 189)
        return {66, 67};
    if (dans({346, 347}))
        return {134, 135};
    if ((i >= 281 && i <= 287) || i == 348)
        return {81, 82};
    if ((i >= 288 && i <= 293) || i == 349)
        return {131, 132};
    if (i == 424)
        return {133, 131, 132};
    if ((i >= 273 && i <= 280) || dans({350, 351, 384}))
        return {73, 80};
    return {};
}
} // namespace

// Every stored index sends exactly its group's commands, except the few
// stored only; a cable index talks to the patch bay and never sends a
// command; the editor-only indices act only where they are drivers or the
// filter-bank reset. This catches a dispatch row that points at the wrong
// group or none.
TEST(RouteCadre, EveryIndexReachesItsKindOfEngineCall)
{
    const std::set<int> stockesSeulement = {412, 413, 414, 415, 416, 417, 418, 419, 420, 421, 422, 423, 465, 466, 467, 523};
    // Codes the road has no parameter for (filter 4, release limit, the
    // fourth chord row, oscillator command 10) and the shell's own codes.
    const std::set<long> codesInterdits = {1, 20, 26, 39, 41, 45, 99, 102, 103, 104, 112};
    // A thousand instances one after another: each would start the GUI
    // layer as the first and stop it as the last (an X connection and a
    // settings query each time) unless the test holds it for them.
    const juce::ScopedJuceInitialiser_GUI coucheGui;
    for (int i = 0; i <= CKorvaner::kDernierIndexRoute; ++i)
    {
        Banc b;
        // A value every group takes, and an output jack for the cables.
        const float valeur = EntreeDuParametre(i) >= 0 ? 3.0f : 0.7f;
        const auto seq = b.Pose(i, valeur);
        ASSERT_FALSE(seq.empty());
        EXPECT_EQ(seq.back(), "E" + std::to_string(i));
        bool commande = false, cable = false;
        for (const Evenement& e : b.journal.evenements)
        {
            if (e.texte[0] == 'C')
            {
                commande = true;
                EXPECT_EQ(codesInterdits.count(std::stol(e.texte.substr(1))), 0u) << i << " sends " << e.texte;
            }
            cable = cable || e.texte[0] == 'V' || e.texte[0] == 'L' || e.texte[0] == 'R';
        }
        const bool estCable = EntreeDuParametre(i) >= 0;
        const bool pilote = (i >= 930 && i <= 944) || (i >= 972 && i <= 986) || (i >= 1014 && i <= 1028);
        if (estCable)
            EXPECT_TRUE(cable && !commande) << i;
        else if (i <= 798 && !stockesSeulement.count(i) && (i < 696 || i > 698))
        {
            EXPECT_TRUE(commande && !cable) << i;
            std::vector<long> codes;
            for (const Evenement& e : b.journal.evenements)
                if (e.texte[0] == 'C')
                    codes.push_back(std::stol(e.texte.substr(1)));
            EXPECT_EQ(codes, CommandesDuGroupe(i)) << i;
        }
        else if (i == 814 || pilote)
            EXPECT_TRUE(commande || cable) << i;
        else
            EXPECT_EQ(seq.size(), 1u) << i;
    }
}

// The rule of the cables, on input jack 0 (oscillator 1 FM input 1, index
// 588) and input 83 (filter 1 ring modulation, index 573).
TEST(RouteConnexions, PlugReplugAndUnplugFollowTheValue)
{
    const Cas cas[] = {
        {{}, {573, -1.0f}, {"L83", "E573"}},
        {{}, {573, -0.5f}, {"L83", "E573"}},
        {{}, {573, -0.0f}, {"R83", "L83", "V0>83", "E573"}},
        {{}, {588, 12.0f}, {"R0", "L0", "V12>0", "E588"}, {}, {{588, 12.0f}}},
        {{{588, 12.0f}}, {588, 12.0f}, {"R0", "E588"}},
        {{{588, 12.0f}}, {588, 12.9f}, {"R0", "E588"}},
        {{{588, 12.0f}}, {588, 13.0f}, {"R0", "L0", "V13>0", "E588"}},
        {{{588, 12.0f}}, {588, -1.0f}, {"L0", "E588"}},
        {{}, {588, 158.5f}, {"R0", "L0", "V158>0", "E588"}},
        // No output jack behind these: unplugged rather than handed on.
        {{{588, 12.0f}}, {588, 159.0f}, {"L0", "E588"}},
        {{{588, 12.0f}}, {588, kNaN}, {"L0", "E588"}},
        {{{588, 12.0f}}, {588, 1e30f}, {"L0", "E588"}},
        {{{588, 12.0f}}, {588, kInf}, {"L0", "E588"}},
        // Indices inside the cable range that are ordinary parameters.
        {{}, {707, 5.0f}, {"C68", "E707"}},
        {{}, {722, 5.0f}, {"C85", "E722"}},
        {{}, {725, 5.0f}, {"R161", "L161", "V5>161", "E725"}},
        {{}, {758, 5.0f}, {"C114", "E758"}},
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}

TEST(RouteConnexions, GestionConnectionAppliesTheSameRuleToAJack)
{
    Banc b;
    b.k.GestionConnection(7.0f, 150);
    b.k.GestionConnection(7.5f, 150);
    b.k.GestionConnection(-2.0f, 150);
    EXPECT_EQ(b.journal.Textes(), (std::vector<std::string>{"R150", "L150", "V7>150", "R150", "L150"}));
    EXPECT_EQ(b.moteur.Source(150), -1);
}

namespace
{
// An engine that answers without keeping anything, so that only the road's
// own allocations are counted.
class MoteurMuet : public MoteurKorvaner
{
public:
    void Init(ParamModZelk*) override {}
    void PanicReStart() override {}
    void Parametrage(ParamModZelk*, long) override { ++commandes; }
    void ValideConnection(long, long) override {}
    void LibereConnectionEntree(long) override {}
    long RetourneConnectionEntree(long) override { return -1; }
    void GetFormantFilter(long, float* f, float* g, float* r) override { *f = *g = *r = 0.0f; }
    long commandes = 0;
};
} // namespace

// MIDI bend, wheel and learnt controllers run the road on the audio thread:
// no index, whatever its value, may allocate.
TEST(RouteCadre, NoIndexAllocates)
{
    MoteurMuet moteur;
    CKorvaner k(moteur);
    k.KorvanerDefaut();
    dsptest::CompteurAllocations compteur;
    for (float v : {0.0f, 0.5f, 1.0f, 7.0f, -1.0f})
        for (int i = -1; i <= CKorvaner::kDernierIndexRoute + 1; ++i)
            k.setParameter(i, v);
    k.updateFormantParams();
    EXPECT_EQ(compteur.Compte(), 0u);
    EXPECT_GT(moteur.commandes, 0);
}
}  // namespace route
