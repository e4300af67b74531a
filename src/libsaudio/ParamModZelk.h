#pragma once
#include <cstdint>

#include "LignesEffets.h"
#include "Voie.h"

// The engine's command record. A caller writes the fields a command needs and
// passes a command code to CModZelk::Parametrage; fields that a command does
// not read keep whatever the caller wrote last. Several fields serve several
// commands (the code numbers in each comment say which).
struct ParamModZelk
{
    float freqEch = 44100.0f;        // sample rate, Hz (26)
    long nbrSorties = 2;             // output channels; read by Init only
    long voiesEngagees = kNbrVoiesMax;        // voice slots whose memory Init commits (at least 3); read by Init only
    unsigned lignesEngagees = lignes_effets::kToutes;  // bus effects whose lines Init commits (lignes_effets::Bit); read by Init only
    long limiteRelease = 0;          // releasing voices allowed before a fresh voice is taken (39)
    long nbrVoies = 0;               // polyphony (101)
    long valeur = 0;                 // general integer: note kind 3 = on (1); infinite release (2, 3); invert (21);
                                     // gate (103, 104); reference tone (105); sustain (112); follower mode
                                     // (114..117); ring-mod oversampling (120); chorus 1 / phaser 0 (133); formant word (137)
    long note = 0;                   // MIDI key 0..127 (1); aftertouch key, negative = every voice (41)
    long velocite = 0;               // MIDI velocity (1)
    float tempsAttaque = 0.0f;       // envelope attack, ms (2..9); follower time, ms (114..117)
    float tempsSlop = 0.0f;          // envelope slope time, ms (2..9)
    float tempsDecay = 0.0f;         // envelope decay, ms (2..9)
    float tempsRelease = 0.0f;       // envelope release, ms (2..9)
    float seuil = 0.0f;              // first spare float of envelopes 3..8 (4..9); follower threshold, dB (114..117)
    float reserveAdsr = 0.0f;        // second spare float of envelopes 3..8 (4..9)
    float niveauSlop = 0.0f;         // envelope slope level 0..1 (2..9)
    float niveauSustain = 0.0f;      // envelope sustain level 0..1 (2..9)
    uint32_t motAdsr = 0;            // copied into an envelope word nothing reads (4..9)
    float volumeVca = 0.0f;          // amplifier volume, dB (66, 67)
    long constanteAdsr = 0;          // spare word of the envelope record (2..9)
    long bouclage = 0;               // envelope loop option (2..9)
    long retrigg = 0;                // envelope retrigger option (2..9)
    long index = 0;                  // oscillator 0..8 (16, 46, 47, 100); filter-bank band 0..13 (64, 65)
    long gamme = 0;                  // oscillator range 0..5 (16); shifter modulation range (130)
    long zoneClavier = 0;            // keyboard source: 0 none, 1..4 key-follow zone (16..20)
    long rangeeAccord = 0;           // sequencer chord row: 0 none, 1..4 (96..100)
    long suiviClavier = 0;           // 1: the keyboard plays the oscillator; 0: it runs free (16)
    float largeur = 0.0f;            // pulse width 0..0.5; command 16 writes the clamped value back (16)
    float accordage = 0.0f;          // fine-tune ratio (16); spread or drift (121, 128); master tune ratio (136)
    long echelleQuartes = 0;         // nonzero: transposition steps from the octave-and-fourth table (16)
    float transposition = 0.0f;      // transposition knob 0..1, 25 steps (16)
    float accordOsc = 0.0f;          // semitone knob 0..1, 25 steps from -12 to +12 (16)
    long libre = 0;                 // written by the parameter model, read by no command
    long modeSynchro = 0;            // oscillator sync mode, 1 on, 2 off (16)
    long modeJeu = 0;                // play mode: 0 mono, 1 unison, 2 poly (24)
    long glissandoToujours = 0;      // nonzero: every mono note glides (31)
    long sansRetrigg = 0;            // nonzero: a legato mono note does not strike the key triggers (31)
    long typeFiltre = 0;             // filter type code (17..20)
    float resonance = 0.0f;          // filter resonance 0..20 (17..20); formant band resonance (129); phaser (131, 132)
    float frequenceHz = 0.0f;        // filter cutoff, Hz (17..20); formant band frequency, Hz (129)
    float valeurNormee = 0.0f;       // knob 0..1: filter resonance knob (17..20); formant vowel (137)
    float gainDb = 0.0f;             // filter gain, dB (17..20); formant band gain, dB (129)
    long seuilZone = 0;              // key-follow zone lower key limit (27..30)
    long pivotZone = 0;              // key-follow zone pivot key (27..30)
    float penteZone = 0.0f;          // key-follow zone slope, semitones per key (27..30)
    long triggBasZone = 0;           // key-follow zone trigger range, low key (27..30)
    long triggHautZone = 0;          // key-follow zone trigger range, high key (27..30)
    long portamentoZone = 0;         // zone portamento: 0 off, 1 glide, 2 semitone steps (27..30)
    long bendZone = 0;               // zone bend: 0 off, 1 normal, 2 inverted (27..30)
    float plageBendOsc = 0.0f;       // oscillator bend-range knob 0..1 (34)
    float baseBendFiltre = 0.0f;     // filter bend base factor (34)
    float bend = 0.0f;               // pitch-bend position -1..+1 (36)
    float molette = 0.0f;            // modulation wheel 0..1 (37)
    float pression = 0.0f;           // aftertouch 0..1 (41)
    float tempsGlissando = 0.0f;     // glide time, ms (31); sample-and-hold glide (118, 119)
    float gainBande = 0.0f;          // filter-bank band gain, dB (64, 65)
    float qualiteBande = 0.0f;       // filter-bank band quality knob 0..1 (64, 65)
    long actif = 0;                  // on/off: glide (31); filter bank (64, 65); delay (73, 80); chorus/phaser (134, 135)
    long canal = 0;                  // mixer channel 0..15 (21..23); second row of 89; formant band 0..3 (129)
    float niveau = 0.0f;             // mixer level dB or depth (21, 22); ring-mod depth (120); shifter mix (130);
                                     // master volume, dB (136)
    long option = 0;                 // mixer clip (21) or link (23); amplifier clip (66, 67); S&H option (118, 119)
    float panBus1 = 0.0f;            // pan gain of output bus 1 (60, 61)
    float panBus2 = 0.0f;            // pan gain of output bus 2 (60, 61)
    float valeur1 = 0.0f;            // general floats: modulation amounts and pad positions
    float valeur2 = 0.0f;            //   (38, 42..49, 83, 84, 86, 118..120, 129, 130, 137)
    float valeur3 = 0.0f;
    float valeur4 = 0.0f;
    float valeur5 = 0.0f;
    float delaiTrigg1 = 0.0f;        // trigger delay 1, ms (68)
    float delaiTrigg2 = 0.0f;        // trigger delay 2, ms (68)
    long modeDelaiTrigg = 0;         // trigger-delay mode (68)
    float coupurePasseBas = 0.0f;    // noise low-pass cutoff, Hz (70)
    float coupurePasseHaut = 0.0f;   // noise high-pass cutoff, Hz (70)
    float tempsGauche = 0.0f;        // delay time left, ms (73, 80)
    float tempsDroit = 0.0f;         // delay time right, ms (73, 80)
    float reinjectionGauche = 0.0f;  // delay feedback left, dB (73, 80)
    float reinjectionDroite = 0.0f;  // delay feedback right, dB (73, 80)
    float croiseeGauche = 0.0f;      // delay cross-feedback left, dB (73, 80)
    float croiseeDroite = 0.0f;      // delay cross-feedback right, dB (73, 80)
    long synchroTempo = 0;           // tempo sync on (73, 80, 83, 84, 86)
    float tempo = 0.0f;            // tempo, BPM (73, 80, 83, 84, 86)
    long diviseurGauche = 0;         // tempo-sync step, left or only (73, 80, 83, 84, 86)
    long diviseurDroit = 0;          // tempo-sync step, right (73, 80)
    float niveauEffet = 0.0f;        // wet level, dB (73, 80, 81, 82, 131, 132)
    float niveauDirect = 0.0f;       // dry level, dB (73, 80, 81, 82, 131, 132)
    long typeEffet = 0;              // chorus type or phaser stages (81, 82, 131, 132)
    float effet1 = 0.0f;             // chorus and phaser settings (81, 82, 131, 132)
    float effet2 = 0.0f;
    float effet3 = 0.0f;
    float effet4 = 0.0f;
    float effet5 = 0.0f;
    float vitesse = 0.0f;            // rate or frequency: LFO (83, 84), sequencer (86), S&H (118, 119),
                                     // ring modulator (120), shifter (130)
    float largeurLfo = 0.0f;         // LFO width (83, 84)
    float retardLfo = 0.0f;          // LFO delay, ms (83, 84)
    float fonduLfo = 0.0f;           // LFO fade-in, ms (83, 84)
    long pas = 0;                    // sequencer step or row (85, 89, 90)
    float valeurPas1 = 0.0f;         // step values of the three rows (85)
    float valeurPas2 = 0.0f;
    float valeurPas3 = 0.0f;
    long optionPas1 = 0;             // step options (85)
    long optionPas2 = 0;
    long optionPas3 = 0;
    long optionPas4 = 0;
    long optionSequence = 0;         // sequencer option (86)
    float glisse1 = 0.0f;            // sequencer slews (86)
    float glisse2 = 0.0f;
    float glisse3 = 0.0f;
    float glisse4 = 0.0f;
    float tenue = 0.0f;              // sequencer sustain time (86)
    long choixSequence = 0;          // sequencer choice 0..11 (86)
    long valeurOscillateurs = 0;     // value for oscillator command 10 (102)
};
