#pragma once

// The command codes of CModZelk::Parametrage, each named once: the parameter
// road, the offline driver and the dispatcher all use these names, so a grep
// for one reaches both the sender and the handler. Each comment names the
// ParamModZelk fields the command reads. Codes of one family are consecutive
// (kFiltre1 + 2 is filter 3); the gaps between families are codes that do
// nothing.
namespace CodeZelk
{
// ---- Notes and performance (the plug-in shell) ----
constexpr long kNote = 1;                // valeur (kEvenementNoteOn or off), note, velocite
constexpr long kFrequenceEch = 26;       // freqEch
constexpr long kAfterTouch = 41;         // note (negative: every voice), pression
constexpr long kTransport1 = 103;        // valeur: nonzero strikes the transport gate, 0 drops it
constexpr long kTransport2 = 104;        // valeur: the same on the second transport gate
constexpr long kLa440 = 105;             // valeur: reference tone on
constexpr long kSustain = 112;           // valeur: nonzero while the pedal is held

// ---- Envelopes: ADSR1 and ADSR2 shape the amplifiers, ADSR3..ADSR8 are free ----
// tempsAttaque, tempsSlop, tempsDecay, tempsRelease, niveauSlop,
// niveauSustain, bouclage, retrigg, constanteAdsr; ADSR1 and ADSR2 also read
// valeur (infinite release of all eight); ADSR3..ADSR8 also read seuil,
// reserveAdsr and motAdsr.
constexpr long kAdsr1 = 2;
constexpr long kAdsr2 = 3;
constexpr long kAdsr3 = 4;
constexpr long kAdsr4 = 5;
constexpr long kAdsr5 = 6;
constexpr long kAdsr6 = 7;
constexpr long kAdsr7 = 8;
constexpr long kAdsr8 = 9;

// ---- Oscillators (index picks the oscillator, clamped into 0..8) ----
// index, zoneClavier, largeur (written back clamped), echelleQuartes,
// transposition, gamme, accordOsc, accordage, modeSynchro, suiviClavier
constexpr long kOscillateur = 16;
constexpr long kProfondeursFmOsc = 46;   // index, valeur1..valeur5
constexpr long kProfondeursPwmOsc = 47;  // index, valeur1, valeur2
constexpr long kRangeeOscillateur = 100; // index, rangeeAccord
constexpr long kValeurOscillateurs = 102;  // valeurOscillateurs (every oscillator)

// ---- Filters: stored, then handed to the filter by each block's voice pass ----
// typeFiltre, resonance, frequenceHz, valeurNormee, gainDb, zoneClavier
constexpr long kFiltre1 = 17;
constexpr long kFiltre2 = 18;
constexpr long kFiltre3 = 19;
constexpr long kFiltre4 = 20;
// valeur1, valeur2, valeur3, valeur5, valeur4 into the five depths, in that order
constexpr long kProfondeursFiltre1 = 42;
constexpr long kProfondeursFiltre2 = 43;
constexpr long kProfondeursFiltre3 = 44;
constexpr long kProfondeursFiltre4 = 45;
// rangeeAccord: sequencer chord row, 0 none
constexpr long kRangeeFiltre1 = 96;
constexpr long kRangeeFiltre2 = 97;
constexpr long kRangeeFiltre3 = 98;
constexpr long kRangeeFiltre4 = 99;

// ---- Mixer bank ----
constexpr long kNiveauMixe = 21;         // canal, niveau, valeur (invert), option (clip)
constexpr long kModulationMixe = 22;     // canal, niveau
constexpr long kLienMixe = 23;           // canal, option (link)

// ---- Voices, play mode, glide and pitch ----
constexpr long kModeJeu = 24;            // modeJeu (kModeMono, kModeUnisson, kModePoly)
constexpr long kGlissando = 31;          // glissandoToujours, sansRetrigg, actif, tempsGlissando
constexpr long kPlagesBend = 34;         // plageBendOsc, baseBendFiltre
constexpr long kBend = 36;               // bend
constexpr long kMolette = 37;            // molette
constexpr long kPads = 38;               // valeur1..valeur4
constexpr long kLimiteRelease = 39;      // limiteRelease
constexpr long kNbrVoies = 101;          // nbrVoies
constexpr long kEtalementVoies = 121;    // accordage: per-voice detune and stereo spread
constexpr long kDerive = 128;            // accordage: drift of every oscillator and filters 1..3
constexpr long kVolumeGeneral = 136;     // accordage (master tune), niveau (master volume, dB)

// ---- Keyboard-follow zones ----
// seuilZone, pivotZone, penteZone, triggBasZone, triggHautZone,
// portamentoZone, bendZone
constexpr long kZone1 = 27;
constexpr long kZone2 = 28;
constexpr long kZone3 = 29;
constexpr long kZone4 = 30;

// ---- Amplifiers ----
constexpr long kAmVca1 = 48;             // valeur1
constexpr long kAmVca2 = 49;             // valeur1
constexpr long kVolumeVca1 = 66;         // volumeVca, option (clip)
constexpr long kVolumeVca2 = 67;         // volumeVca, option (clip)

// ---- Modulation sources ----
constexpr long kTriggDelai = 68;         // delaiTrigg1, delaiTrigg2, modeDelaiTrigg
// vitesse, largeurLfo, retardLfo, fonduLfo, valeur1, valeur2, synchroTempo,
// tempo, diviseurGauche
constexpr long kLfo1 = 83;
constexpr long kLfo2 = 84;
constexpr long kPasSequenceur = 85;      // pas, valeurPas1..valeurPas3, optionPas1..optionPas4
// glisse1..glisse4, vitesse, valeur1, tenue, choixSequence, synchroTempo,
// tempo, diviseurGauche, optionSequence
constexpr long kReglagesSequenceur = 86;
constexpr long kDepartSequenceur = 87;   // nothing
constexpr long kArretSequenceur = 88;    // nothing
constexpr long kPasEtLigneSequenceur = 89;  // pas (current step), canal (row)
constexpr long kLigneSequenceur = 90;    // pas (row)
// tempsAttaque (time), seuil (threshold), valeur (mode)
constexpr long kSuiveur1 = 114;
constexpr long kSuiveur2 = 115;
constexpr long kSuiveur3 = 116;
constexpr long kSuiveur4 = 117;
// vitesse, option, tempsGlissando, valeur1
constexpr long kSample1 = 118;
constexpr long kSample2 = 119;

// ---- Voice processors ----
constexpr long kNoise = 70;              // coupurePasseBas, coupurePasseHaut
constexpr long kRingMod = 120;           // vitesse, niveau, valeur, valeur1, valeur2
constexpr long kBandeFormant = 129;      // canal, frequenceHz, gainDb, resonance, valeur1..valeur3
constexpr long kBodshift = 130;          // vitesse, niveau, gamme, valeur1..valeur3
constexpr long kVoyelleFormant = 137;    // valeur4, valeur, valeurNormee

// ---- Output buses ----
constexpr long kPanGauche = 60;          // panBus1, panBus2: left gains of bus 1 and bus 2
constexpr long kPanDroit = 61;           // panBus1, panBus2: right gains of bus 1 and bus 2
constexpr long kBancFiltresBus1 = 64;    // index, gainBande, qualiteBande, actif
constexpr long kBancFiltresBus2 = 65;    // index, gainBande, qualiteBande, actif
// tempsGauche, reinjectionGauche, tempsDroit, reinjectionDroite,
// croiseeDroite, croiseeGauche, synchroTempo, tempo, diviseurGauche,
// diviseurDroit, niveauDirect (bus 2: the dry gain only), niveauEffet, actif
constexpr long kDelaiBus1 = 73;
constexpr long kDelaiBus2 = 80;
// typeEffet, effet1..effet5, niveauEffet, niveauDirect
constexpr long kChorusBus1 = 81;
constexpr long kChorusBus2 = 82;
// typeEffet, resonance, effet1..effet3, effet5, niveauEffet, niveauDirect
constexpr long kPhaserBus1 = 131;
constexpr long kPhaserBus2 = 132;
constexpr long kChoixChorus = 133;       // valeur: 1 chorus, 0 phaser
constexpr long kEffetBus1 = 134;         // actif
constexpr long kEffetBus2 = 135;         // actif

constexpr long kDernierCode = 137;       // every code above does nothing

// ---- Field values read by the commands above ----
constexpr long kEvenementNoteOn = 3;     // valeur of kNote for a note-on
constexpr long kEvenementNoteOff = 4;    // any other valeur is a note-off; the shell sends this one
constexpr long kModeMono = 0;            // modeJeu values
constexpr long kModeUnisson = 1;
constexpr long kModePoly = 2;
}  // namespace CodeZelk
