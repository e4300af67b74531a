/*
 * Defines the design page's looks and its inventory of controls and jacks, grouped into kGroupes
 * in build order. A row's Style names a table and an entry, so the order of kStylesBoutons and
 * kStylesInterrupteurs must match the numbers that the header gives kBoutonPetit and the other
 * looks. A group's member count says how many members its rows describe; member n adds n times pas
 * to the index and secondary and n times pasX to x, or takes its x from the colonnes array. In
 * every group here, the member count equals the length of any colonnes array it uses.
 */
#include "InventaireConception.h"

#include "IndexParametres.h"

namespace inventaireConception
{
// Entry i serves the Style whose numero is i. The oscillator range look has 6 stepped frames from
// 1.57 to 4.71 rad, a sweep of about 3.14 rad or half a turn. The LFO look sweeps from 1.0472 to
// 5.2360 rad, about 4.19 rad. The small amplifier look also turns about the point (10, 9) instead
// of the middle of its 26 by 25 frame.
const StyleBouton kStylesBoutons[kNbrStylesBoutons] = {
    {6001, 44, 42, 64, false, false, 0.0f, 0.0f, false, 0, 0},          // small
    {6010, 52, 51, 64, false, false, 0.0f, 0.0f, false, 0, 0},          // driver frequency
    {6011, 50, 50, 64, false, false, 0.0f, 0.0f, false, 0, 0},          // oscillator tune
    {6012, 53, 41, 6, true, true, 1.57f, 4.71f, false, 0, 0},           // oscillator range
    {6022, 49, 43, 64, false, false, 0.0f, 0.0f, false, 0, 0},          // amplifier, large
    {6023, 44, 39, 64, false, false, 0.0f, 0.0f, false, 0, 0},          // amplifier sustain
    {6024, 26, 25, 64, false, true, 0.9425f, 5.3407f, true, 10, 9},     // amplifier, small
    {6003, 46, 45, 64, false, true, 1.0472f, 5.2360f, false, 0, 0},     // LFO rate and driver
};

// Entries are in the order kInterSyncLfo 0 to kInterA440 3. The LFO sync switch has three
// positions and the others two; only the A440 frames run backwards.
const StyleInterrupteur kStylesInterrupteurs[kNbrStylesInterrupteurs] = {
    {4004, 44, 26, 3, false}, // LFO sync
    {4005, 30, 15, 2, false}, // driver
    {4006, 22, 29, 2, false}, // oscillator sync
    {4008, 30, 14, 2, true},  // A440
};

// The lamp reuses the switch layout, with two frames of 17 by 15 pixels; kLampe refers to it.
const StyleInterrupteur kStyleLampe{5001, 17, 15, 2, false};
// The single select look has 18 by 11 pixel frames and draws its entries at font size 10 in a
// colour with alpha 255, fully opaque.
const StyleSelecteur kStyleSelecteur{4020, 18, 11, 10, VSTGUI::CColor{255, 224, 0, 255}};

namespace
{
const char* const kTextesSuiviClavier[] = {"LFO", "No", "K1", "K2", "K3", "K4"};
const char* const kTextesSequence[] = {"No", "S1", "S2", "S3", "S4"};
} // namespace
// The sizes are written by hand and must equal the counts of the text arrays above, 6 and 5; a
// larger size would index past the array.
const Liste kListeSuiviClavier{kTextesSuiviClavier, 6};
const Liste kListeSequence{kTextesSequence, 5};

namespace
{
using G = Genre;
// Connection kinds passed to type(); a row without type() keeps ACable::kAudio.
constexpr int kTrig = ACable::kTrigger;
constexpr int kSync = ACable::kSync;

// Columns of the three banks: one x per driver or per oscillator.
constexpr int kXFrequencePilote[] = {29, 270, 510};
// There are nine oscillators in three banks of three. Within a bank the tune knobs sit about 60
// pixels apart, and the next bank starts 120 pixels on (210 to 330). These x values replace the 0
// that the rows give through A(0, y).
constexpr int kXAccord[] = {89, 150, 210, 330, 390, 450, 570, 630, 690};
constexpr int kXGamme[] = {89, 149, 209, 330, 390, 450, 570, 630, 690};
constexpr int kXLargeurPilote[] = {31, 272, 513};
constexpr int kXSortiesOsc[] = {116, 176, 236, 357, 417, 477, 597, 658, 718};
constexpr int kXSyncOsc[] = {90, 151, 211, 332, 392, 452, 572, 633, 693};
constexpr int kXFmOsc[] = {91, 152, 212, 333, 393, 453, 573, 634, 694};
constexpr int kXFmPilote[] = {30, 272, 513};
// A driver's PWM jacks get their own column, x 57 for the first driver, while its FM jacks use x
// 30 at the same heights.
constexpr int kXPwmPilote[] = {57, 299, 539};
constexpr int kXInterPilote[] = {40, 281, 521};
constexpr int kXInterSyncOsc[] = {89, 150, 210, 331, 391, 451, 571, 632, 692};
constexpr int kXSuiviClavier[] = {35, 277, 519};
constexpr int kXSequence[] = {54, 296, 538};

// Index strides: a driver's editor indices, an oscillator's parameters,
// output jacks and connection parameters.
constexpr int kPasPilote = 42;
// Oscillator n, counted from 0, uses parameter base + 11n, output base + 5n and connection base +
// 8n. For example, the fourth oscillator (n = 3) has its sine output at 2 + 15 = 17.
constexpr int kPasOscParam = 11;
constexpr int kPasOscSortie = 5;
constexpr int kPasOscConnexion = 8;
// For example, mixer channel k's gain knob sits at x 53 + 50k.
constexpr int kPasMixeur = 50; // pixels between mixer channels

// One row serves the three bank drivers: driver d uses editor index kPremierPilote(0) + 2 + 42d,
// and the first driver's label reads "Osc Driver 1 Frequency". The Cadre's 52 by 51 size equals
// the driver frequency look's frame.
const Ligne kLignesFrequencePilote[] = {
    Ligne(G::Bouton, IndexSelecteur::kPremierPilote(0) + 2, kSans, "Osc Driver # Frequency", kBoutonFrequencePilote,
          Cadre(0, 306, 52, 51))
        .pas(kPasPilote)
        .colonnes(kXFrequencePilote),
};
// Coarse and fine tune both advance by one oscillator's parameter stride of 11, so each double
// knob keeps the coarse and fine pair of the same oscillator.
const Ligne kLignesAccord[] = {
    Ligne(G::BoutonDouble, IndexOscillateur::kAccord(0), IndexOscillateur::kAccordFin(0), "Osc # Tune", kBoutonAccord,
          A(0, 306))
        .pas(kPasOscParam, kPasOscParam)
        .colonnes(kXAccord),
};
// The stride here is 1, not kPasOscParam, so member n takes kGamme(0) + n.
const Ligne kLignesGamme[] = {
    Ligne(G::Bouton, IndexOscillateur::kGamme(0), kSans, nullptr, kBoutonGamme, A(0, 367)).pas(1).colonnes(kXGamme),
};
// This is a single member with one row per control. The two VCAs alternate: VCA 1 sits near x 871
// and VCA 2 about 61 pixels to the right. Only the sustain knobs use the sustain look.
const Ligne kLignesVca[] = {
    Ligne(G::Bouton, IndexVca::kAttaque(1), kSans, nullptr, kBoutonVcaGrand, A(871, 294)),
    Ligne(G::Bouton, IndexVca::kAttaque(2), kSans, nullptr, kBoutonVcaGrand, A(932, 294)),
    Ligne(G::Bouton, IndexVca::kDecay(1), kSans, nullptr, kBoutonVcaGrand, A(871, 337)),
    Ligne(G::Bouton, IndexVca::kDecay(2), kSans, nullptr, kBoutonVcaGrand, A(932, 337)),
    Ligne(G::Bouton, IndexVca::kSustain(1), kSans, nullptr, kBoutonVcaMaintien, A(874, 425)),
    Ligne(G::Bouton, IndexVca::kSustain(2), kSans, nullptr, kBoutonVcaMaintien, A(935, 425)),
    Ligne(G::Bouton, IndexVca::kRelease(1), kSans, nullptr, kBoutonVcaGrand, A(872, 380)),
    Ligne(G::Bouton, IndexVca::kRelease(2), kSans, nullptr, kBoutonVcaGrand, A(933, 380)),
    Ligne(G::Bouton, IndexVca::kTempsSlop(1), kSans, nullptr, kBoutonVcaPetit, A(873, 468)),
    Ligne(G::Bouton, IndexVca::kTempsSlop(2), kSans, nullptr, kBoutonVcaPetit, A(933, 468)),
    Ligne(G::Bouton, IndexVca::kNiveauSlop(1), kSans, nullptr, kBoutonVcaPetit, A(899, 468)),
    Ligne(G::Bouton, IndexVca::kNiveauSlop(2), kSans, nullptr, kBoutonVcaPetit, A(959, 468)),
    Ligne(G::Bouton, IndexBus::kPan(1), kSans, nullptr, kBoutonVcaPetit, A(899, 524)),
    Ligne(G::Bouton, IndexBus::kPan(2), kSans, nullptr, kBoutonVcaPetit, A(959, 524)),
    Ligne(G::Bouton, IndexVca::kNiveau(1), kSans, nullptr, kBoutonVcaGrand, A(874, 569)),
    Ligne(G::Bouton, IndexVca::kNiveau(2), kSans, nullptr, kBoutonVcaGrand, A(934, 569)),
};
const Ligne kLignesVitesseLfo2[] = {
    Ligne(G::Bouton, IndexLfo::kVitesse(2), kSans, nullptr, kBoutonLfo, A(814, 311)),
};
// The driver width knob, at editor index + 4 of each driver, uses the LFO knob look.
const Ligne kLignesLargeurPilote[] = {
    Ligne(G::Bouton, IndexSelecteur::kPremierPilote(0) + 4, kSans, nullptr, kBoutonLfo, A(0, 386))
        .pas(kPasPilote)
        .colonnes(kXLargeurPilote),
};
const Ligne kLignesSyncLfo2[] = {
    Ligne(G::Interrupteur, IndexLfo::kSynchroTempo(2), kSans, nullptr, kInterSyncLfo, A(760, 325)),
};
const Ligne kLignesBoutonsLfo2[] = {
    Ligne(G::Bouton, IndexLfo::kRetard(2), kSans, nullptr, kBoutonPetit, A(818, 372)),
    Ligne(G::Bouton, IndexLfo::kLargeur(2), kSans, nullptr, kBoutonPetit, A(771, 429)),
    Ligne(G::Bouton, IndexLfo::kFondu(2), kSans, nullptr, kBoutonPetit, A(818, 429)),
};
// Channel k at x = 78 + 50k: input, modulation input, output.
const Ligne kLignesMixeur[] = {
    Ligne(G::Entree, IndexMixe::kEntree(0), kSans, "In #", kJackSignal, Cadre(78 - 12, 528, 19, 19), "Mixer")
        .pas(1)
        .pasX(kPasMixeur),
    Ligne(G::EntreeModulation, IndexMixe::kEntreeAm(0), IndexMixe::kModulation(0), "Mod #", kJackModulation,
          Cadre(78 - 24, 592, 19, 19), "Mixer")
        .pas(1, 1)
        .pasX(kPasMixeur),
    Ligne(G::Sortie, 57, kSans, "Out #", kJackSignal, Cadre(78, 592, 19, 19), "Mixer", 4).pas(1).pasX(kPasMixeur),
};
// Output numbers within an oscillator are sine 2, triangle 3, saw 0 and square 1, each plus 5n.
// The rows are listed by height, not by number, and all use flavor 1.
const Ligne kLignesSortiesOsc[] = {
    Ligne(G::Sortie, 2, kSans, "Osc # SIN", kJackSignal, A(0, 422), "Osc", 1).pas(kPasOscSortie).colonnes(kXSortiesOsc),
    Ligne(G::Sortie, 3, kSans, "Osc # TRI", kJackSignal, A(0, 443), "Osc", 1).pas(kPasOscSortie).colonnes(kXSortiesOsc),
    Ligne(G::Sortie, 0, kSans, "Osc # SAW", kJackSignal, A(0, 464), "Osc", 1).pas(kPasOscSortie).colonnes(kXSortiesOsc),
    Ligne(G::Sortie, 1, kSans, "Osc # SQR", kJackSignal, A(0, 485), "Osc", 1).pas(kPasOscSortie).colonnes(kXSortiesOsc),
};
// The sync output, number 4 + 5n, has no place on the page and no columns, but still counts nine
// members of the kSync kind.
const Ligne kLignesSortiesSyncOsc[] = {
    Ligne(G::Sortie, 4, kSans, "Osc # sync", kJackSignal, kNullePart, "Osc", 1).pas(kPasOscSortie).type(kSync),
};
// Each FM amount advances by the parameter stride of 11 while its connection parameter advances by
// 8, so the two strides given to pas() differ.
const Ligne kLignesEntreesOsc[] = {
    Ligne(G::Entree, IndexOscillateur::kEntreeSynchro(0), kSans, "Osc # synchro", kJackSync, A(0, 442), "Osc")
        .pas(kPasOscConnexion)
        .colonnes(kXSyncOsc)
        .type(kSync),
    Ligne(G::EntreeModulation, IndexOscillateur::kEntreeFm(0, 4), IndexOscillateur::kFm(0, 4), "Osc # FM 1",
          kJackModulation, A(0, 464), "Osc")
        .pas(kPasOscConnexion, kPasOscParam)
        .colonnes(kXFmOsc),
    Ligne(G::EntreeModulation, IndexOscillateur::kEntreeFm(0, 5), IndexOscillateur::kFm(0, 5), "Osc # FM 2",
          kJackModulation, A(0, 485), "Osc")
        .pas(kPasOscConnexion, kPasOscParam)
        .colonnes(kXFmOsc),
};
// For each driver, the FM connections use editor offsets 7 to 9 with amounts at 10 to 12, and PWM
// uses 5 and 6 with amounts 13 and 14. All of them advance by 42 per driver.
const Ligne kLignesModulationPilote[] = {
    Ligne(G::EntreeModulation, IndexSelecteur::kPremierPilote(0) + 7, IndexSelecteur::kPremierPilote(0) + 10,
          "Driver # FM 1", kJackModulation, A(0, 436), "Osc")
        .pas(kPasPilote, kPasPilote)
        .colonnes(kXFmPilote),
    Ligne(G::EntreeModulation, IndexSelecteur::kPremierPilote(0) + 8, IndexSelecteur::kPremierPilote(0) + 11,
          "Driver # FM 2", kJackModulation, A(0, 457), "Osc")
        .pas(kPasPilote, kPasPilote)
        .colonnes(kXFmPilote),
    Ligne(G::EntreeModulation, IndexSelecteur::kPremierPilote(0) + 9, IndexSelecteur::kPremierPilote(0) + 12,
          "Driver # FM 3", kJackModulation, A(0, 478), "Osc")
        .pas(kPasPilote, kPasPilote)
        .colonnes(kXFmPilote),
    Ligne(G::EntreeModulation, IndexSelecteur::kPremierPilote(0) + 5, IndexSelecteur::kPremierPilote(0) + 13,
          "Driver # PWM 1", kJackModulation, A(0, 436), "Osc")
        .pas(kPasPilote, kPasPilote)
        .colonnes(kXPwmPilote),
    Ligne(G::EntreeModulation, IndexSelecteur::kPremierPilote(0) + 6, IndexSelecteur::kPremierPilote(0) + 14,
          "Driver # PWM 2", kJackModulation, A(0, 457), "Osc")
        .pas(kPasPilote, kPasPilote)
        .colonnes(kXPwmPilote),
};
// Fixed output numbers, one member each, listed by x: the modulation wheel's 83 comes after
// velocity's 84 and after touch's 85.
const Ligne kLignesSortiesClavier[] = {
    Ligne(G::Sortie, 84, kSans, "Velocity", kJackSignal, A(45, 646), "Keyboard"),
    Ligne(G::Sortie, 85, kSans, "After Touch", kJackSignal, A(91, 646), "Keyboard"),
    Ligne(G::Sortie, 83, kSans, "Modulation Wheel", kJackSignal, A(137, 646), "Keyboard"),
};
// Four members take outputs 73 to 76 at x 203, 226, 249 and 272, labelled Keyboard follow 1 to 4.
// The sequencer row below repeats this pattern from output 104 at x 338.
const Ligne kLignesSuiviClavier[] = {
    Ligne(G::Sortie, 73, kSans, "Keyboard follow #", kJackSignal, A(203, 646), "Keyboard").pas(1).pasX(23),
};
const Ligne kLignesSortiesSequenceur[] = {
    Ligne(G::Sortie, 104, kSans, "Sequencer output #", kJackSignal, A(338, 646), "Sequencer").pas(1).pasX(23),
};
const Ligne kLignesSortiesJoysticks[] = {
    Ligne(G::Sortie, 117, kSans, "Joystick 1 X", kJackSignal, A(503, 646), "Keyboard"),
    Ligne(G::Sortie, 118, kSans, "Joystick 1 Y", kJackSignal, A(526, 646), "Keyboard"),
    Ligne(G::Sortie, 119, kSans, "Joystick 2 X", kJackSignal, A(549, 646), "Keyboard"),
    Ligne(G::Sortie, 120, kSans, "Joystick 2 Y", kJackSignal, A(572, 646), "Keyboard"),
};
const Ligne kLignesModulationSequenceur[] = {
    Ligne(G::EntreeModulation, IndexSequenceur::kEntreeFm, IndexSequenceur::kFm, "Sequencer FM", kJackModulation,
          A(430, 646), "Sequencer"),
};
// The rows are listed by x, 22 pixels apart, while the output numbers run sine 99, saw 100, square
// 101, triangle 102 and S&H 103. All use flavor 3.
const Ligne kLignesSortiesLfo2[] = {
    Ligne(G::Sortie, 99, kSans, "SIN", kJackSignal, A(754, 486), "LFO 2", 3),
    Ligne(G::Sortie, 102, kSans, "TRI", kJackSignal, A(776, 486), "LFO 2", 3),
    Ligne(G::Sortie, 100, kSans, "SAW", kJackSignal, A(798, 486), "LFO 2", 3),
    Ligne(G::Sortie, 101, kSans, "SQR", kJackSignal, A(820, 486), "LFO 2", 3),
    Ligne(G::Sortie, 103, kSans, "S&H", kJackSignal, A(842, 486), "LFO 2", 3),
};
// Audio inputs keep the default kAudio kind; each modulation input pairs its connection parameter
// with its amount parameter.
const Ligne kLignesEntreesVca[] = {
    Ligne(G::Entree, IndexVca::kEntree(1), kSans, "Input", kJackSignal, A(901, 552), "VCA 1"),
    Ligne(G::Entree, IndexVca::kEntree(2), kSans, "Input", kJackSignal, A(962, 552), "VCA 2"),
    Ligne(G::EntreeModulation, IndexVca::kEntreeAm(1), IndexVca::kModulation(1), "Mod", kJackModulation, A(875, 552),
          "VCA 1"),
    Ligne(G::EntreeModulation, IndexVca::kEntreeAm(2), IndexVca::kModulation(2), "Mod", kJackModulation, A(935, 552),
          "VCA 2"),
};
const Ligne kLignesSortiesVca[] = {
    Ligne(G::Sortie, 49, kSans, "Out", kJackSignal, A(902, 498), "VCA 1"),
    Ligne(G::Sortie, 50, kSans, "Out", kJackSignal, A(962, 498), "VCA 2"),
};
const Ligne kLignesModulationLfo2[] = {
    Ligne(G::EntreeModulation, IndexLfo::kEntreeFm(2), IndexLfo::kFm(2), "FM", kJackModulation, A(772, 383), "LFO 2"),
    Ligne(G::EntreeModulation, IndexLfo::kEntreePwm(2), IndexLfo::kPwm(2), "PWM", kJackModulation, A(751, 442),
          "LFO 2"),
};
// The envelope trigger inputs are marked with the kTrig kind instead of the default kAudio.
const Ligne kLignesDeclencheursVca[] = {
    Ligne(G::Entree, IndexVca::kEntreeTrigg(1), kSans, "Envelope VCA 1", kJackDeclencheur, A(875, 498), "Trigg")
        .type(kTrig),
    Ligne(G::Entree, IndexVca::kEntreeTrigg(2), kSans, "Envelope VCA 2", kJackDeclencheur, A(935, 498), "Trigg")
        .type(kTrig),
};
// These trigger outputs have no place on the page (kNullePart), so only their names and categories
// describe them.
const Ligne kLignesDeclencheursSequenceurLfo[] = {
    Ligne(G::Sortie, 121, kSans, "External Sequencer Start", kJackDeclencheur, kNullePart, "External Sequencer")
        .type(kTrig),
    Ligne(G::Sortie, 122, kSans, "External Sequencer Stop", kJackDeclencheur, kNullePart, "External Sequencer")
        .type(kTrig),
    Ligne(G::Sortie, 123, kSans, "LFO 1 sync", kJackDeclencheur, kNullePart, "LFO 1").type(kTrig),
    Ligne(G::Sortie, 124, kSans, "LFO 2 sync", kJackDeclencheur, kNullePart, "LFO 2").type(kTrig),
};
// Nine members give the oscillator sync triggers, outputs 125 to 133. The VCA envelope end row
// below gives outputs 134 and 135.
const Ligne kLignesDeclencheursOsc[] = {
    Ligne(G::Sortie, 125, kSans, "Osc # sync", kJackDeclencheur, kNullePart, "Oscillator").pas(1).type(kTrig),
};
const Ligne kLignesDeclencheursFinVca[] = {
    Ligne(G::Sortie, 134, kSans, "VCA Envelope # end", kJackDeclencheur, kNullePart, "VCA Envelope").pas(1).type(kTrig),
};
const Ligne kLignesInterPilote[] = {
    Ligne(G::Interrupteur, IndexSelecteur::kPremierPilote(0) + 3, kSans, nullptr, kInterPilote, A(0, 363))
        .pas(kPasPilote)
        .colonnes(kXInterPilote),
};
const Ligne kLignesInterSyncOsc[] = {
    Ligne(G::Interrupteur, IndexOscillateur::kSynchro(0), kSans, nullptr, kInterSyncOsc, A(0, 412))
        .pas(1)
        .colonnes(kXInterSyncOsc),
};
// The link row has 15 members starting at kLien(1), while the invert and clip rows have 16 members
// starting at index 0; link k + 1 sits at x 93 + 50k.
const Ligne kLignesMixeurRangee1[] = {
    Ligne(G::Interrupteur, IndexMixe::kLien(1), kSans, "Link", kInterPartage4, A(93, 514)).pas(1).pasX(kPasMixeur),
};
// kGroupes builds this invert row at y 546 before the clip row at y 530, so the build order here
// is not top to bottom.
const Ligne kLignesMixeurRangee3[] = {
    Ligne(G::Interrupteur, IndexMixe::kInverse(0), kSans, "Invert", kInterPartage3, A(93, 546)).pas(1).pasX(kPasMixeur),
};
const Ligne kLignesMixeurRangee2[] = {
    Ligne(G::Interrupteur, IndexMixe::kClip(0), kSans, "Clip", kInterPartage2, A(93, 530)).pas(1).pasX(kPasMixeur),
};
const Ligne kLignesSaturation[] = {
    Ligne(G::Interrupteur, IndexVca::kClip(1), kSans, nullptr, kInterPartage2, A(878, 527)),
    Ligne(G::Interrupteur, IndexVca::kClip(2), kSans, nullptr, kInterPartage2, A(939, 527)),
};
// The Cadre's 44 by 42 size equals the small knob look's frame.
const Ligne kLignesGainsMixeur[] = {
    Ligne(G::Bouton, IndexMixe::kNiveau(0), kSans, nullptr, kBoutonPetit, Cadre(53, 550, 44, 42))
        .pas(1)
        .pasX(kPasMixeur),
};
// A driver's two selects share y 499 and differ only in column, x 35 and x 54 for the first
// driver. Each select gets its entry list through entrees().
const Ligne kLignesSelecteursPilote[] = {
    Ligne(G::Selecteur, IndexSelecteur::kPremierPilote(0) + 0, kSans, "Key", kSelecteur, A(0, 499))
        .pas(kPasPilote)
        .colonnes(kXSuiviClavier)
        .entrees(kListeSuiviClavier),
    Ligne(G::Selecteur, IndexSelecteur::kPremierPilote(0) + 1, kSans, "Seq", kSelecteur, A(0, 499))
        .pas(kPasPilote)
        .colonnes(kXSequence)
        .entrees(kListeSequence),
};
// A lamp row's index is a lamp number from the header, not a parameter.
const Ligne kLignesLampeLfo[] = {
    Ligne(G::Lampe, kLampeLfo2, kSans, nullptr, kLampe, A(773, 307)),
};
const Ligne kLignesA440[] = {
    Ligne(G::Interrupteur, IndexJeu::kLa440, kSans, nullptr, kInterA440, A(612, 650)),
};
// The host's left and right inputs appear as outputs 136 and 137. The input lamps below sit 19
// pixels to the right of these jacks.
const Ligne kLignesEntreeHote[] = {
    Ligne(G::Sortie, 136, kSans, "Ext Left", kJackSignal, A(692, 646), "Ext audio", 1),
    Ligne(G::Sortie, 137, kSans, "Ext Right", kJackSignal, A(751, 646), "Ext audio", 1),
};
const Ligne kLignesPrelevements[] = {
    Ligne(G::Sortie, 157, kSans, "Out Kzr Left", kJackSignal, A(892, 646), "Ext audio", 1),
    Ligne(G::Sortie, 158, kSans, "Out Kzr Right", kJackSignal, A(951, 646), "Ext audio", 1),
};
const Ligne kLignesLampesEntree[] = {
    Ligne(G::Lampe, kLampeEntreeGauche, kSans, nullptr, kLampe, A(711, 647)),
    Ligne(G::Lampe, kLampeEntreeDroite, kSans, nullptr, kLampe, A(770, 647)),
};

// N is deduced from the array, so a group's row count always matches its table.
template <std::size_t N>
constexpr Groupe Gr(int membres, const Ligne (&lignes)[N])
{
    return {membres, lignes, static_cast<int>(N)};
}
} // namespace

// Build order of the page, after the racks.
const Groupe kGroupes[] = {
    Gr(3, kLignesFrequencePilote),
    Gr(9, kLignesAccord),
    Gr(9, kLignesGamme),
    Gr(1, kLignesVca),
    Gr(1, kLignesVitesseLfo2),
    Gr(3, kLignesLargeurPilote),
    Gr(1, kLignesSyncLfo2),
    Gr(1, kLignesBoutonsLfo2),
    Gr(16, kLignesMixeur),
    Gr(9, kLignesSortiesOsc),
    Gr(9, kLignesSortiesSyncOsc),
    Gr(9, kLignesEntreesOsc),
    Gr(3, kLignesModulationPilote),
    Gr(1, kLignesSortiesClavier),
    Gr(4, kLignesSuiviClavier),
    Gr(4, kLignesSortiesSequenceur),
    Gr(1, kLignesSortiesJoysticks),
    Gr(1, kLignesModulationSequenceur),
    Gr(1, kLignesSortiesLfo2),
    Gr(1, kLignesEntreesVca),
    Gr(1, kLignesSortiesVca),
    Gr(1, kLignesModulationLfo2),
    Gr(1, kLignesDeclencheursVca),
    Gr(1, kLignesDeclencheursSequenceurLfo),
    Gr(9, kLignesDeclencheursOsc),
    Gr(2, kLignesDeclencheursFinVca),
    Gr(3, kLignesInterPilote),
    Gr(9, kLignesInterSyncOsc),
    Gr(15, kLignesMixeurRangee1),
    Gr(16, kLignesMixeurRangee3),
    Gr(16, kLignesMixeurRangee2),
    Gr(1, kLignesSaturation),
    Gr(16, kLignesGainsMixeur),
    Gr(3, kLignesSelecteursPilote),
    Gr(1, kLignesLampeLfo),
    Gr(1, kLignesA440),
    Gr(1, kLignesEntreeHote),
    Gr(1, kLignesPrelevements),
    Gr(1, kLignesLampesEntree),
};
// The header declares kGroupes without a bound, so the count is computed here, where the
// definition is complete; adding a group updates it.
const int kNbrGroupes = static_cast<int>(sizeof kGroupes / sizeof kGroupes[0]);
} // namespace inventaireConception
