// Voices, keyboard and performance settings on the parameter road.
#include <gtest/gtest.h>

#include <limits>

#include "RouteEnregistree.h"

namespace route
{

TEST(RouteJeu, CommandsAndFieldsOfEachGroup)
{
    const float kTiers = 1.0f / 3.0f;
    const Cas cas[] = {
        // Play mode: the detune drives the drift in mono, the voice spread otherwise.
        {{{315, 0.4f}}, {381, 0.3f}, {"C128", "C121", "C24", "E381"},
         {CH(0, accordage, 0.4), CH(1, accordage, 0.1), CH(2, modeJeu, 0)}},
        {{{315, 0.4f}}, {381, kTiers}, {"C121", "C128", "C24", "E381"},
         {CH(0, accordage, 0.4), CH(1, accordage, 0.1), CH(2, modeJeu, 1)}},
        {{}, {381, 0.7f}, {"C121", "C128", "C24", "E381"}, {CH(2, modeJeu, 2)}},
        {{{381, 0.0f}}, {315, 0.7f}, {"C128", "C121", "E315"}, {CH(0, accordage, 0.7), CH(1, accordage, 0.1)}},
        {{{381, 1.0f}}, {315, 0.7f}, {"C121", "C128", "E315"}, {CH(0, accordage, 0.7), CH(1, accordage, 0.1)}},
        // Voice count: 1..12, then 16 and 32; a value beyond 1 is stored as 1.
        {{}, {798, 0.0f}, {"C101", "E798"}, {CH(0, nbrVoies, 1)}},
        {{}, {798, 11.0f / 13.0f}, {"C101", "E798"}, {CH(0, nbrVoies, 12)}},
        {{}, {798, 12.0f / 13.0f}, {"C101", "E798"}, {CH(0, nbrVoies, 16)}},
        {{}, {798, 1.0f}, {"C101", "E798"}, {CH(0, nbrVoies, 32)}},
        {{{798, 1.0f}}, {798, 1.5f}, {"C101", "E798"}, {CH(0, nbrVoies, 32)}},
        {{{798, 0.1f}}, {798, 1.5f}, {"C101", "E798"}, {CH(0, nbrVoies, 32)}},
        {{}, {798, 1.5f}, {"C101", "E798"}, {CH(0, nbrVoies, 32)}}, // no count sent before it
        // No voice at all is no count the engine can play.
        {{}, {798, -0.5f}, {"C101", "E798"}, {CH(0, nbrVoies, 1)}},
        {{}, {798, std::numeric_limits<float>::quiet_NaN()}, {"C101", "E798"}, {CH(0, nbrVoies, 1)}},
        {{{523, 1.0f}}, {798, 0.0f}, {"C101", "E798"}, {CH(0, limiteRelease, 64)}},
        // Bend, wheel and their ranges.
        {{}, {243, 0.5f}, {"C36", "E243"}, {CH(0, bend, 0)}},
        {{}, {243, 0.0f}, {"C36", "E243"}, {CH(0, bend, -1)}},
        {{}, {243, 1.0f}, {"C36", "E243"}, {CH(0, bend, 1)}},
        {{}, {244, 0.3f}, {"C37", "E244"}, {CH(0, molette, 0.3)}},
        {{}, {345, 0.1f}, {"C34", "E345"}, {CH(0, baseBendFiltre, 2.5)}},
        {{}, {344, 0.25f}, {"C34", "E344"}, {CH(0, plageBendOsc, 0.25)}},
        {{}, {344, 3.0f}, {"C34", "E344"}, {CH(0, plageBendOsc, 1.0)}}, // an index into the bend table
        // Portamento, master volume and tune, reference tone.
        {{}, {160, 0.5f}, {"C31", "E160"},
         {CH(0, tempsGlissando, 195), CH(0, actif, 1), CH(0, glissandoToujours, 1), CH(0, sansRetrigg, 1), CH(0, valeur, 0)}},
        {{}, {382, 0.5f}, {"C31", "E382"}, {CH(0, glissandoToujours, 0)}},
        {{}, {357, 0.2f}, {"C31", "E357"}, {CH(0, actif, 0)}},
        {{}, {343, 1.0f}, {"C136", "E343"}, {CH(0, accordage, 1.0594631), CH(0, niveau, 6)}},
        {{}, {342, 0.5f}, {"C136", "E342"}, {CH(0, niveau, 0), CH(0, accordage, 1)}},
        {{}, {356, 0.0f}, {"C105", "E356"}, {CH(0, valeur, 1)}},
        {{}, {356, 0.5f}, {"C105", "E356"}, {CH(0, valeur, 0)}},
        // Keyboard-follow zones; zone 4's portamento choice has its first boundary at 0.5.
        {{}, {468, 0.5f}, {"C27", "E468"}, {CH(0, seuilZone, 64)}},
        {{}, {493, 1.0f}, {"C30", "E493"}, {CH(0, triggHautZone, 127)}},
        {{}, {494, 0.4f}, {"C30", "E494"}, {CH(0, portamentoZone, 1)}},
        {{}, {473, 0.4f}, {"C27", "E473"}, {CH(0, portamentoZone, 2)}},
        {{}, {480, 0.4f}, {"C28", "E480"}, {CH(0, portamentoZone, 2)}},
        {{}, {494, 0.0f}, {"C30", "E494"}, {CH(0, portamentoZone, 1)}},
        {{}, {494, 0.5f}, {"C30", "E494"}, {CH(0, portamentoZone, 2)}},
        {{}, {494, 1.0f}, {"C30", "E494"}, {CH(0, portamentoZone, 0)}},
        {{}, {487, 0.5f}, {"C29", "E487"}, {CH(0, portamentoZone, 2)}},
        {{}, {474, 0.2f}, {"C27", "E474"}, {CH(0, bendZone, 1)}},
        {{}, {474, 0.5f}, {"C27", "E474"}, {CH(0, bendZone, 2)}},
        {{}, {474, 0.9f}, {"C27", "E474"}, {CH(0, bendZone, 0)}},
        {{}, {476, 0.35f}, {"C28", "E476"}, {CH(0, penteZone, 1.4)}},
        {{}, {477, 60.0f / 127.0f}, {"C28", "E477"}, {CH(0, pivotZone, 60)}},
        {{}, {471, 2.0f}, {"C27", "E471"}, {CH(0, triggBasZone, 127)}}, // stored as 1
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}
}  // namespace route
