// The named parameter indices checked against the two tables that name
// every index independently: the preset file's keys and the editor's names.
#include "IndexParametres.h"
#include "ParamNames.h"
#include "VocabulaireFichier.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// One row of an expected-name table: a parameter index and the name a naming function should
// return for it. The tests build arrays of these and hand them to VerifieTable.
struct IndexNomme
{
    // Filled in by the index helpers under test, so it is the helpers' base and stride arithmetic
    // that the name comparison checks.
    int index;
    // Expected name as a C string. VerifieTable wraps the returned name in std::string, so the two
    // compare by content and not by pointer.
    const char* attendu;
};

// Runs the half-open range [debut, fin) of rows through one naming function. The same loop
// therefore serves the file-key table through Cle and the editor-name table through
// NomLongParametre. The function must return a non-null string for every listed index, since its
// result is turned into a std::string.
void VerifieTable(const IndexNomme* debut, const IndexNomme* fin, const char* (*nom)(int))
{
    // EXPECT_EQ rather than ASSERT_EQ lets the loop finish after a mismatch, so one run reports
    // every wrong row. The streamed index tells which row failed.
    for (const IndexNomme* c = debut; c != fin; ++c)
        EXPECT_EQ(std::string(nom(c->index)), c->attendu) << "index " << c->index;
}

// Adapts VocabulaireFichier::Cle to the plain const char* (*)(int) type that VerifieTable takes.
// The file-key table can then cover settings and cable inputs alike: the rows from
// IndexVca::kEntree(1) on are input indices such as INPUT_VCA1.
const char* Cle(int index) { return VocabulaireFichier::Cle(index); }
} // namespace

// Each group's first and last instance, so a wrong stride or base shows.
TEST(IndexParametres, EachNamedIndexCarriesTheKeyOfItsMeaning)
{
    // Helpers do not number instances alike; the expected keys show each one's base. VCA,
    // envelope, filter, LFO, follower, sample and delay helpers take 1-based numbers:
    // IndexVca::kAttaque(1) is VCA1. Oscillator, zone, mixer, formant and sequencer-step helpers
    // take 0-based ones: IndexOscillateur::kLargeur(0) is OSC1 and kAccordFin(8) is OSC9. The
    // delay's keys count from 0 although its argument counts from 1, so kTemps(1) is DELAI_FREQ0.
    // Two-argument helpers mix bases: IndexOscillateur::kFm(8,5) is FM5 of OSC9, and
    // IndexSequenceur::kValeurPas(7,3) is output 3 of step 8.
    static const IndexNomme kCas[] = {
        {IndexVca::kAttaque(1),                 "TEMPS_ATTAQUE_VCA1"},
        {IndexVca::kTempsSlop(2),               "TEMPS_SLOP_VCA2"},
        {IndexVca::kDecay(1),                   "TEMPS_DECAY_VCA1"},
        {IndexVca::kRelease(2),                 "TEMPS_RELEASE_VCA2"},
        {IndexVca::kNiveauSlop(1),              "NIVEAU_SLOP_VCA1"},
        {IndexVca::kSustain(2),                 "NIVEAU_SUSTAIN_VCA2"},
        {IndexVca::kNiveau(1),                  "VOLUME_VCA1"},
        {IndexVca::kModulation(2),              "AMOUNT_AM_VCA2"},
        {IndexVca::kClip(2),                    "CLIP_VCA2"},
        {IndexVca::kBoucle(1),                  "BOUCLAGE_VCA1"},
        {IndexVca::kRetrigg(2),                 "RETRIGG_VCA2"},
        {IndexEnveloppe::kAttaque(1),           "TEMPS_ATTAQUE_AUX1"},
        {IndexEnveloppe::kDecay(6),             "TEMPS_DECAY_AUX6"},
        {IndexEnveloppe::kRelease(3),           "TEMPS_RELEASE_AUX3"},
        {IndexEnveloppe::kSustain(6),           "NIVEAU_SUSTAIN_AUX6"},
        {IndexEnveloppe::kTempsSlop(1),         "TEMPS_SLOP_AUX1"},
        {IndexEnveloppe::kNiveauSlop(6),        "NIVEAU_SLOP_AUX6"},
        {IndexEnveloppe::kBoucle(2),            "BOUCLAGE_AUX2"},
        {IndexEnveloppe::kRetrigg(6),           "RETRIGG_AUX6"},
        {IndexFiltre::kCoupure(1),              "FREQ_FILTRE1"},
        {IndexFiltre::kResonance(3),            "RES_FILTRE3"},
        {IndexFiltre::kGain(2),                 "GAIN_FILTRE2"},
        {IndexFiltre::kFm(1,1),                 "AMOUNT_FM1_FILTRE1"},
        {IndexFiltre::kFm(3,3),                 "AMOUNT_FM3_FILTRE3"},
        {IndexFiltre::kRm(3),                   "AMOUNT_RES_FILTRE3"},
        {IndexFiltre::kType(1),                 "TYPE_FILTRE1"},
        {IndexFiltre::kType(3),                 "TYPE_FILTRE3"},
        {IndexFiltre::kSelecteur(1),            "SELECT_FILTRE1"},
        {IndexFiltre::kSuiviClavier(3),         "CHOIX_KEYB_FILTRE3"},
        {IndexFiltre::kRangee(2),               "CHOIX_SEQ_FILTRE2"},
        {IndexFiltre::kChoix(1),                "CHOIX_FILTRE1"},
        {IndexFiltre::kChoix(3),                "CHOIX_FILTRE3"},
        {IndexOscillateur::kLargeur(0),         "WIDTH_OSC1"},
        {IndexOscillateur::kAccordFin(8),       "TUNE_OSC9"},
        {IndexOscillateur::kTransposition(4),   "FREQ_OSC5"},
        {IndexOscillateur::kAccord(8),          "ACCORD_OSC9"},
        {IndexOscillateur::kFm(0,1),            "AMOUNT_FM1_OSC1"},
        {IndexOscillateur::kFm(8,5),            "AMOUNT_FM5_OSC9"},
        {IndexOscillateur::kPwm(0,1),           "AMOUNT_PWM1_OSC1"},
        {IndexOscillateur::kPwm(8,2),           "AMOUNT_PWM2_OSC9"},
        {IndexOscillateur::kGamme(8),           "RANGE_OSC9"},
        {IndexOscillateur::kSynchro(0),         "SYNC_ON_OSC1"},
        {IndexOscillateur::kSuiviClavier(8),    "CHOIX_KEYB_OSC9"},
        {IndexOscillateur::kRangee(0),          "CHOIX_SEQ_OSC1"},
        {IndexOscillateur::kQuartes(8),         "RANGE_ACCORD_OSC9"},
        {IndexOscillateur::kEntreeFm(0,1),      "IN_FM1_OSC1"},
        {IndexOscillateur::kEntreeFm(8,5),      "IN_FM5_OSC9"},
        {IndexOscillateur::kEntreePwm(0,1),     "IN_PWM1_OSC1"},
        {IndexOscillateur::kEntreePwm(8,2),     "IN_PWM2_OSC9"},
        {IndexLfo::kVitesse(1),                 "RATE_LFO1"},
        {IndexLfo::kLargeur(2),                 "WIDTH_LFO2"},
        {IndexLfo::kRetard(1),                  "DELAI_LFO1"},
        {IndexLfo::kFondu(2),                   "FADE_LFO2"},
        {IndexLfo::kFm(1),                      "AMOUNT_FM_LFO1"},
        {IndexLfo::kPwm(2),                     "AMOUNT_PWM_LFO2"},
        {IndexLfo::kSynchroTempo(1),            "SYNC_TEMPO_LFO1"},
        {IndexLfo::kSynchroTempo(2),            "SYNC_TEMPO_LFO2"},
        {IndexSequenceur::kVitesse,             "RATE_LFO_SEQUENCEUR"},
        {IndexSequenceur::kGlisse(1),           "LISSAGE1_SEQUENCEUR"},
        {IndexSequenceur::kGlisse(4),           "LISSAGE4_SEQUENCEUR"},
        {IndexSequenceur::kTenue,               "TEMPS_SUSTAIN_SEQUENCEUR"},
        {IndexSequenceur::kFm,                  "AMOUNT_FM_LFO_SEQUENCEUR"},
        {IndexSequenceur::kDirection,           "PROGRESSION_SEQUENCEUR"},
        {IndexSequenceur::kSynchroTempo,        "SYNC_TEMPO_SEQUENCEUR"},
        {IndexSequenceur::kTypeSortie4,         "TYPE_SORTIE4_SEQUENCEUR"},
        {IndexSequenceur::kValeurPas(0,1),      "SORTIE1_PAS1_SEQUENCEUR"},
        {IndexSequenceur::kValeurPas(7,3),      "SORTIE3_PAS8_SEQUENCEUR"},
        {IndexSequenceur::kPasSuivant(7),       "SUIVANT_PAS8_SEQUENCEUR"},
        {IndexSequenceur::kAttente(0),          "ATTENTE_PAS1_SEQUENCEUR"},
        {IndexSequenceur::kLiaison(7),          "LIAISON_PAS8_SEQUENCEUR"},
        {IndexSequenceur::kRepetition(3),       "REPET_PAS4_SEQUENCEUR"},
        {IndexSequenceur::kEntreePas(7),        "INPUT_TRIG_SET8_SEQUENCEUR"},
        {IndexSequenceur::kBoutonMarche,        "ON_LFO_SEQUENCEUR"},
        {IndexSequenceur::kBoutonArret,         "OFF_LFO_SEQUENCEUR"},
        {IndexSequenceur::kBoutonRangee(1),     "SET_LIGNE1_SEQUENCEUR"},
        {IndexSequenceur::kBoutonRangee(3),     "SET_LIGNE3_SEQUENCEUR"},
        {IndexSequenceur::kBoutonPas(0),        "SET_PAS1_SEQUENCEUR"},
        {IndexSequenceur::kBoutonPas(7),        "SET_PAS8_SEQUENCEUR"},
        {IndexJoystick::kAxe(1),                "PAD1_X"},
        {IndexJoystick::kAxe(4),                "PAD2_Y"},
        {IndexSuiveur::kTemps(1),               "SUIVEUR1_TEMPS"},
        {IndexSuiveur::kSeuil(4),               "SUIVEUR4_SEUIL"},
        {IndexSuiveur::kPlage(1),               "SUIVEUR1_MODE"},
        {IndexSuiveur::kPlage(4),               "SUIVEUR4_MODE"},
        {IndexSample::kVitesse(1),              "SAMPLE1_RATE"},
        {IndexSample::kGlisse(2),               "SAMPLE2_GLIDE"},
        {IndexSample::kSortieTrigg(1),          "SAMPLE1_TRIGG"},
        {IndexSample::kSortieTrigg(2),          "SAMPLE2_TRIGG"},
        {IndexDelaiTrigg::kTemps(1),            "TEMPS1_TRIGG_DELAI1"},
        {IndexDelaiTrigg::kTemps(2),            "TEMPS2_TRIGG_DELAI1"},
        {IndexDelaiTrigg::kMode,                "MODE_TRIGG_DELAI1"},
        {IndexJeu::kTempsPortamento,            "PORTAMENTO"},
        {IndexJeu::kDesaccord,                  "DETUNE_VOIES"},
        {IndexJeu::kVolumeGeneral,              "VOLUME_GENERAL"},
        {IndexJeu::kAccordGeneral,              "TUNE_GENERAL"},
        {IndexJeu::kPlageBendOsc,               "COARSE_BENDER_OSC"},
        {IndexJeu::kPlageBendFiltre,            "COARSE_BENDER_FILTRE"},
        {IndexJeu::kPortamento,                 "PORTAMENTO_ON"},
        {IndexJeu::kModeJeu,                    "POLYPHONIE"},
        {IndexJeu::kLegato,                     "LEGATO"},
        {IndexJeu::kRetrigg,                    "RETRIGG"},
        {IndexJeu::kNotesRelease,               "NBR_NOTES_RELEASE"},
        {IndexJeu::kNbrVoies,                   "CHOIX_NBR_POLYPHONIE"},
        {IndexZone::kSeuil(0),                  "SEUIL_SUIVIT1"},
        {IndexZone::kPente(3),                  "PENTE_SUIVIT4"},
        {IndexZone::kPivot(0),                  "PIVOT_SUIVIT1"},
        {IndexZone::kTriggBas(3),               "SEUIL_INF_TRIG4"},
        {IndexZone::kTriggHaut(0),              "SEUIL_SUP_TRIG1"},
        {IndexZone::kPortamento(3),             "PORTAMENTO_SUIVIT4"},
        {IndexZone::kBend(3),                   "PITCH_BEND_SUIVIT4"},
        {IndexMixe::kNiveau(0),                 "GAIN1_SUPERMIXE"},
        {IndexMixe::kModulation(15),            "GAIN_AM16_SUPERMIXE"},
        {IndexMixe::kLien(1),                   "LINK2_SUPERMIXE"},
        {IndexMixe::kLien(15),                  "LINK16_SUPERMIXE"},
        {IndexMixe::kClip(0),                   "CLIP1_SUPERMIXE"},
        {IndexMixe::kInverse(15),               "INV16_SUPERMIXE"},
        {IndexNoise::kPasseHaut,                "FREQ_NOISE_PASSE_HAUT"},
        {IndexNoise::kPasseBas,                 "FREQ_NOISE_PASSE_BAS"},
        {IndexRingMod::kVitesse,                "RINGMOD_FREQ"},
        {IndexRingMod::kProfondeur,             "RINGMOD_DEPTH"},
        {IndexRingMod::kFm,                     "RINGMOD_FM_AMOUNT"},
        {IndexRingMod::kModulationProfondeur,   "RINGMOD_DEPTH_AMOUNT"},
        {IndexRingMod::kHauteQualite,           "RINGMOD_SURECH"},
        {IndexBodshift::kFrequence,             "BODSHIFT_FREQ"},
        {IndexBodshift::kMelange,               "BODSHIFT_DEPTH"},
        {IndexBodshift::kFm(1),                 "BODSHIFT_FM_AMOUNT1"},
        {IndexBodshift::kFm(3),                 "BODSHIFT_FM_AMOUNT3"},
        {IndexBodshift::kGamme,                 "BODSHIFT_RANGE"},
        {IndexFormant::kVoyelle,                "FORMANT_VOYELLE"},
        {IndexFormant::kModulationVoyelle,      "FORMANT_VM_AMOUNT"},
        {IndexFormant::kFrequence(0),           "FORMANT1_FREQ"},
        {IndexFormant::kGain(3),                "FORMANT4_GAIN"},
        {IndexFormant::kResonance(0),           "FORMANT1_RES"},
        {IndexFormant::kFm(3),                  "FORMANT4_FM_AMOUNT"},
        {IndexFormant::kModulationGain(0),      "FORMANT1_GM_AMOUNT"},
        {IndexFormant::kModulationResonance(3), "FORMANT4_RM_AMOUNT"},
        {IndexBus::kPan(1),                     "ROUTAGE_PAN_VCA1"},
        {IndexBus::kPan(2),                     "ROUTAGE_PAN_VCA2"},
        {IndexBus::kNiveauBande(0),             "RES_GAIN_BANDE1"},
        {IndexBus::kNiveauBande(13),            "RES_GAIN_BANDE14"},
        {IndexBus::kQualiteBande1,              "RES_QUAL_BANDE1"},
        {IndexBus::kQualiteBandeInterieure(1),  "RES_QUAL_BANDE2"},
        {IndexBus::kQualiteBandeInterieure(12), "RES_QUAL_BANDE13"},
        {IndexBus::kQualiteBande14,             "RES_QUAL_BANDE14"},
        {IndexBus::kVolumeBanc,                 "RES_VOLUME"},
        {IndexBus::kBancSurBus(1),              "RES_VCA1"},
        {IndexBus::kBancSurBus(2),              "RES_VCA2"},
        {IndexBus::kEffetSurBus(2),             "CHORUS_VCA2"},
        {IndexBus::kDelaiSurBus(1),             "DELAI_VCA1"},
        {IndexBus::kDelaiSurBus(2),             "DELAI_VCA2"},
        {IndexBus::kSelecteurEffet,             "CHORUS_PHASER_SELECT"},
        {IndexBus::kDirect,                     "CHORUS_DRY"},
        {IndexChorus::kProfondeur,              "CHORUS_PROF"},
        {IndexChorus::kRetard,                  "CHORUS_DELAI"},
        {IndexChorus::kVitesse,                 "CHORUS_RATE"},
        {IndexChorus::kVitesseStereo,           "CHORUS_STEREO_RATE"},
        {IndexChorus::kLargeurStereo,           "CHORUS_STEREO_PROF"},
        {IndexChorus::kNiveauEffet,             "CHORUS_WET"},
        {IndexChorus::kType,                    "CHORUS_TYPE"},
        {IndexPhaser::kBalayage,                "PHASER_SWEEP"},
        {IndexPhaser::kResonance,               "PHASER_RES"},
        {IndexPhaser::kVitesse,                 "PHASER_RATE"},
        {IndexPhaser::kNiveauEffet,             "PHASER_WET"},
        {IndexPhaser::kProfondeur,              "PHASER_AMOUNT"},
        {IndexPhaser::kLargeurStereo,           "PHASER_STEREO_PROF"},
        {IndexPhaser::kType,                    "PHASER_TYPE"},
        {IndexDelai::kTemps(1),                 "DELAI_FREQ0"},
        {IndexDelai::kTemps(2),                 "DELAI_FREQ1"},
        {IndexDelai::kReinjection(1),           "DELAI_LEVEL0"},
        {IndexDelai::kReinjection(2),           "DELAI_LEVEL1"},
        {IndexDelai::kCroisee(1),               "DELAI_CROSS0"},
        {IndexDelai::kCroisee(2),               "DELAI_CROSS1"},
        {IndexDelai::kNiveauDirect,             "DELAI_DRY"},
        {IndexDelai::kNiveauEffet,              "DELAI_WET"},
        {IndexDelai::kSynchroTempo,             "DELAI_SYNC_TEMPO"},
        {IndexVca::kEntree(1), "INPUT_VCA1"},
        {IndexVca::kEntreeAm(2), "INPUT_AM_VCA2"},
        {IndexVca::kEntreeTrigg(1), "IN_TRIGG_ADSR_VCA1"},
        {IndexVca::kEntreeTrigg(2), "IN_TRIGG_ADSR_VCA2"},
        {IndexEnveloppe::kEntreeTrigg(1), "IN_TRIGG_ADSR_AUX1"},
        {IndexEnveloppe::kEntreeTrigg(6), "IN_TRIGG_ADSR_AUX6"},
        {IndexOscillateur::kEntreeSynchro(0), "IN_SYNC_OSC1"},
        {IndexOscillateur::kEntreeSynchro(8), "IN_SYNC_OSC9"},
        {IndexLfo::kEntreeFm(1), "INPUT_FM_LFO1"},
        {IndexLfo::kEntreePwm(2), "INPUT_PWM_LFO2"},
        {IndexSequenceur::kEntreeFm, "INPUT_FM_LFO_SEQUENCEUR"},
        {IndexMixe::kEntree(0), "INPUT1_SUPERMIXE"},
        {IndexMixe::kEntreeAm(15), "IN_AM16_SUPERMIXE"},
        {IndexFiltre::kEntreeAudio(1), "INPUT_FILTRE1"},
        {IndexFiltre::kEntreeAudio(3), "INPUT_FILTRE3"},
        {IndexSequenceur::kEntreeMarche, "INPUT_TRIG_ON_LFO_SEQUENCEUR"},
        {IndexSequenceur::kEntreeArret, "INPUT_TRIG_OFF_LFO_SEQUENCEUR"},
        {IndexSequenceur::kEntreeSuivant, "INPUT_TRIG_NEXT_SEQUENCEUR"},
        {IndexSequenceur::kEntreeRangee(1), "IN_TRIG_LIGNE1_SEQUENCEUR"},
        {IndexSequenceur::kEntreeRangee(3), "IN_TRIG_LIGNE3_SEQUENCEUR"},
        {IndexFiltre::kEntreeRm(1), "IN_RM1_FILTRE1"},
        {IndexFiltre::kEntreeRm(3), "IN_RM1_FILTRE3"},
        {IndexFiltre::kEntreeFm(1, 1), "IN_FM1_FILTRE1"},
        {IndexFiltre::kEntreeFm(3, 3), "IN_FM3_FILTRE3"},
        {IndexDelaiTrigg::kEntree(1), "INPUT1_TRIGG_DELAI1"},
        {IndexDelaiTrigg::kEntree(2), "INPUT2_TRIGG_DELAI1"},
        {IndexNoise::kEntreePasseHaut, "INPUT_NOISE_PASSE_HAUT"},
        {IndexNoise::kEntreePasseBas, "INPUT_NOISE_PASSE_BAS"},
        {IndexSuiveur::kEntree(1), "INPUT_SUIVEUR1"},
        {IndexSuiveur::kEntree(4), "INPUT_SUIVEUR4"},
        {IndexSuiveur::kEntreeControle(1), "INPUT_CONTROL_SUIVEUR1"},
        {IndexSuiveur::kEntreeControle(4), "INPUT_CONTROL_SUIVEUR4"},
        {IndexSample::kEntree(1), "INPUT_SAMPLE1"},
        {IndexSample::kEntree(2), "INPUT_SAMPLE2"},
        {IndexSample::kEntreeFm(2), "INPUT_FM_SAMPLE2"},
        {IndexSample::kEntreeTrigg(1), "INPUT_TRIGG_SAMPLE1"},
        {IndexSample::kEntreeTrigg(2), "INPUT_TRIGG_SAMPLE2"},
        {IndexRingMod::kEntree, "INPUT_AUDIO_RINGMOD"},
        {IndexRingMod::kEntreeMult, "INPUT_MULT_RINGMOD"},
        {IndexRingMod::kEntreeFm, "INPUT_FM_RINGMOD"},
        {IndexRingMod::kEntreeProfondeur, "INPUT_DEPTH_RINGMOD"},
        {IndexFormant::kEntree, "INPUT_AUDIO_FORMANT"},
        {IndexFormant::kEntreeFm(0), "INPUT_FMOD1_FORMANT"},
        {IndexFormant::kEntreeFm(3), "INPUT_FMOD4_FORMANT"},
        {IndexFormant::kEntreeGain(0), "INPUT_GMOD1_FORMANT"},
        {IndexFormant::kEntreeGain(3), "INPUT_GMOD4_FORMANT"},
        {IndexFormant::kEntreeResonance(0), "INPUT_RMOD1_FORMANT"},
        {IndexFormant::kEntreeResonance(3), "INPUT_RMOD4_FORMANT"},
        {IndexFormant::kEntreeVoyelle, "INPUT_VM_FORMANT"},
        {IndexBodshift::kEntree, "INPUT_BOD_SHIFT"},
        {IndexBodshift::kEntreeFm(1), "INPUT_FM1_BOD_SHIFT"},
        {IndexBodshift::kEntreeFm(3), "INPUT_FM3_BOD_SHIFT"},
        {IndexTranche::kTranche2U(1), "TRANCHE2U_1"},
        {IndexTranche::kTranche2U(IndexTranche::kNbrTranches2U), "TRANCHE2U_4"},
        {IndexTranche::kTranche1U(1), "TRANCHE1U_1"},
        {IndexTranche::kTranche1U(IndexTranche::kNbrTranches1U), "TRANCHE1U_8"},
    };
    // Some rows pin irregular layouts. IndexJoystick::kAxe runs from 1 to 4 across two pads, X
    // before Y, so kAxe(4) is PAD2_Y. Band quality has fixed constants for bands 1 and 14 and a
    // 0-based helper for the inner bands only, so kQualiteBandeInterieure(1) is BANDE2. The slice
    // helpers are checked at their count constants: kNbrTranches2U gives TRANCHE2U_4 and
    // kNbrTranches1U gives TRANCHE1U_8. std::begin and std::end bound the array, so rows can be
    // added without keeping a count.
    VerifieTable(std::begin(kCas), std::end(kCas), Cle);
}

// Indices without a file key: the wheels and the reference tone are named
// for the editor; the selectors are known to the file reader by their keys.
TEST(IndexParametres, KeylessIndicesCarryTheirEditorNameOrSelectorKey)
{
    // The expected names are the editor's readable strings, spaces and capitals included, not
    // key-style identifiers. The comparison is exact.
    static const IndexNomme kCas[] = {
        {IndexJeu::kBend,    "Pitch Bend Wheel"},
        {IndexJeu::kMolette, "Modulation Wheel"},
        {IndexJeu::kLa440,   "A440"},
    };
    // Uses the same loop as the key table, with NomLongParametre in place of Cle; both fit the
    // const char* (*)(int) parameter.
    VerifieTable(std::begin(kCas), std::end(kCas), NomLongParametre);
    // Checked from key to index rather than from index to key. IndexDeCleConnue must resolve each
    // selector's key constant to the matching IndexSelecteur value.
    EXPECT_EQ(VocabulaireFichier::IndexDeCleConnue(kCleSelecteurFichier), IndexSelecteur::kFichier);
    // Both sides are named constants, so changing either the key constant or the selector index
    // without the other fails here.
    EXPECT_EQ(VocabulaireFichier::IndexDeCleConnue(kCleSelecteurBanque), IndexSelecteur::kBanque);
    EXPECT_EQ(VocabulaireFichier::IndexDeCleConnue(kCleSelecteurInstrument), IndexSelecteur::kInstrument);
}

// The editor's own indices stay out of presets and out of the host's list.
TEST(IndexParametres, EditorIndicesHaveNoKeyAndNoHostName)
{
    // Only these six editor indices are covered. A new editor index is checked only once it is
    // added to this list.
    for (int index : {IndexEditeur::kInterBanc, IndexEditeur::kInterDelai, IndexEditeur::kInterEffet,
                      IndexEditeur::kApprentissageMin, IndexEditeur::kApprentissageMax, IndexEditeur::kTensionCables})
    {
        // Genre classifies the file key an index has. GenreCle::Aucune is the class expected for
        // an index that has none.
        EXPECT_EQ(VocabulaireFichier::Genre(index), GenreCle::Aucune) << "index " << index;
        // Compared with nullptr as a pointer, not as a string. The expected result is no short
        // name at all, which an empty string would not satisfy.
        EXPECT_EQ(NomCourt(index), nullptr) << "index " << index;
    }
}

// Every index the cable runs name holds a cable, and so does each step's
// set-step trigger input.
TEST(IndexParametres, CableRunsHoldOnlyCables)
{
    // Each Plage is inclusive at both ends, since the loop runs to p.dernier with <=, so a run's
    // first and last indices are both checked; a run with premier above dernier checks nothing.
    // The bounds come from IndexCable::kPlages itself, so this checks what the runs contain, not
    // where they lie.
    for (const IndexCable::Plage& p : IndexCable::kPlages)
        for (int index = p.premier; index <= p.dernier; ++index)
            EXPECT_EQ(VocabulaireFichier::Genre(index), GenreCle::Cable) << "index " << index;
    // The eight set-step inputs are checked on their own, by 0-based step number 0 to 7.
    // kEntreePas(7) is the key INPUT_TRIG_SET8_SEQUENCEUR in the first test.
    for (int pas = 0; pas < 8; ++pas)
        EXPECT_EQ(VocabulaireFichier::Genre(IndexSequenceur::kEntreePas(pas)), GenreCle::Cable);
}

// Each driver row sets the same knob of every oscillator.
TEST(IndexParametres, DriverRowsNameOneKnobOfEachOscillator)
{
    // Holds one key prefix per driver row, in the row order kMembrePilote uses, without the
    // oscillator number that the loop appends. Because the array is sized by kNbrPilotes, more
    // initialisers than rows would not compile.
    static const char* const kCles[IndexSelecteur::kNbrPilotes] = {
        "CHOIX_KEYB_OSC", "CHOIX_SEQ_OSC", "FREQ_OSC",       "RANGE_ACCORD_OSC", "WIDTH_OSC",
        "IN_PWM1_OSC",    "IN_PWM2_OSC",   "IN_FM1_OSC",     "IN_FM2_OSC",       "IN_FM3_OSC",
        "AMOUNT_FM1_OSC", "AMOUNT_FM2_OSC", "AMOUNT_FM3_OSC", "AMOUNT_PWM1_OSC", "AMOUNT_PWM2_OSC"};
    // Walks every row across all nine oscillators; the 0-based osc gives the key suffix osc + 1.
    // For example, rangee 2 and osc 4 expect FREQ_OSC5, the key the first test gives
    // IndexOscillateur::kTransposition(4). The failure message names the row, and the oscillator
    // shows in the expected key.
    for (int rangee = 0; rangee < IndexSelecteur::kNbrPilotes; ++rangee)
        for (int osc = 0; osc < 9; ++osc)
            EXPECT_EQ(std::string(VocabulaireFichier::Cle(IndexSelecteur::kMembrePilote(rangee, osc))),
                      kCles[rangee] + std::to_string(osc + 1))
                << "row " << rangee;
}
