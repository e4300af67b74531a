#include "PatchUsine.h"

#include "IndexParametres.h"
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
    using namespace IndexZone;
    P(k, IndexJeu::kModeJeu, mode);
    P(k, IndexJeu::kNbrVoies, static_cast<float>(voix - 1) / 13.0f);
    P(k, kSeuil(0), 0.0f);
    P(k, kPente(0), kPenteDemiTon);
    P(k, kPivot(0), Note(60));
    P(k, kTriggBas(0), 0.0f);
    P(k, kTriggHaut(0), 1.0f);
    P(k, kPortamento(0), 0.0f);
    P(k, kBend(0), 0.0f);
}

// An oscillator following zone 1, free of hard sync.
void Oscillateur(CKorvaner& k, int o, float gamme, float accord, float largeur)
{
    using namespace IndexOscillateur;
    P(k, kGamme(o), gamme);
    P(k, kSynchro(o), 0.0f);
    P(k, kSuiviClavier(o), kSuiviZone1);
    P(k, kLargeur(o), largeur);
    P(k, kAccordFin(o), accord);
}

void Voie(CKorvaner& k, int canal, long source, float db)
{
    P(k, IndexMixe::kEntree(canal), static_cast<float>(source));
    P(k, IndexMixe::kNiveau(canal), DbVolume(db));
}

// Both amplifiers: one envelope shape, triggered by the keyboard, fed by
// `source`, spread by the pans.
void Amplis(CKorvaner& k, long source, float attaque, float decay, float sustain, float release, float db)
{
    using namespace IndexVca;
    for (int n = 1; n <= 2; ++n)
    {
        P(k, kAttaque(n), Ms(attaque));
        P(k, kTempsSlop(n), Ms(1.0f));
        P(k, kDecay(n), Ms(decay));
        P(k, kRelease(n), MsRelease(release));
        P(k, kNiveauSlop(n), 1.0f); // no slope segment
        P(k, kSustain(n), sustain);
        P(k, kNiveau(n), DbVolume(db));
        P(k, kEntree(n), static_cast<float>(source));
        P(k, kEntreeTrigg(n), static_cast<float>(kGateClavier));
    }
    P(k, IndexBus::kPan(1), 0.3f);
    P(k, IndexBus::kPan(2), 0.7f);
}

void Enveloppe1(CKorvaner& k, long trigger, float attaque, float decay, float sustain, float release)
{
    using namespace IndexEnveloppe;
    P(k, kAttaque(1), Ms(attaque));
    P(k, kDecay(1), Ms(decay));
    P(k, kRelease(1), MsRelease(release));
    P(k, kSustain(1), sustain);
    P(k, kEntreeTrigg(1), static_cast<float>(trigger));
}

// Filter 1 on the mixer's first output, following zone 1; its first cutoff
// input takes envelope 1 by `enveloppe`.
void Filtre1(CKorvaner& k, float selecteur, float type, float hz, float resonance, float enveloppe)
{
    using namespace IndexFiltre;
    P(k, kSelecteur(1), selecteur);
    P(k, kSuiviClavier(1), kFiltreSuiviZone1);
    P(k, kType(1), type);
    P(k, kCoupure(1), Hz(hz));
    P(k, kResonance(1), Resonance(resonance));
    P(k, kFm(1, 1), Niveau(enveloppe));
    P(k, kEntreeAudio(1), static_cast<float>(kSortieMixe1));
    P(k, kEntreeFm(1, 1), static_cast<float>(kSortieEnv1));
}

void Lfo1SurCoupure(CKorvaner& k, float hz, float profondeur)
{
    P(k, IndexLfo::kSynchroTempo(1), kLfoLibre);
    P(k, IndexLfo::kVitesse(1), HzLent(hz));
    P(k, IndexFiltre::kEntreeFm(1, 2), static_cast<float>(kSortieLfo1Sinus));
    P(k, IndexFiltre::kFm(1, 2), Niveau(profondeur));
}

void Chorus(CKorvaner& k, float profondeur, float hz, float humideDb, float secDb)
{
    using namespace IndexChorus;
    P(k, IndexBus::kEffetSurBus(1), kMarche);
    P(k, IndexBus::kEffetSurBus(2), kMarche);
    P(k, kType, kChorusDeuxVoix);
    P(k, kProfondeur, profondeur);
    P(k, kRetard, MsChorus(9.0f));
    P(k, kVitesse, HzChorus(hz));
    P(k, kVitesseStereo, HzChorus(1.3f));
    P(k, kLargeurStereo, 0.6f);
    P(k, IndexBus::kDirect, DbVolume(secDb));
    P(k, kNiveauEffet, DbVolume(humideDb));
}

void Delai(CKorvaner& k, float gaucheMs, float droitMs, float reinjectionDb, float humideDb)
{
    using namespace IndexDelai;
    P(k, IndexBus::kDelaiSurBus(1), kMarche);
    P(k, IndexBus::kDelaiSurBus(2), kMarche);
    P(k, kTemps(1), MsDelai(gaucheMs));
    P(k, kTemps(2), MsDelai(droitMs));
    P(k, kReinjection(1), DbVolume(reinjectionDb));
    P(k, kReinjection(2), DbVolume(reinjectionDb));
    P(k, kCroisee(1), 0.0f);
    P(k, kCroisee(2), 0.0f);
    P(k, kNiveauDirect, DbVolume(0.0f));
    P(k, kNiveauEffet, DbVolume(humideDb));
}

void Portamento(CKorvaner& k, float ms)
{
    P(k, IndexJeu::kTempsPortamento, Ms(ms));
    P(k, IndexJeu::kPortamento, 1.0f);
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
    P(k, IndexJeu::kVolumeGeneral, DbGain(-6.0f));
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
    P(k, IndexBus::kPan(1), 0.5f);
    P(k, IndexBus::kPan(2), 0.5f);
    P(k, IndexJeu::kVolumeGeneral, DbGain(0.0f));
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
    P(k, IndexJeu::kVolumeGeneral, DbGain(2.0f));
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
    P(k, IndexJeu::kDesaccord, 0.4f);
    P(k, IndexJeu::kVolumeGeneral, DbGain(-4.0f));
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
    P(k, IndexJeu::kDesaccord, 0.5f);
    P(k, IndexJeu::kVolumeGeneral, DbGain(-7.0f));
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
    P(k, IndexJeu::kVolumeGeneral, DbGain(-4.0f));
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
    P(k, IndexFiltre::kEntreeFm(1, 2), static_cast<float>(kSortieSequence1));
    P(k, IndexFiltre::kFm(1, 2), Niveau(0.25f));
    const float rangee[8] = {0.9f, 0.3f, 0.6f, 0.2f, 1.0f, 0.4f, 0.7f, 0.1f};
    for (int pas = 0; pas < 8; ++pas)
    {
        P(k, IndexSequenceur::kValeurPas(pas, 1), rangee[pas]);
        P(k, IndexSequenceur::kPasSuivant(pas), 0.15f + 0.1f * static_cast<float>((pas + 1) % 8));
    }
    P(k, IndexSequenceur::kVitesse, HzLent(6.667f));
    P(k, IndexSequenceur::kBoutonMarche, 1.0f);
    Amplis(k, kSortieFiltre1, 3.0f, 300.0f, 0.9f, 150.0f, 0.0f);
    Delai(k, 300.0f, 450.0f, -10.0f, -13.0f);
    P(k, IndexJeu::kVolumeGeneral, DbGain(-5.0f));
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
    P(k, IndexDelai::kCroisee(1), DbVolume(-12.0f));
    P(k, IndexDelai::kCroisee(2), DbVolume(-12.0f));
    P(k, IndexJeu::kVolumeGeneral, DbGain(-10.0f));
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
    P(k, IndexJeu::kVolumeGeneral, DbGain(6.0f));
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
