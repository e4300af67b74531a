// Output buses and their effects on the parameter road.
#include <gtest/gtest.h>

#include "RouteEnregistree.h"
#include "ValueCurves.h"

namespace route
{

namespace
{
// Joins the given lists end to end in order, so Suite({{"a"}, {"b", "c"}}) gives a, b, c; an empty
// list of lists gives an empty vector.
std::vector<std::string> Suite(std::initializer_list<std::vector<std::string>> morceaux)
{
    std::vector<std::string> s;
    for (const auto& m : morceaux)
        s.insert(s.end(), m.begin(), m.end());
    return s;
}
} // namespace

TEST(RouteBus, CommandsAndFieldsOfEachGroup)
{
    // The amplifier commands carry this level, plus the bank's volume offset on the amplifier
    // whose bus holds the bank: in the third case the first amplifier (352 at 0) reads kVca - 12
    // and the second kVca.
    const float kVca = ParamTodBVol(0.3f); // both amplifiers' level in the default patch
    // The 30 commands of any bank setting: first bank bands (commands 0 to 13), second bank bands
    // (14 to 27), first amplifier (28), second amplifier (29); so CH(27, index, 13) reads the
    // second bank's last band.
    const auto bancs = Suite({Repete("C64", 14), Repete("C65", 14), {"C66", "C67"}});
    // In the third case 163 at 0 gives band 0 a gain of -60 and 170 at 0.8 gives band 7 a gain of
    // 6; 352 at 0 turns the first bank on and leaves the second off. 814 at 0.5 only echoes, while
    // 0.6 runs the reset. The delay cases set a host tempo of 98.5, which is sent only once 384
    // below the middle turns sync on.
    const Cas cas[] = {
        {{}, {161, 0.25f}, {"C61", "C60", "E161"},
         {CH(0, panBus1, 0.25), CH(0, panBus2, 0.5), CH(1, panBus1, 0.75), CH(1, panBus2, 0.5)}},
        {{}, {162, 1.0f}, {"C61", "C60", "E162"}, {CH(0, panBus2, 1.0), CH(1, panBus2, 0.0)}},
        // One band re-sends both banks whole, each band with its own values,
        // then both amplifier levels.
        {{{524, 0.1f}, {525, 0.9f}, {177, 0.3f}, {352, 0.0f}, {163, 0.0f}}, {170, 0.8f}, Suite({bancs, {"E170"}}),
         {CH(0, index, 0), CH(0, qualiteBande, 0.1), CH(0, gainBande, -60), CH(0, actif, 1), CH(1, index, 1),
          CH(1, qualiteBande, 0.3), CH(7, index, 7), CH(7, gainBande, 6), CH(13, qualiteBande, 0.9), CH(14, index, 0),
          CH(14, actif, 0), CH(27, index, 13), CH(28, volumeVca, kVca + -12.0f), CH(29, volumeVca, kVca)}},
        {{}, {353, 0.0f}, Suite({bancs, {"E353"}}), {CH(14, actif, 1), CH(29, volumeVca, kVca + -12.0f), CH(28, volumeVca, kVca)}},
        {{}, {189, 1.0f}, {"C66", "C67", "E189"}, {CH(0, volumeVca, kVca), CH(0, option, 0)}},
        {{{352, 0.0f}}, {189, 1.0f}, {"C66", "C67", "E189"}, {CH(0, volumeVca, kVca + 12.0f), CH(1, volumeVca, kVca)}},
        {{}, {814, 0.5f}, {"E814"}},
        // Bus switches of the chorus or phaser.
        {{{347, 0.7f}}, {346, 0.0f}, {"C134", "C135", "E346"}, {CH(0, actif, 1), CH(1, actif, 0)}},
        // The dry level belongs to the chosen effect.
        {{{424, 0.7f}}, {286, 0.5f}, {"C131", "C132", "E286"}, {CH(0, niveauDirect, -12)}},
        {{{424, 0.2f}}, {286, 0.5f}, {"C81", "C82", "E286"}, {CH(1, niveauDirect, -12)}},
        {{}, {348, 0.5f}, {"C81", "C82", "E348"}, {CH(0, typeEffet, 1), CH(1, typeEffet, 1)}},
        {{}, {348, 0.9f}, {"C81", "C82", "E348"}, {CH(0, typeEffet, 2)}},
        {{}, {282, 0.5f}, {"C81", "C82", "E282"}, {CH(0, effet2, 5), CH(0, effet1, 0.5)}},
        {{}, {284, 1.0f}, {"C81", "C82", "E284"}, {CH(0, effet4, 1.5), CH(0, effet3, ParamToLowFreqChor(0.5f))}},
        {{}, {287, 1.0f}, {"C81", "C82", "E287"}, {CH(0, niveauEffet, 12)}},
        {{}, {349, 0.5f}, {"C131", "C132", "E349"}, {CH(0, typeEffet, 12)}},
        {{}, {349, 0.4f}, {"C131", "C132", "E349"}, {CH(0, typeEffet, 6)}},
        {{}, {288, 0.3f}, {"C131", "C132", "E288"}, {CH(0, effet2, 1000), CH(0, resonance, 0.5)}},
        {{}, {289, 0.25f}, {"C131", "C132", "E289"}, {CH(1, resonance, 0.25)}},
        {{}, {292, 0.75f}, {"C131", "C132", "E292"}, {CH(0, effet1, 0.75), CH(0, effet5, 0.5)}},
        // The chorus-or-phaser selector.
        {{}, {424, 0.7f}, {"C133", "C131", "C132", "E424"}, {CH(0, valeur, 0)}},
        {{}, {424, 0.2f}, {"C133", "C81", "C82", "E424"}, {CH(0, valeur, 1)}},
        // Delay: tempo sync below the middle.
        {{}, {384, 0.7f}, {"C73", "C80", "E384"}, {CH(0, tempo, 120), CH(0, synchroTempo, 0)}, {}, 98.5},
        {{}, {384, 0.2f}, {"C73", "C80", "E384"},
         {CH(0, tempo, 98.5), CH(0, synchroTempo, 1), CH(0, diviseurGauche, 2), CH(0, diviseurDroit, 2)}, {}, 98.5},
        {{}, {273, 0.8f}, {"C73", "C80", "E273"}, {CH(0, tempsGauche, 2000), CH(0, tempsDroit, 500)}},
        {{}, {275, 1.0f}, {"C73", "C80", "E275"}, {CH(0, reinjectionGauche, 12), CH(1, reinjectionGauche, 12)}},
        {{}, {279, 0.0f}, {"C73", "C80", "E279"}, {CH(0, niveauDirect, -100), CH(0, niveauEffet, -12)}},
        {{{351, 0.7f}}, {350, 0.0f}, {"C73", "C80", "E350"}, {CH(0, actif, 1), CH(1, actif, 0)}},
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}

// The reset puts the bank flat and off through 31 nested calls, each stored,
// sent and echoed, and only then echoes itself.
TEST(RouteBus, FilterBankResetGoesThroughTheRoad)
{
    Banc b;
    // Raises every band setting to 0.9, so the reset has values to bring back to 0.5.
    for (int i = 163; i <= 188; ++i)
        b.k.setParameter(i, 0.9f);
    // At 0 both switches put the bank in a bus; the reset returns them to 1.
    b.k.setParameter(352, 0.0f);
    b.k.setParameter(353, 0.0f);
    b.journal.Efface();
    b.k.setParameter(814, 0.6f);

    std::vector<std::string> echos;
    size_t commandes = 0;
    for (const Evenement& e : b.journal.evenements)
    {
        // No cable call happens here, so every entry that is not an echo is a command.
        if (e.texte[0] == 'E')
            echos.push_back(e.texte);
        else
            ++commandes;
    }
    // Echoes come in this order: 163 to 176, then 524, then 177 to 188, then 525, 189 and both bus
    // switches, with the reset's own echo last.
    std::vector<std::string> attendus;
    for (int i = 163; i <= 176; ++i)
        attendus.push_back("E" + std::to_string(i));
    attendus.push_back("E524");
    for (int i = 177; i <= 188; ++i)
        attendus.push_back("E" + std::to_string(i));
    for (const char* e : {"E525", "E189", "E352", "E353", "E814"})
        attendus.push_back(e);
    EXPECT_EQ(echos, attendus);
    // 28 band settings and the two bus switches send 30 commands each, and 189 sends C66 and C67:
    // 30 × 30 + 2 = 902. 814 itself sends none.
    EXPECT_EQ(commandes, 30u * 30u + 2u);
    for (int i = 163; i <= 189; ++i)
        EXPECT_EQ(b.k.getParameter(i), 0.5f) << i;
    EXPECT_EQ(b.k.getParameter(524), 0.5f);
    EXPECT_EQ(b.k.getParameter(525), 0.5f);
    EXPECT_EQ(b.k.getParameter(352), 1.0f);
    EXPECT_EQ(b.k.getParameter(353), 1.0f);
    // Index 814 has no slot, so it reads back 0 even though it was set to 0.6.
    EXPECT_EQ(b.k.getParameter(814), 0.0f); // no slot
    // The last bank commands: flat, and off in both buses.
    const auto c = b.journal.Commandes();
    // The last call is 353, and its 30 commands end with C65 band 13, C66 and C67; three from the
    // end is therefore the second bank's last band.
    const ParamModZelk& derniereBande = *c[c.size() - 3];
    EXPECT_EQ(derniereBande.gainBande, 0.0f);
    EXPECT_EQ(derniereBande.actif, 0);
}
}  // namespace route
