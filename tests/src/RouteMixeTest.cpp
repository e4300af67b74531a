// Mixer, noise, ring modulator, frequency shifter and formant filter on the
// parameter road.
#include <gtest/gtest.h>

#include "RouteEnregistree.h"
#include "ValueCurves.h"

namespace route
{

// Each case below is checked on its own by VerifieCas; the second test reads the formant bands
// back instead.
TEST(RouteMixe, CommandsAndFieldsOfEachGroup)
{
    // Every mixer parameter sends the same three commands, whichever channel it touches; avecEcho
    // turns them into the expected journal, so index 206 expects C21, C22, C23, E206.
    const std::vector<std::string> mixe = {"C21", "C22", "C23"};
    // Takes the list by value, so each case gets its own copy and mixe stays as declared.
    auto avecEcho = [](std::vector<std::string> s, int index) {
        s.push_back("E" + std::to_string(index));
        return s;
    };
    // In the formant-vowel cases the band echoes are grouped by setting: the four bands' frequency
    // knobs (318, 321, 324, 327) first, then the gains, then the resonances, and the vowel's own
    // index last.
    const Cas cas[] = {
        {{}, {206, 0.5f}, avecEcho(mixe, 206), {CH(0, canal, 0), CH(1, niveau, 0), CH(2, option, 0)}},
        {{}, {541, 0.0f}, avecEcho(mixe, 541), {CH(0, option, 1), CH(2, option, 0)}},
        {{}, {526, 0.2f}, avecEcho(mixe, 526), {CH(0, canal, 1), CH(1, canal, 1), CH(2, canal, 1), CH(2, option, 1)}},
        {{}, {205, 0.5f}, avecEcho(mixe, 205), {CH(0, canal, 15), CH(0, niveau, -12)}},
        {{}, {572, 0.0f}, avecEcho(mixe, 572), {CH(0, canal, 15), CH(0, valeur, 1)}},
        {{}, {221, 1.0f}, avecEcho(mixe, 221), {CH(1, canal, 15), CH(1, niveau, 0.99999976f)}},
        // Noise filters: the low-pass cutoff is parameter 223.
        {{}, {222, 0.3f}, {"C70", "E222"}, {CH(0, coupurePasseHaut, 1000), CH(0, coupurePasseBas, 20)}},
        {{}, {223, 1.0f}, {"C70", "E223"}, {CH(0, coupurePasseBas, 22045)}},
        // Ring modulator.
        {{}, {390, 0.0f}, {"C120", "E390"}, {CH(0, valeur, 1)}},
        {{}, {390, 1.0f}, {"C120", "E390"}, {CH(0, valeur, 0)}},
        {{}, {306, 0.3f}, {"C120", "E306"}, {CH(0, vitesse, 500), CH(0, niveau, 0.5)}},
        {{}, {309, 1.0f}, {"C120", "E309"}, {CH(0, valeur2, 0.99999976f), CH(0, valeur1, -0.99999976f)}},
        // Frequency shifter ranges.
        {{{389, 0.1f}}, {310, 0.0f}, {"C130", "E310"}, {CH(0, vitesse, 2), CH(0, gamme, 1)}},
        {{{389, 0.5f}}, {310, 1.0f}, {"C130", "E310"}, {CH(0, vitesse, 50), CH(0, gamme, 3)}},
        {{{389, 0.9f}}, {310, 0.0f}, {"C130", "E310"}, {CH(0, vitesse, -5000), CH(0, gamme, 5)}},
        {{}, {311, 0.25f}, {"C130", "E311"}, {CH(0, niveau, 0.25)}},
        {{}, {314, 0.0f}, {"C130", "E314"}, {CH(0, valeur3, -0.99999976f)}},
        // Formant vowel: the twelve band knobs are echoed before the vowel's own echo.
        {{}, {317, 0.7f},
         {"C137", "E318", "E321", "E324", "E327", "E319", "E322", "E325", "E328", "E320", "E323", "E326", "E329", "E317"},
         {CH(0, valeur, 1), CH(0, valeurNormee, 0), CH(0, valeur4, ParamToNiveau(0.7f))}},
        {{}, {316, 0.25f}, {"C137", "E318", "E321", "E324", "E327", "E319", "E322", "E325", "E328", "E320", "E323",
                            "E326", "E329", "E316"},
         {CH(0, valeurNormee, 0.25)}},
        // Formant bands.
        {{}, {322, 0.8f}, {"C129", "E322"}, {CH(0, canal, 1), CH(0, gainDb, 6), CH(0, frequenceHz, ParamToFreq(0.5f))}},
        {{}, {327, 0.3f}, {"C129", "E327"}, {CH(0, canal, 3), CH(0, frequenceHz, 1000)}},
        {{}, {341, 1.0f}, {"C129", "E341"}, {CH(0, canal, 3), CH(0, valeur3, 0.99999976f)}},
        {{}, {329, 0.1f}, {"C129", "E329"}, {CH(0, canal, 3), CH(0, resonance, 4)}},
    };
    for (const Cas& c : cas)
        VerifieCas(c);
}

// The band knobs follow the engine after a vowel change: the inverse curves
// turn its frequencies, gains and resonances back into knob positions,
// without a command or an echo.
TEST(RouteMixe, UpdateFormantParamsReadsTheBandsBackIntoTheRecord)
{
    Banc b;
    // Rows are bands 0..3; columns are frequency in Hz, gain in dB and resonance. Band 2 sits at
    // the top of all three ranges, so each of its knobs lands on 1.0.
    const float bandes[4][3] = {{1000.0f, 0.0f, 18.0f}, {40.0f, -20.0f, 4.0f}, {22045.0f, 24.0f, 20.0f}, {200.0f, 6.0f, 0.0f}};
    // Knob positions for the same cells, matching the forward cases: 1000 Hz reads back as 0.3, as
    // index 327 at 0.3 gives 1000 Hz, and 6 dB reads back as 0.8, as index 322 does.
    const float attendu[4][3] = {{0.3f, 0.5f, 0.5f}, {0.05f, 0.2f, 0.1f}, {1.0f, 1.0f, 1.0f}, {0.2f, 0.8f, 0.0f}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            b.moteur.formant[i][j] = bandes[i][j];
    b.k.updateFormantParams();
    // One F entry per band, in band order, and nothing else.
    EXPECT_EQ(b.journal.Textes(), (std::vector<std::string>{"F0", "F1", "F2", "F3"}));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(b.k.getParameter(318 + 3 * i + j), attendu[i][j], 2e-6f) << i << " " << j;
}
}  // namespace route
