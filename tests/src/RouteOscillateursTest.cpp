// Oscillators on the parameter road.
#include <gtest/gtest.h>

#include "RouteEnregistree.h"

namespace route
{

TEST(RouteOscillateurs, CommandsAndFieldsOfEachGroup)
{
    const Cas cas[] = {
        // The low range widens fine tune to 1/32..32.
        {{{391, 0.1f}}, {62, 1.0f}, {"C16", "E62"}, {CH(0, index, 0), CH(0, gamme, 0), CH(0, accordage, 32)}},
        {{{391, 0.1f}}, {62, 0.0f}, {"C16", "E62"}, {CH(0, accordage, 1.0 / 32.0)}},
        {{{391, 0.2f}}, {62, 1.0f}, {"C16", "E62"}, {CH(0, gamme, 1), CH(0, accordage, 1.0594631)}},
        {{}, {391, 0.5f}, {"C16", "E391"}, {CH(0, gamme, 3)}},
        {{}, {391, 1.0f / 6.0f}, {"C16", "E391"}, {CH(0, gamme, 1)}}, // 1/6 as a float lies above 1/6
        {{}, {391, 0.4f}, {"C16", "E391"}, {CH(0, gamme, 2)}},
        {{}, {391, 0.7f}, {"C16", "E391"}, {CH(0, gamme, 4)}},
        {{}, {399, 0.9f}, {"C16", "E399"}, {CH(0, index, 8), CH(0, gamme, 5)}},
        // Keyboard follow: the lowest position runs free and keeps the zone it had.
        {{{496, 0.9f}}, {496, 0.1f}, {"C16", "E496"}, {CH(0, suiviClavier, 0), CH(0, zoneClavier, 4)}},
        {{{496, 0.2f}}, {496, 0.1f}, {"C16", "E496"}, {CH(0, suiviClavier, 0), CH(0, zoneClavier, 0)}},
        {{}, {496, 0.9f}, {"C16", "E496"}, {CH(0, suiviClavier, 1), CH(0, zoneClavier, 4)}},
        {{}, {496, 0.5f}, {"C16", "E496"}, {CH(0, suiviClavier, 1), CH(0, zoneClavier, 2)}},
        {{}, {400, 0.5f}, {"C16", "E400"}, {CH(0, modeSynchro, 1)}},
        {{}, {400, 0.2f}, {"C16", "E400"}, {CH(0, modeSynchro, 2)}},
        {{}, {498, 0.2f}, {"C16", "E498"}, {CH(0, echelleQuartes, 1)}},
        {{}, {498, 0.5f}, {"C16", "E498"}, {CH(0, echelleQuartes, 0)}},
        {{}, {61, 0.5f}, {"C16", "E61"}, {CH(0, largeur, 0.25)}},
        {{}, {64, 0.75f}, {"C16", "E64"}, {CH(0, accordOsc, 0.75), CH(0, transposition, 0.5)}},
        // The engine turns these two knobs into table indices: kept within 0..1.
        {{}, {85, 2.0f}, {"C16", "E85"}, {CH(0, index, 2), CH(0, transposition, 1.0)}},
        {{}, {64, -0.5f}, {"C16", "E64"}, {CH(0, accordOsc, 0.0)}},
        // A NaN keeps the value the slot held.
        {{}, {63, std::numeric_limits<float>::quiet_NaN()}, {"C16", "E63"}, {CH(0, transposition, 0.5)}},
        // Modulation amounts; a PWM change leaves the FM fields alone.
        {{{67, 1.0f}}, {70, 0.0f}, {"C47", "E70"},
         {CH(0, index, 0), CH(0, valeur1, -0.99999976f), CH(0, valeur2, 0), CH(0, valeur3, 0.99999976f)}},
        {{}, {159, 1.0f}, {"C47", "E159"}, {CH(0, index, 8), CH(0, valeur2, 0.99999976f)}},
        {{}, {69, 1.0f}, {"C46", "E69"}, {CH(0, index, 0), CH(0, valeur5, 0.99999976f), CH(0, valeur1, 0)}},
        {{}, {76, 0.0f}, {"C46", "E76"}, {CH(0, index, 1), CH(0, valeur1, -0.99999976f)}},
        {{}, {497, 0.7f}, {"C100", "E497"}, {CH(0, index, 0), CH(0, rangeeAccord, 3)}},
        {{}, {521, 0.0f}, {"C100", "E521"}, {CH(0, index, 8), CH(0, rangeeAccord, 0)}},
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}
}  // namespace route
