#pragma once
// Every parameter index the code names, once, grouped by the module it drives.
// An index is a stored preset's address of a knob: these numbers never move.
// Arguments: `n` counts instances from 1 (envelope 1..6, filter 1..3, LFO
// 1..2, follower 1..4, sample-and-hold 1..2, amplifier and bus 1..2); `i`
// counts from 0 (oscillator 0..8, sequencer step 0..7, keyboard zone 0..3,
// mixer channel 0..15, formant band 0..3, filter-bank band 0..13); `j`
// counts a module's own inputs or amounts from 1.

// How far the index of instance `premier + 1` stands from that of
// `premier`: the stride of a family of controls laid out in a row.
constexpr int PasIndex(int (*index)(int), int premier)
{
    return index(premier + 1) - index(premier);
}

// The two amplifiers and their envelopes.
namespace IndexVca
{
constexpr int kAttaque(int n) { return 8 * (n - 1); }
constexpr int kTempsSlop(int n) { return kAttaque(n) + 1; }
constexpr int kDecay(int n) { return kAttaque(n) + 2; }
constexpr int kRelease(int n) { return kAttaque(n) + 3; }
constexpr int kNiveauSlop(int n) { return kAttaque(n) + 4; }
constexpr int kSustain(int n) { return kAttaque(n) + 5; }
constexpr int kNiveau(int n) { return kAttaque(n) + 6; }
constexpr int kModulation(int n) { return kAttaque(n) + 7; }
constexpr int kClip(int n) { return 353 + n; }
constexpr int kBoucle(int n) { return 425 + 2 * (n - 1); }
constexpr int kRetrigg(int n) { return kBoucle(n) + 1; }
constexpr int kEntree(int n) { return 659 + n; }
constexpr int kEntreeAm(int n) { return 661 + n; }
constexpr int kEntreeTrigg(int n) { return 698 + n; }
} // namespace IndexVca

// The six free envelopes.
namespace IndexEnveloppe
{
constexpr int kAttaque(int n) { return 16 + 4 * (n - 1); }
constexpr int kDecay(int n) { return kAttaque(n) + 1; }
constexpr int kRelease(int n) { return kAttaque(n) + 2; }
constexpr int kSustain(int n) { return kAttaque(n) + 3; }
constexpr int kTempsSlop(int n) { return 429 + 4 * (n - 1); }
constexpr int kNiveauSlop(int n) { return kTempsSlop(n) + 1; }
constexpr int kBoucle(int n) { return kTempsSlop(n) + 2; }
constexpr int kRetrigg(int n) { return kTempsSlop(n) + 3; }
constexpr int kEntreeTrigg(int n) { return 700 + n; }
} // namespace IndexEnveloppe

// Filters 1 to 3.
namespace IndexFiltre
{
constexpr int kCoupure(int n) { return 40 + 7 * (n - 1); }
constexpr int kResonance(int n) { return kCoupure(n) + 1; }
constexpr int kGain(int n) { return kCoupure(n) + 2; }
constexpr int kFm(int n, int j) { return kCoupure(n) + 2 + j; } // j = 1..3
constexpr int kRm(int n) { return kCoupure(n) + 6; }
constexpr int kType(int n) { return 408 + n; }
constexpr int kSelecteur(int n) { return 453 + 4 * (n - 1); }
constexpr int kSuiviClavier(int n) { return kSelecteur(n) + 1; }
constexpr int kRangee(int n) { return kSelecteur(n) + 2; }
constexpr int kQuatriemeModulation(int n) { return kSelecteur(n) + 3; }
constexpr int kChoix(int n) { return 464 + n; } // kept for the editor, sent nowhere
constexpr int kEntreeRm(int n) { return 573 + 5 * (n - 1); }
constexpr int kEntreeFm(int n, int j) { return kEntreeRm(n) + j; } // j = 1..3
constexpr int kEntreeAudio(int n) { return kEntreeRm(n) + 4; }
} // namespace IndexFiltre

// Oscillators 0 to 8.
namespace IndexOscillateur
{
constexpr int kLargeur(int i) { return 61 + 11 * i; }
constexpr int kAccordFin(int i) { return kLargeur(i) + 1; }
constexpr int kTransposition(int i) { return kLargeur(i) + 2; }
constexpr int kAccord(int i) { return kLargeur(i) + 3; }
constexpr int kFm(int i, int j) { return kLargeur(i) + 3 + j; }  // j = 1..5
constexpr int kPwm(int i, int j) { return kLargeur(i) + 8 + j; } // j = 1..2
constexpr int kGamme(int i) { return 391 + i; }
constexpr int kSynchro(int i) { return 400 + i; }
constexpr int kSuiviClavier(int i) { return 496 + 3 * i; }
constexpr int kRangee(int i) { return kSuiviClavier(i) + 1; }
constexpr int kQuartes(int i) { return kSuiviClavier(i) + 2; }
constexpr int kEntreeFm(int i, int j) { return 587 + 8 * i + j; }  // j = 1..5
constexpr int kEntreePwm(int i, int j) { return 592 + 8 * i + j; } // j = 1..2
constexpr int kEntreeSynchro(int i) { return 595 + 8 * i; }
} // namespace IndexOscillateur

// LFO 1 and 2.
namespace IndexLfo
{
constexpr int kVitesse(int n) { return 224 + 6 * (n - 1); }
constexpr int kLargeur(int n) { return kVitesse(n) + 1; }
constexpr int kRetard(int n) { return kVitesse(n) + 2; }
constexpr int kFondu(int n) { return kVitesse(n) + 3; }
constexpr int kFm(int n) { return kVitesse(n) + 4; }
constexpr int kPwm(int n) { return kVitesse(n) + 5; }
constexpr int kSynchroTempo(int n) { return 384 + n; }
constexpr int kEntreeFm(int n) { return 714 + 2 * (n - 1); }
constexpr int kEntreePwm(int n) { return kEntreeFm(n) + 1; }
} // namespace IndexLfo

// The step sequencer: its settings, its eight steps and its buttons.
namespace IndexSequenceur
{
constexpr int kVitesse = 236;
constexpr int kGlisse(int j) { return kVitesse + j; } // j = 1..4
constexpr int kTenue = 241;
constexpr int kFm = 242;
constexpr int kDirection = 387;
constexpr int kSynchroTempo = 388;
constexpr int kTypeSortie4 = 718;
constexpr int kValeurPas(int i, int rangee) { return 249 + 3 * i + (rangee - 1); } // rangee = 1..3
constexpr int kPasSuivant(int i) { return 360 + i; }
constexpr int kAttente(int i) { return 722 + 4 * i; }
constexpr int kLiaison(int i) { return kAttente(i) + 1; }
constexpr int kRepetition(int i) { return kAttente(i) + 2; }
constexpr int kEntreePas(int i) { return kAttente(i) + 3; }
constexpr int kBoutonMarche = 358;
constexpr int kBoutonArret = 359;
constexpr int kBoutonRangee(int rangee) { return 367 + rangee; } // rangee = 1..3
constexpr int kBoutonPas(int i) { return 371 + i; }
constexpr int kEntreeFm = 754;
constexpr int kEntreeMarche = 755;
constexpr int kEntreeArret = 756;
constexpr int kEntreeSuivant = 757;
constexpr int kEntreeRangee(int rangee) { return 718 + rangee; } // rangee = 1..3
} // namespace IndexSequenceur

namespace IndexJoystick
{
constexpr int kAxe(int j) { return 244 + j; } // 1, 2: joystick 1 X, Y; 3, 4: joystick 2
} // namespace IndexJoystick

// Envelope followers 1 to 4.
namespace IndexSuiveur
{
constexpr int kTemps(int n) { return 294 + 2 * (n - 1); }
constexpr int kSeuil(int n) { return kTemps(n) + 1; }
constexpr int kPlage(int n) { return 757 + n; }
constexpr int kEntree(int n) { return 762 + 2 * (n - 1); }
constexpr int kEntreeControle(int n) { return kEntree(n) + 1; }
} // namespace IndexSuiveur

// Sample-and-hold 1 and 2.
namespace IndexSample
{
constexpr int kVitesse(int n) { return 302 + 2 * (n - 1); }
constexpr int kGlisse(int n) { return kVitesse(n) + 1; }
constexpr int kSortieTrigg(int n) { return 378 + n; }
constexpr int kEntree(int n) { return 770 + 3 * (n - 1); }
constexpr int kEntreeFm(int n) { return kEntree(n) + 1; }
constexpr int kEntreeTrigg(int n) { return kEntree(n) + 2; }
} // namespace IndexSample

namespace IndexDelaiTrigg
{
constexpr int kTemps(int j) { return 706 + j; } // j = 1..2
constexpr int kMode = 709;
constexpr int kEntree(int j) { return kMode + j; } // j = 1..2
} // namespace IndexDelaiTrigg

// Voices, keyboard and performance.
namespace IndexJeu
{
constexpr int kTempsPortamento = 160;
constexpr int kBend = 243;
constexpr int kMolette = 244;
constexpr int kDesaccord = 315;
constexpr int kVolumeGeneral = 342;
constexpr int kAccordGeneral = 343;
constexpr int kPlageBendOsc = 344;
constexpr int kPlageBendFiltre = 345;
constexpr int kLa440 = 356;
constexpr int kPortamento = 357;
constexpr int kModeJeu = 381;
constexpr int kLegato = 382;
constexpr int kRetrigg = 383;
constexpr int kNotesRelease = 523;
constexpr int kNbrVoies = 798;
} // namespace IndexJeu

// Keyboard-follow zones 0 to 3: threshold, slope, pivot, trigger low and
// high, portamento choice, bend choice.
namespace IndexZone
{
constexpr int kSeuil(int i) { return 468 + 7 * i; }
constexpr int kPente(int i) { return kSeuil(i) + 1; }
constexpr int kPivot(int i) { return kSeuil(i) + 2; }
constexpr int kTriggBas(int i) { return kSeuil(i) + 3; }
constexpr int kTriggHaut(int i) { return kSeuil(i) + 4; }
constexpr int kPortamento(int i) { return kSeuil(i) + 5; }
constexpr int kBend(int i) { return kSeuil(i) + 6; }
} // namespace IndexZone

// Mixer channels 0 to 15; channel 0 has no link.
namespace IndexMixe
{
constexpr int kNiveau(int i) { return 190 + i; }
constexpr int kModulation(int i) { return 206 + i; }
constexpr int kLien(int i) { return 525 + i; }
constexpr int kClip(int i) { return 541 + i; }
constexpr int kInverse(int i) { return 557 + i; }
constexpr int kEntree(int i) { return 664 + i; }
constexpr int kEntreeAm(int i) { return 680 + i; }
} // namespace IndexMixe

namespace IndexNoise
{
constexpr int kPasseHaut = 222;
constexpr int kPasseBas = 223;
constexpr int kEntreePasseHaut = 712;
constexpr int kEntreePasseBas = 713;
} // namespace IndexNoise

namespace IndexRingMod
{
constexpr int kVitesse = 306;
constexpr int kProfondeur = 307;
constexpr int kFm = 308;
constexpr int kModulationProfondeur = 309;
constexpr int kHauteQualite = 390;
constexpr int kEntree = 776;
constexpr int kEntreeMult = 777;
constexpr int kEntreeFm = 778;
constexpr int kEntreeProfondeur = 779;
} // namespace IndexRingMod

// The frequency shifter.
namespace IndexBodshift
{
constexpr int kFrequence = 310;
constexpr int kMelange = 311;
constexpr int kFm(int j) { return kMelange + j; } // j = 1..3
constexpr int kGamme = 389;
constexpr int kEntree = 794;
constexpr int kEntreeFm(int j) { return kEntree + j; } // j = 1..3
} // namespace IndexBodshift

// The formant filter: its vowel and four bands.
namespace IndexFormant
{
constexpr int kVoyelle = 316;
constexpr int kModulationVoyelle = 317;
constexpr int kNbrReglagesBande = 3; // frequency, gain, resonance
constexpr int kFrequence(int i) { return 318 + kNbrReglagesBande * i; }
constexpr int kGain(int i) { return kFrequence(i) + 1; }
constexpr int kResonance(int i) { return kFrequence(i) + 2; }
constexpr int kFm(int i) { return 330 + kNbrReglagesBande * i; }
constexpr int kModulationGain(int i) { return kFm(i) + 1; }
constexpr int kModulationResonance(int i) { return kFm(i) + 2; }
constexpr int kEntree = 780;
constexpr int kNbrBandes = 4;
constexpr int kEntreeFm(int i) { return kEntree + 1 + i; }
constexpr int kEntreeGain(int i) { return kEntreeFm(i) + kNbrBandes; }
constexpr int kEntreeResonance(int i) { return kEntreeGain(i) + kNbrBandes; }
constexpr int kEntreeVoyelle = kEntreeResonance(kNbrBandes);
} // namespace IndexFormant

// The two output buses: pans, filter banks, chorus or phaser, delay.
namespace IndexBus
{
constexpr int kPan(int n) { return 160 + n; }
constexpr int kNiveauBande(int i) { return 163 + i; }
constexpr int kQualiteBande1 = 524;
constexpr int kQualiteBandeInterieure(int i) { return 176 + i; } // i = 1..12
constexpr int kQualiteBande14 = 525;
constexpr int kVolumeBanc = 189;
constexpr int kResetBanc = 814;
constexpr int kBancSurBus(int n) { return 351 + n; }
constexpr int kEffetSurBus(int n) { return 345 + n; }
constexpr int kDelaiSurBus(int n) { return 349 + n; }
constexpr int kSelecteurEffet = 424;
constexpr int kDirect = 286;
} // namespace IndexBus

namespace IndexChorus
{
constexpr int kProfondeur = 281;
constexpr int kRetard = 282;
constexpr int kVitesse = 283;
constexpr int kVitesseStereo = 284;
constexpr int kLargeurStereo = 285;
constexpr int kNiveauEffet = 287;
constexpr int kType = 348;
} // namespace IndexChorus

namespace IndexPhaser
{
constexpr int kBalayage = 288;
constexpr int kResonance = 289;
constexpr int kVitesse = 290;
constexpr int kNiveauEffet = 291;
constexpr int kProfondeur = 292;
constexpr int kLargeurStereo = 293;
constexpr int kType = 349;
} // namespace IndexPhaser

// The stereo delay; j = 1 is the left side, 2 the right.
namespace IndexDelai
{
constexpr int kTemps(int j) { return 272 + j; }
constexpr int kReinjection(int j) { return 274 + j; }
constexpr int kCroisee(int j) { return 276 + j; }
constexpr int kNiveauDirect = 279;
constexpr int kNiveauEffet = 280;
constexpr int kSynchroTempo = 384;
} // namespace IndexDelai

// The racks' slots: which module stands in each, 2U slots 1..4, 1U slots 1..8.
namespace IndexTranche
{
constexpr int kNbrTranches2U = 4;
constexpr int kNbrTranches1U = 8;
constexpr int kTranche2U(int n) { return 411 + n; }
constexpr int kTranche1U(int n) { return kTranche2U(kNbrTranches2U) + n; }
} // namespace IndexTranche

// Runs of indices that each hold a cable: the output jack plugged into an
// input. The sequencer's set-step trigger inputs sit apart, among its steps
// (IndexSequenceur::kEntreePas).
namespace IndexCable
{
struct Plage
{
    int premier;
    int dernier;
};
constexpr Plage kPlages[] = {
    {573, 695}, // filter, oscillator, amplifier and mixer inputs
    {699, 706}, // envelope triggers
    {710, 717}, // trigger delay, noise filter and LFO inputs
    {719, 721}, // sequencer row triggers
    {754, 757}, // sequencer FM, on, off and next-step inputs
    {762, 797}, // follower, sample-and-hold, ring modulator, formant and shifter inputs
};
} // namespace IndexCable

// The preset selectors and the editor's three-oscillator drivers: 15
// drivers for each block of oscillators 1..3, 4..6, 7..9.
namespace IndexSelecteur
{
constexpr int kFichier = 696;
constexpr int kBanque = 697;
constexpr int kInstrument = 698;
constexpr int kPremierPilote(int bloc) { return 930 + 42 * bloc; } // bloc = 0..2
constexpr int kNbrPilotes = 15;

// The parameter of oscillator i that the driver of row `rangee` (0..14) sets.
constexpr int kMembrePilote(int rangee, int i)
{
    using namespace IndexOscillateur;
    switch (rangee)
    {
    case 0: return kSuiviClavier(i);
    case 1: return kRangee(i);
    case 2: return kTransposition(i);
    case 3: return kQuartes(i);
    case 4: return kLargeur(i);
    case 5: return kEntreePwm(i, 1);
    case 6: return kEntreePwm(i, 2);
    case 7: return kEntreeFm(i, 1);
    case 8: return kEntreeFm(i, 2);
    case 9: return kEntreeFm(i, 3);
    case 10: return kFm(i, 1);
    case 11: return kFm(i, 2);
    case 12: return kFm(i, 3);
    case 13: return kPwm(i, 1);
    default: return kPwm(i, 2);
    }
}
} // namespace IndexSelecteur

// Indices the editor keeps for itself: no preset stores them and the host
// never sees them.
namespace IndexEditeur
{
// The toolbar's effect switches, each standing for a pair of bus switches:
// filter bank, delay, chorus or phaser.
constexpr int kInterBanc = 990;
constexpr int kInterDelai = 991;
constexpr int kInterEffet = 992;
// The range of the assignment being learnt, edited in the learn window.
constexpr int kApprentissageMin = 1061;
constexpr int kApprentissageMax = 1062;
// The toolbar's cable tension slider.
constexpr int kTensionCables = 2000;
} // namespace IndexEditeur
