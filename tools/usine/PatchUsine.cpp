#include "PatchUsine.h"

#include "KorvanerZelk.h"
#include "ReglagesUsine.h"

namespace
{
using namespace ReglagesUsine;

// ---- Output jacks (the engine's numbering) ----
constexpr long kSortieOsc = 0;        // oscillator o (0..8) shape s: 5 o + s
constexpr long kFormeScie = 0;
constexpr long kFormeCarre = 1;
constexpr long kFormeSinus = 2;
constexpr long kFormeTriangle = 3;
constexpr long kSortieFiltre1 = 45;   // then filters 2 and 3
constexpr long kSortieEnv1 = 51;      // free envelopes 1..6
constexpr long kSortieMixe1 = 57;     // mixer outputs 1..16
constexpr long kGateClavier = 77;
constexpr long kSortieBruitBlanc = 88;
constexpr long kSortieLfo1Sinus = 94;
constexpr long kSortieSequence1 = 104; // sequencer rows 1..4
constexpr long kTriggSequence = 108;

// ---- Parameters ----
constexpr int kVca[2] = {0, 8};         // attack, slope time, decay, release, slope level, sustain, level, AM
constexpr int kEnv1 = 16;               // envelope n: 16 + 4 (n - 1): attack, decay, release, sustain
constexpr int kFiltre1 = 40;            // filter f: 40 + 7 (f - 1): cutoff, resonance, gain, amounts 1..3, ring
constexpr int kSelecteurFiltre1 = 453;  // filter f: 453 + 4 (f - 1), then its keyboard-follow choice
constexpr int kTypeFiltre1 = 409;
constexpr int kOsc1 = 61;               // oscillator k: 61 + 11 k: width, tune, transpose, chord, FM 1..5, PWM 1..2
constexpr int kGammeOsc1 = 391;
constexpr int kSynchroOsc1 = 400;
constexpr int kSuiviOsc1 = 496;         // oscillator k: 496 + 3 k
constexpr int kPortamento = 160;
constexpr int kPanVca1 = 161;
constexpr int kPanVca2 = 162;
constexpr int kGainMixe = 190;          // channel c: 190 + c
constexpr int kLfo1 = 224;              // rate, width, delay, fade, FM, PWM
constexpr int kVitesseSequenceur = 236;
constexpr int kPasSequenceur = 249;     // step p: 249 + 3 p, rows 1..3
constexpr int kDelai = 273;             // time L, R, feedback L, R, cross L, R, dry, wet
constexpr int kChorus = 281;            // depth, delay, rate, stereo rate, width, dry, wet
constexpr int kDesaccord = 315;
constexpr int kVolumeGeneral = 342;
constexpr int kChorusVca1 = 346;        // then VCA2
constexpr int kTypeChorus = 348;
constexpr int kDelaiVca1 = 350;         // then VCA2
constexpr int kMarcheSequenceur = 358;
constexpr int kPasSuivant = 360;        // step p: 360 + p
constexpr int kModeJeu = 381;
constexpr int kSynchroLfo1 = 385;
constexpr int kPortamentoActif = 357;
constexpr int kZone1 = 468;             // threshold, slope, pivot, lowest, highest trigger, portamento, bend
constexpr int kNbrVoies = 798;
// Cable parameters (input jacks).
constexpr int kEntreeFiltre1 = 577;     // filter f: 573 + 5 (f - 1): ring, cut 1..3, audio
constexpr int kCoupure1Filtre1 = 574;
constexpr int kCoupure2Filtre1 = 575;
constexpr int kEntreeVca1 = 660;        // then VCA2
constexpr int kEntreeMixe = 664;        // channel c: 664 + c
constexpr int kTriggVca1 = 699;         // then VCA2, envelopes 1..6

// ---- Positions of the selectors ----
constexpr float kPoly = 1.0f;
constexpr float kMono = 0.0f;
constexpr float kGammeNormale = 0.55f;   // as played
constexpr float kGammeOctaveBas = 0.42f;
constexpr float kSuiviZone1 = 0.4f;      // oscillators follow keyboard zone 1
constexpr float kFiltreSuiviZone1 = 0.3f;
constexpr float kFiltreBiquad = 0.0f;    // with the type knob: low-pass at 0, band-pass at 0.2
constexpr float kFiltreEchelle = 0.3f;   // the ladder low-pass
constexpr float kPasseBande = 0.2f;
constexpr float kPenteDemiTon = 0.25f;   // a semitone per key
constexpr float kLfoLibre = 0.5f;
constexpr float kMarche = 0.0f;          // switches that are on below their middle
constexpr float kChorusDeuxVoix = 0.5f;

void P(CKorvaner& k, int index, float valeur)
{
    k.setParameter(index, valeur);
}

long Osc(int o, long forme)
{
    return kSortieOsc + 5 * o + forme;
}

// Voices, play mode, and keyboard zone 1: a semitone per key around middle C,
// triggers over the whole keyboard, bend and portamento as played.
void Jeu(CKorvaner& k, float mode, int voix)
{
    P(k, kModeJeu, mode);
    P(k, kNbrVoies, static_cast<float>(voix - 1) / 13.0f);
    const float zone[7] = {0.0f, kPenteDemiTon, Note(60), 0.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 7; ++i)
        P(k, kZone1 + i, zone[i]);
}

// An oscillator following zone 1, free of hard sync.
void Oscillateur(CKorvaner& k, int o, float gamme, float accord, float largeur)
{
    P(k, kGammeOsc1 + o, gamme);
    P(k, kSynchroOsc1 + o, 0.0f);
    P(k, kSuiviOsc1 + 3 * o, kSuiviZone1);
    P(k, kOsc1 + 11 * o, largeur);
    P(k, kOsc1 + 11 * o + 1, accord);
}

void Voie(CKorvaner& k, int canal, long source, float db)
{
    P(k, kEntreeMixe + canal, static_cast<float>(source));
    P(k, kGainMixe + canal, DbVolume(db));
}

// Both amplifiers: one envelope shape, triggered by the keyboard, fed by
// `source`, spread by the pans.
void Amplis(CKorvaner& k, long source, float attaque, float decay, float sustain, float release, float db)
{
    for (int v = 0; v < 2; ++v)
    {
        const int a = kVca[v];
        P(k, a, Ms(attaque));
        P(k, a + 1, Ms(1.0f));
        P(k, a + 2, Ms(decay));
        P(k, a + 3, MsRelease(release));
        P(k, a + 4, 1.0f); // no slope segment
        P(k, a + 5, sustain);
        P(k, a + 6, DbVolume(db));
        P(k, kEntreeVca1 + v, static_cast<float>(source));
        P(k, kTriggVca1 + v, static_cast<float>(kGateClavier));
    }
    P(k, kPanVca1, 0.3f);
    P(k, kPanVca2, 0.7f);
}

void Enveloppe1(CKorvaner& k, long trigger, float attaque, float decay, float sustain, float release)
{
    P(k, kEnv1, Ms(attaque));
    P(k, kEnv1 + 1, Ms(decay));
    P(k, kEnv1 + 2, MsRelease(release));
    P(k, kEnv1 + 3, sustain);
    P(k, kTriggVca1 + 2, static_cast<float>(trigger));
}

// Filter 1 on the mixer's first output, following zone 1; its first cutoff
// input takes envelope 1 by `enveloppe`.
void Filtre1(CKorvaner& k, float selecteur, float type, float hz, float resonance, float enveloppe)
{
    P(k, kSelecteurFiltre1, selecteur);
    P(k, kSelecteurFiltre1 + 1, kFiltreSuiviZone1);
    P(k, kTypeFiltre1, type);
    P(k, kFiltre1, Hz(hz));
    P(k, kFiltre1 + 1, Resonance(resonance));
    P(k, kFiltre1 + 3, Niveau(enveloppe));
    P(k, kEntreeFiltre1, static_cast<float>(kSortieMixe1));
    P(k, kCoupure1Filtre1, static_cast<float>(kSortieEnv1));
}

void Lfo1SurCoupure(CKorvaner& k, float hz, float profondeur)
{
    P(k, kSynchroLfo1, kLfoLibre);
    P(k, kLfo1, HzLent(hz));
    P(k, kCoupure2Filtre1, static_cast<float>(kSortieLfo1Sinus));
    P(k, kFiltre1 + 4, Niveau(profondeur));
}

void Chorus(CKorvaner& k, float profondeur, float hz, float humideDb, float secDb)
{
    P(k, kChorusVca1, kMarche);
    P(k, kChorusVca1 + 1, kMarche);
    P(k, kTypeChorus, kChorusDeuxVoix);
    P(k, kChorus, profondeur);
    P(k, kChorus + 1, MsChorus(9.0f));
    P(k, kChorus + 2, HzChorus(hz));
    P(k, kChorus + 3, HzChorus(1.3f));
    P(k, kChorus + 4, 0.6f);
    P(k, kChorus + 5, DbVolume(secDb));
    P(k, kChorus + 6, DbVolume(humideDb));
}

void Delai(CKorvaner& k, float gaucheMs, float droitMs, float reinjectionDb, float humideDb)
{
    P(k, kDelaiVca1, kMarche);
    P(k, kDelaiVca1 + 1, kMarche);
    P(k, kDelai, MsDelai(gaucheMs));
    P(k, kDelai + 1, MsDelai(droitMs));
    P(k, kDelai + 2, DbVolume(reinjectionDb));
    P(k, kDelai + 3, DbVolume(reinjectionDb));
    P(k, kDelai + 4, 0.0f);
    P(k, kDelai + 5, 0.0f);
    P(k, kDelai + 6, DbVolume(0.0f));
    P(k, kDelai + 7, DbVolume(humideDb));
}

void Portamento(CKorvaner& k, float ms)
{
    P(k, kPortamento, Ms(ms));
    P(k, kPortamentoActif, 1.0f);
}

// ---- The patches ----

// Two detuned saws and a square an octave down through a resonant ladder
// low-pass that follows the key, an envelope and a slow wobble; chorus and
// delay on both buses.
void Vitrine(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeNormale, 0.7f, 0.0f);
    Oscillateur(k, 2, kGammeOctaveBas, 0.35f, Largeur(0.3f));
    Voie(k, 0, Osc(0, kFormeScie), -9.0f);
    Voie(k, 1, Osc(1, kFormeScie), -9.0f);
    Voie(k, 2, Osc(2, kFormeCarre), -11.0f);
    Filtre1(k, kFiltreEchelle, 0.0f, 500.0f, 7.0f, 0.33f);
    Enveloppe1(k, kGateClavier, 2.0f, 280.0f, 0.2f, 200.0f);
    Lfo1SurCoupure(k, 5.0f, 0.03f);
    Amplis(k, kSortieFiltre1, 6.0f, 300.0f, 0.7f, 220.0f, 0.0f);
    Chorus(k, 0.4f, 0.5f, -7.0f, -2.0f);
    Delai(k, 450.0f, 600.0f, -10.0f, -11.0f);
    P(k, kVolumeGeneral, DbGain(-6.0f));
}

// One voice, two saws an octave down, a snappy filter envelope and a short
// glide.
void Basse(CKorvaner& k)
{
    Jeu(k, kMono, 1);
    Oscillateur(k, 0, kGammeOctaveBas, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeOctaveBas, 0.54f, 0.0f);
    Voie(k, 0, Osc(0, kFormeScie), -6.0f);
    Voie(k, 1, Osc(1, kFormeScie), -8.0f);
    Filtre1(k, kFiltreEchelle, 0.0f, 220.0f, 8.0f, 0.45f);
    Enveloppe1(k, kGateClavier, 1.0f, 180.0f, 0.1f, 80.0f);
    Amplis(k, kSortieFiltre1, 2.0f, 250.0f, 0.85f, 60.0f, 0.0f);
    Portamento(k, 30.0f);
    P(k, kPanVca1, 0.5f);
    P(k, kPanVca2, 0.5f);
    P(k, kVolumeGeneral, DbGain(0.0f));
}

// A bright mono lead: saw and narrow pulse, gliding, with a dotted echo.
void Lead(CKorvaner& k)
{
    Jeu(k, kMono, 1);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeNormale, 0.55f, Largeur(0.15f));
    Voie(k, 0, Osc(0, kFormeScie), -8.0f);
    Voie(k, 1, Osc(1, kFormeCarre), -10.0f);
    Filtre1(k, kFiltreEchelle, 0.0f, 1600.0f, 5.0f, 0.2f);
    Enveloppe1(k, kGateClavier, 5.0f, 400.0f, 0.5f, 300.0f);
    Lfo1SurCoupure(k, 5.5f, 0.04f);
    Amplis(k, kSortieFiltre1, 4.0f, 200.0f, 0.9f, 180.0f, 0.0f);
    Portamento(k, 60.0f);
    Delai(k, 340.0f, 450.0f, -12.0f, -14.0f);
    P(k, kVolumeGeneral, DbGain(2.0f));
}

// Three detuned saws, slow to rise and fall, a soft low-pass breathing with
// the LFO, chorus and a little echo.
void Nappe(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeNormale, 0.64f, 0.0f);
    Oscillateur(k, 2, kGammeNormale, 0.36f, 0.0f);
    for (int c = 0; c < 3; ++c)
        Voie(k, c, Osc(c, kFormeScie), -12.0f);
    Filtre1(k, kFiltreBiquad, 0.0f, 1200.0f, 2.0f, 0.1f);
    Enveloppe1(k, kGateClavier, 800.0f, 1500.0f, 0.6f, 1500.0f);
    Lfo1SurCoupure(k, 0.3f, 0.08f);
    Amplis(k, kSortieFiltre1, 600.0f, 1000.0f, 0.85f, 1500.0f, 0.0f);
    Chorus(k, 0.5f, 0.4f, -4.0f, -3.0f);
    Delai(k, 500.0f, 750.0f, -14.0f, -16.0f);
    P(k, kDesaccord, 0.4f);
    P(k, kVolumeGeneral, DbGain(-4.0f));
}

// An ensemble: two saws and a pulse, a moderate swell, a bright low-pass and
// a deep chorus.
void Cordes(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeNormale, 0.62f, 0.0f);
    Oscillateur(k, 2, kGammeNormale, 0.38f, Largeur(0.35f));
    Voie(k, 0, Osc(0, kFormeScie), -10.0f);
    Voie(k, 1, Osc(1, kFormeScie), -10.0f);
    Voie(k, 2, Osc(2, kFormeCarre), -14.0f);
    Filtre1(k, kFiltreBiquad, 0.0f, 3500.0f, 1.0f, 0.05f);
    Enveloppe1(k, kGateClavier, 200.0f, 600.0f, 0.8f, 600.0f);
    Amplis(k, kSortieFiltre1, 180.0f, 500.0f, 0.9f, 600.0f, 0.0f);
    Chorus(k, 0.7f, 0.8f, -3.0f, -4.0f);
    P(k, kDesaccord, 0.5f);
    P(k, kVolumeGeneral, DbGain(-7.0f));
}

// A short pulse-and-saw pluck: the filter snaps shut, the echo answers.
void Pincee(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, Largeur(0.2f));
    Oscillateur(k, 1, kGammeNormale, 0.54f, 0.0f);
    Voie(k, 0, Osc(0, kFormeCarre), -8.0f);
    Voie(k, 1, Osc(1, kFormeScie), -10.0f);
    Filtre1(k, kFiltreEchelle, 0.0f, 350.0f, 9.0f, 0.5f);
    Enveloppe1(k, kGateClavier, 1.0f, 220.0f, 0.0f, 200.0f);
    Amplis(k, kSortieFiltre1, 1.0f, 400.0f, 0.0f, 300.0f, 0.0f);
    Delai(k, 375.0f, 500.0f, -9.0f, -12.0f);
    P(k, kVolumeGeneral, DbGain(-4.0f));
}

// The step sequencer, started by the preset, retriggers the filter envelope
// on every step and moves the cutoff with its first row while a chord is held.
void Sequence(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeOctaveBas, 0.53f, Largeur(0.25f));
    Voie(k, 0, Osc(0, kFormeScie), -8.0f);
    Voie(k, 1, Osc(1, kFormeCarre), -11.0f);
    Filtre1(k, kFiltreEchelle, 0.0f, 300.0f, 10.0f, 0.45f);
    Enveloppe1(k, kTriggSequence, 1.0f, 140.0f, 0.0f, 100.0f);
    P(k, kCoupure2Filtre1, static_cast<float>(kSortieSequence1));
    P(k, kFiltre1 + 4, Niveau(0.25f));
    const float rangee[8] = {0.9f, 0.3f, 0.6f, 0.2f, 1.0f, 0.4f, 0.7f, 0.1f};
    for (int pas = 0; pas < 8; ++pas)
    {
        P(k, kPasSequenceur + 3 * pas, rangee[pas]);
        P(k, kPasSuivant + pas, 0.15f + 0.1f * static_cast<float>((pas + 1) % 8));
    }
    P(k, kVitesseSequenceur, HzLent(6.667f));
    P(k, kMarcheSequenceur, 1.0f);
    Amplis(k, kSortieFiltre1, 3.0f, 300.0f, 0.9f, 150.0f, 0.0f);
    Delai(k, 300.0f, 450.0f, -10.0f, -13.0f);
    P(k, kVolumeGeneral, DbGain(-5.0f));
}

// Triangle and sine in a wide space: long echoes crossing sides and a deep
// chorus.
void Espace(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeNormale, 0.5f, 0.0f);
    Oscillateur(k, 1, kGammeNormale, 0.55f, 0.0f);
    Voie(k, 0, Osc(0, kFormeTriangle), -6.0f);
    Voie(k, 1, Osc(1, kFormeSinus), -8.0f);
    Filtre1(k, kFiltreBiquad, 0.0f, 4000.0f, 1.0f, 0.0f);
    Enveloppe1(k, kGateClavier, 5.0f, 800.0f, 0.3f, 900.0f);
    Amplis(k, kSortieFiltre1, 5.0f, 800.0f, 0.35f, 900.0f, 0.0f);
    Chorus(k, 0.7f, 0.3f, -3.0f, -3.0f);
    Delai(k, 430.0f, 650.0f, -4.0f, -6.0f);
    P(k, kDelai + 4, DbVolume(-12.0f));
    P(k, kDelai + 5, DbVolume(-12.0f));
    P(k, kVolumeGeneral, DbGain(-10.0f));
}

// A short hit: a sine body and white noise through a band-pass whose
// envelope falls fast.
void Percussion(CKorvaner& k)
{
    Jeu(k, kPoly, 8);
    Oscillateur(k, 0, kGammeOctaveBas, 0.5f, 0.0f);
    Voie(k, 0, Osc(0, kFormeSinus), -4.0f);
    Voie(k, 1, kSortieBruitBlanc, -14.0f);
    Filtre1(k, kFiltreBiquad, kPasseBande, 1800.0f, 4.0f, 0.4f);
    Enveloppe1(k, kGateClavier, 0.5f, 60.0f, 0.0f, 60.0f);
    Amplis(k, kSortieFiltre1, 0.5f, 140.0f, 0.0f, 120.0f, 2.0f);
    P(k, kVolumeGeneral, DbGain(6.0f));
}
}  // namespace

namespace PatchUsine
{
const std::vector<Patch>& Liste()
{
    static const std::vector<Patch> liste = {
        {"01_Showcase", Vitrine}, {"02_Classic_Bass", Basse}, {"03_Saw_Lead", Lead},
        {"04_Warm_Pad", Nappe},   {"05_Strings", Cordes},     {"06_Pluck", Pincee},
        {"07_Sequence", Sequence}, {"08_Space_Echo", Espace}, {"09_Perc_Hit", Percussion},
    };
    return liste;
}
}  // namespace PatchUsine
