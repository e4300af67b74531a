// Envelopes, amplifiers and filters on the parameter road.
#include <gtest/gtest.h>

#include "RouteEnregistree.h"

namespace route
{

// Each case runs on a fresh default patch. One setting sends a single command and then its echo,
// except an amplifier level, which sends the amplifier command (C66 or C67) before its modulation
// command (C48 or C49). The listed fields are read from those commands in that order.
TEST(RouteEnveloppes, CommandsAndFieldsOfEachGroup)
{
    // Some boundaries traced here: release 3 at 1.0 holds the sustain (valeur 1, release 70000),
    // while 0.99999994, the next float below, gives valeur 0. Free envelope slope 430 reads back
    // as 1.0 and 429 as 0, whatever is set. The filter type code depends on both 453 and 409: with
    // 453 at 0.9, 409 at 0.5 gives 14 and at 0.4 gives 15. Modulation 43 at 0.55 gives 0.0001, but
    // at 0.54 it gives 0.
    const Cas cas[] = {
        // VCA1 envelope: the release knob's very end holds the sustain.
        {{}, {3, 1.0f}, {"C2", "E3"}, {CH(0, valeur, 1), CH(0, tempsRelease, 70000), CH(0, constanteAdsr, 1),
                                      CH(0, seuil, 0), CH(0, reserveAdsr, 1), CH(0, motAdsr, 0)}},
        {{}, {3, 0.99999994f}, {"C2", "E3"}, {CH(0, valeur, 0)}},
        {{}, {0, 0.5f}, {"C2", "E0"}, {CH(0, tempsAttaque, 195), CH(0, niveauSustain, 1.0), CH(0, niveauSlop, 0)}},
        {{}, {425, 0.5f}, {"C2", "E425"}, {CH(0, bouclage, 0)}},
        {{}, {425, 0.4f}, {"C2", "E425"}, {CH(0, bouclage, 1)}},
        {{}, {426, 0.5f}, {"C2", "E426"}, {CH(0, retrigg, 1)}},
        {{}, {426, 0.4f}, {"C2", "E426"}, {CH(0, retrigg, 0)}},
        {{}, {11, 0.05f}, {"C3", "E11"}, {CH(0, tempsRelease, 30)}},
        {{}, {428, 1.0f}, {"C3", "E428"}, {CH(0, retrigg, 1)}},
        // Free envelopes: no slope, whatever is stored.
        {{}, {430, 0.3f}, {"C4", "E430"}, {CH(0, niveauSlop, 1.0), CH(0, tempsSlop, 0)}, {{430, 1.0f}, {429, 0.0f}}},
        {{}, {429, 0.7f}, {"C4", "E429"}, {CH(0, tempsSlop, 0)}, {{429, 0.0f}, {430, 1.0f}}},
        {{}, {39, 0.25f}, {"C9", "E39"}, {CH(0, niveauSustain, 0.25)}},
        {{}, {37, 0.25f}, {"C9", "E37"}, {CH(0, tempsDecay, 13)}},
        {{}, {451, 0.2f}, {"C9", "E451"}, {CH(0, bouclage, 1)}},
        // Amplifier level: the filter bank's volume joins while the bank is in the bus.
        {{{352, 0.2f}, {189, 0.5f}}, {6, 0.5f}, {"C66", "C48", "E6"}, {CH(0, volumeVca, -24), CH(0, option, 0)}},
        {{{352, 0.5f}, {189, 0.5f}}, {6, 0.5f}, {"C66", "C48", "E6"}, {CH(0, volumeVca, -12)}},
        {{}, {354, 0.0f}, {"C66", "C48", "E354"}, {CH(0, option, 1), CH(1, valeur1, 0)}},
        {{}, {7, 1.0f}, {"C66", "C48", "E7"}, {CH(1, valeur1, 0.99999976f)}},
        {{{353, 0.0f}, {189, 1.0f}}, {14, 1.0f}, {"C67", "C49", "E14"}, {CH(0, volumeVca, 24)}},
        {{}, {15, 0.0f}, {"C67", "C49", "E15"}, {CH(1, valeur1, -0.99999976f)}},
        // Filter settings: the type code from the selector quarter and the type knob.
        {{{453, 0.1f}}, {409, 0.5f}, {"C17", "E409"}, {CH(0, typeFiltre, 5)}},
        {{{453, 0.9f}}, {409, 0.5f}, {"C17", "E409"}, {CH(0, typeFiltre, 14)}},
        {{{453, 0.9f}}, {409, 0.4f}, {"C17", "E409"}, {CH(0, typeFiltre, 15)}},
        {{{409, 0.1f}}, {453, 0.6f}, {"C17", "E453"}, {CH(0, typeFiltre, 13)}},
        {{{409, 0.9f}}, {453, 0.3f}, {"C17", "E453"}, {CH(0, typeFiltre, 12)}},
        {{}, {409, 0.0f}, {"C17", "E409"}, {CH(0, typeFiltre, 6)}},
        {{}, {409, 0.2f}, {"C17", "E409"}, {CH(0, typeFiltre, 7)}},
        {{}, {409, 0.3f}, {"C17", "E409"}, {CH(0, typeFiltre, 10)}},
        {{}, {409, 0.6f}, {"C17", "E409"}, {CH(0, typeFiltre, 9)}},
        {{}, {409, 0.8f}, {"C17", "E409"}, {CH(0, typeFiltre, 8)}},
        {{}, {409, 1.0f}, {"C17", "E409"}, {CH(0, typeFiltre, 4)}},
        // Any member re-sends the whole command.
        {{{40, 0.3f}, {454, 0.9f}}, {41, 0.5f}, {"C17", "E41"},
         {CH(0, frequenceHz, 1000), CH(0, resonance, 18), CH(0, valeurNormee, 0.5), CH(0, zoneClavier, 4),
          CH(0, gainDb, 0)}},
        {{{40, 0.3f}}, {42, 0.8f}, {"C17", "E42"}, {CH(0, frequenceHz, 1000), CH(0, gainDb, 6)}},
        {{{40, 0.3f}}, {454, 0.2f}, {"C17", "E454"}, {CH(0, frequenceHz, 1000), CH(0, zoneClavier, 1)}},
        {{}, {54, 0.3f}, {"C19", "E54"}, {CH(0, frequenceHz, 1000)}},
        {{}, {411, 0.3f}, {"C19", "E411"}},
        // Filter modulation: the fourth amount goes in valeur4, ring modulation in valeur5.
        {{{46, 0.0f}}, {456, 1.0f}, {"C42", "E456"}, {CH(0, valeur4, 0.99999976f), CH(0, valeur5, -0.99999976f)}},
        {{}, {43, 0.55f}, {"C42", "E43"}, {CH(0, valeur1, 0.0001)}},
        {{}, {43, 0.54f}, {"C42", "E43"}, {CH(0, valeur1, 0)}},
        {{}, {460, 1.0f}, {"C43", "E460"}, {CH(0, valeur4, 0.99999976f)}},
        {{}, {60, 1.0f}, {"C44", "E60"}, {CH(0, valeur5, 0.99999976f)}},
        // Sequencer row of a filter.
        {{}, {455, 0.5f}, {"C96", "E455"}, {CH(0, rangeeAccord, 2)}},
        {{}, {463, 1.0f}, {"C98", "E463"}, {CH(0, rangeeAccord, 4)}},
    };
    // VerifieCas ends at its first failed ASSERT only for that case, so every case still runs. Its
    // trace names the setting that failed.
    for (const Cas& c : cas)
        VerifieCas(c);
}
}  // namespace route
