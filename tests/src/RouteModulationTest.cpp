// LFOs, sequencer, joysticks, followers, sample-and-holds and trigger delay
// on the parameter road.
#include <gtest/gtest.h>

#include "RouteEnregistree.h"

namespace route
{

TEST(RouteModulation, CommandsAndFieldsOfEachGroup)
{
    // The push-button cases trace the latch. A first 0.7 is a press (C87). A further 0.8 while
    // pressed sends no command. A drop to 0.2 is the release and sends C87 again. 0.5 sends
    // nothing, whether or not the button was pressed. For index 718, 0.25 gives 3, 0.2499 gives 2
    // and 1.0 stops at 11. This fits floor(12x) held below 12.
    const Cas cas[] = {
        // LFO1: slow range, normal range, tempo sync at the host's tempo.
        {{{385, 0.2f}}, {224, 0.3f}, {"C83", "E224"}, {CH(0, vitesse, 0.05), CH(0, tempo, 120), CH(0, synchroTempo, 0)}},
        {{{385, 0.5f}}, {224, 0.3f}, {"C83", "E224"}, {CH(0, vitesse, 1), CH(0, tempo, 120), CH(0, synchroTempo, 0)}},
        {{{385, 0.9f}}, {224, 0.3f}, {"C83", "E224"},
         {CH(0, diviseurGauche, -4), CH(0, tempo, 98.5), CH(0, synchroTempo, 1), CH(0, vitesse, 1)}, {}, 98.5},
        {{}, {226, 0.1f}, {"C83", "E226"}, {CH(0, retardLfo, 100)}},
        {{}, {227, 0.5f}, {"C83", "E227"}, {CH(0, fonduLfo, 195)}},
        {{}, {225, 0.5f}, {"C83", "E225"}, {CH(0, largeurLfo, 0.25)}},
        {{}, {229, 1.0f}, {"C83", "E229"}, {CH(0, valeur2, 0.99999976f), CH(0, valeur1, 0)}},
        {{}, {386, 0.5f}, {"C84", "E386"}},
        {{}, {230, 0.5f}, {"C84", "E230"}},
        // Sequencer settings: sync is on below the middle.
        {{}, {388, 0.5f}, {"C86", "E388"}, {CH(0, tempo, 120), CH(0, synchroTempo, 0)}},
        {{}, {388, 0.4f}, {"C86", "E388"}, {CH(0, tempo, 140), CH(0, synchroTempo, 1), CH(0, diviseurGauche, -8)}, {}, 140},
        {{}, {718, 0.25f}, {"C86", "E718"}, {CH(0, choixSequence, 3)}},
        {{}, {718, 0.2499f}, {"C86", "E718"}, {CH(0, choixSequence, 2)}},
        {{}, {718, 1.0f}, {"C86", "E718"}, {CH(0, choixSequence, 11)}},
        {{}, {718, 0.0f}, {"C86", "E718"}, {CH(0, choixSequence, 0)}},
        {{}, {241, 0.5f}, {"C86", "E241"}, {CH(0, tenue, 125)}},
        {{}, {240, 0.5f}, {"C86", "E240"}, {CH(0, glisse4, 195), CH(0, glisse1, 0)}},
        {{}, {387, 0.5f}, {"C86", "E387"}, {CH(0, optionSequence, 1)}},
        {{}, {236, 0.3f}, {"C86", "E236"}, {CH(0, vitesse, 1)}},
        // Sequencer steps.
        {{}, {360, 0.05f}, {"C85", "E360"}, {CH(0, pas, 0), CH(0, optionPas2, -1)}},
        {{}, {360, 0.95f}, {"C85", "E360"}, {CH(0, optionPas2, 8)}},
        {{}, {364, 0.45f}, {"C85", "E364"}, {CH(0, pas, 4), CH(0, optionPas2, 3)}},
        {{}, {367, 0.55f}, {"C85", "E367"}, {CH(0, pas, 7), CH(0, optionPas2, 4)}},
        {{}, {722, 0.0f}, {"C85", "E722"}, {CH(0, optionPas1, 1)}},
        {{}, {722, 1.0f}, {"C85", "E722"}, {CH(0, optionPas1, 8)}},
        {{}, {723, 0.2f}, {"C85", "E723"}, {CH(0, optionPas3, 1), CH(0, optionPas4, 0)}},
        {{}, {752, 0.2f}, {"C85", "E752"}, {CH(0, pas, 7), CH(0, optionPas4, 1)}},
        {{{250, 0.0f}}, {249, 1.0f}, {"C85", "E249"}, {CH(0, valeurPas1, 1), CH(0, valeurPas2, -1), CH(0, valeurPas3, -1)}},
        // Push buttons: act on the press and on the release, never on 0.5.
        {{}, {358, 0.7f}, {"C87", "E358"}, {}, {{358, 0.7f}}},
        {{{358, 0.7f}}, {358, 0.8f}, {"E358"}},
        {{{358, 0.7f}, {358, 0.8f}}, {358, 0.2f}, {"C87", "E358"}},
        {{}, {358, 0.5f}, {"E358"}},
        {{{358, 0.7f}}, {358, 0.5f}, {"E358"}},
        {{}, {359, 0.9f}, {"C88", "E359"}, {}, {{359, 1.0f}}},
        {{}, {369, 1.0f}, {"C90", "E369"}, {CH(0, pas, 1)}, {{369, 1.0f}}},
        {{}, {371, 0.9f}, {"C89", "E371"}, {CH(0, pas, 0), CH(0, canal, -1)}, {{371, 1.0f}}},
        {{{371, 0.9f}}, {371, 0.0f}, {"C89", "E371"}, {CH(0, pas, 0)}, {{371, 1.0f}}},
        {{{190, 0.5f}}, {378, 0.9f}, {"C89", "E378"}, {CH(0, pas, 7), CH(0, canal, -1)}},
        // Joysticks, followers, sample-and-holds, trigger delay.
        {{}, {247, 0.25f}, {"C38", "E247"}, {CH(0, valeur1, 0.5), CH(0, valeur3, 0.25)}},
        {{{758, 0.3f}}, {294, 0.0f}, {"C114", "E294"}, {CH(0, tempsAttaque, 0.2), CH(0, valeur, 0)}},
        {{{294, 0.0f}}, {758, 0.6f}, {"C114", "E758"}, {CH(0, tempsAttaque, 2), CH(0, valeur, 1)}},
        {{}, {301, 0.5f}, {"C117", "E301"}, {CH(0, seuil, -12)}},
        {{}, {302, 1.0f}, {"C118", "E302"}, {CH(0, vitesse, 200), CH(0, valeur1, 1.0)}},
        {{}, {303, 0.5f}, {"C118", "E303"}, {CH(0, tempsGlissando, 195)}},
        {{}, {379, 0.2f}, {"C118", "E379"}, {CH(0, option, 1)}},
        {{{67, 0.0f}}, {380, 0.7f}, {"C119", "E380"}, {CH(0, option, 0), CH(0, valeur1, 1.0)}},
        {{}, {709, 0.5f}, {"C68", "E709"}, {CH(0, modeDelaiTrigg, 1)}},
        {{}, {707, 0.1f}, {"C68", "E707"}, {CH(0, delaiTrigg1, 100), CH(0, modeDelaiTrigg, 0)}},
        {{}, {708, 1.0f}, {"C68", "E708"}, {CH(0, delaiTrigg2, 3000)}},
    };
    // Cases run in declaration order, each from the settings it lists first.
    for (const Cas& c : cas)
        VerifieCas(c);
}

// The latches survive a program load, which acts as a press when it sets a
// button above the middle; initProcess clears them.
TEST(RouteModulation, ButtonLatchesSurviveAProgramLoad)
{
    // A fresh bench, so the latch starts released.
    Banc b;
    b.k.setParameter(358, 0.9f); // pressed
    // Clears the journal so only what the load sends is examined.
    b.journal.Efface();
    b.k.setProgram(0); // the record still holds 0.9: no new press
    for (const auto& e : b.journal.Textes())
        EXPECT_NE(e, "C87");
    // initProcess releases the latches, so the same load now counts as a fresh press.
    b.k.initProcess();
    b.journal.Efface();
    b.k.setProgram(0);
    int presses = 0;
    for (const auto& e : b.journal.Textes())
        presses += e == "C87";
    // Exactly one press, since the load stores index 358 once.
    EXPECT_EQ(presses, 1);
}

// A tempo change re-sends exactly the synchronised groups.
TEST(RouteModulation, HostTempoChangeResendsTheSynchronisedGroups)
{
    // A fresh bench, so the journal holds only what the tempo change sends.
    Banc b;
    b.k.ChangeTempoHote(500.0); // clamped to 350
    // The order is checked. C73 goes out alone. C80, C83, C84 and C86 are each followed by one
    // echo: 384, 385, 386 and 388 in turn.
    EXPECT_EQ(b.journal.Textes(),
              (std::vector<std::string>{"C73", "C80", "E384", "C83", "E385", "C84", "E386", "C86", "E388"}));
    // The stored host tempo is the clamped value, not the 500 asked for.
    EXPECT_EQ(b.k.TempoHote(), 350.0);
    b.journal.Efface();
    // The tempo already held after the clamp, 350 against 350, counts as no change and sends
    // nothing.
    b.k.ChangeTempoHote(350.0);
    EXPECT_TRUE(b.journal.Textes().empty());
}
}  // namespace route
