#include "PatchDemonstration.h"

#include <algorithm>
#include <cmath>

#include "CodesZelk.h"
#include "ReglagesPatch.h"

namespace
{
using namespace ReglagesPatch;

void Oscillateur(PiloteMoteur& p, long index, long gamme, float accordage, float largeur)
{
    ParamModZelk& r = p.Record();
    r.index = index;
    r.zoneClavier = 1;
    r.largeur = largeur;
    r.echelleQuartes = 0;
    r.transposition = 0.5f;  // no transposition
    r.gamme = gamme;         // 3: as played; 2: an octave down
    r.accordOsc = 0.5f;      // no semitone offset
    r.accordage = accordage;
    r.modeSynchro = 2;       // no hard sync
    r.suiviClavier = 1;
    p.Commande(CodeZelk::kOscillateur);
}

void Delai(PiloteMoteur& p, long code, float gaucheMs, float droitMs)
{
    ParamModZelk& r = p.Record();
    r.tempsGauche = gaucheMs;
    r.tempsDroit = droitMs;
    r.reinjectionGauche = r.reinjectionDroite = -10.0f;
    r.croiseeGauche = r.croiseeDroite = -200.0f;
    r.synchroTempo = 0;
    r.tempo = 100.0f;
    r.diviseurGauche = r.diviseurDroit = 1;
    r.niveauDirect = 0.0f;
    r.niveauEffet = -11.0f;
    r.actif = 1;
    p.Commande(code);
}

void Chorus(PiloteMoteur& p, long code)
{
    ParamModZelk& r = p.Record();
    r.typeEffet = 1;      // two taps per side
    r.effet1 = 0.4f;      // depth
    r.effet2 = 9.0f;      // centre delay, ms
    r.effet3 = 0.5f;      // rate, Hz
    r.effet4 = 0.13f;     // stereo rate, Hz
    r.effet5 = 0.6f;      // stereo width
    r.niveauEffet = -7.0f;
    r.niveauDirect = -2.0f;
    p.Commande(code);
}

// The polyphony, the play mode and the buses' pans, then keyboard zone 1.
void Voix(PiloteMoteur& p, long nbrVoies)
{
    ParamModZelk& r = p.Record();
    // After Init the modules run 3 voices while the engine counts 16, and
    // bus 2's pan gains are 0: voices and pans come first.
    r.nbrVoies = nbrVoies;
    p.Commande(CodeZelk::kNbrVoies);
    r.modeJeu = CodeZelk::kModePoly;
    p.Commande(CodeZelk::kModeJeu);
    r.panBus1 = 0.9f;   // bus 1 leans left, bus 2 right
    r.panBus2 = 0.25f;
    p.Commande(CodeZelk::kPanGauche);
    r.panBus1 = 0.35f;
    r.panBus2 = 0.6f;
    p.Commande(CodeZelk::kPanDroit);

    // Zone 1 follows the keyboard a semitone per key around middle C.
    r.seuilZone = 0;
    r.pivotZone = 60;
    r.penteZone = 1.0f;
    r.triggBasZone = 0;
    r.triggHautZone = 127;
    r.portamentoZone = 1;
    r.bendZone = 1;
    p.Commande(CodeZelk::kZone1);
}

// The three oscillators and the mixer that joins them.
void Sources(PiloteMoteur& p)
{
    ParamModZelk& r = p.Record();
    // Width 0 gives plain saws; the square's width is 0.3.
    Oscillateur(p, 0, 3, 1.0f, 0.0f);
    Oscillateur(p, 1, 3, 1.0035f, 0.0f);
    Oscillateur(p, 2, 2, 0.9983f, 0.3f);

    // Mixer channels 1 and 2 join channel 0.
    for (long canal = 0; canal < 3; ++canal)
    {
        r.canal = canal;
        r.niveau = canal == 2 ? -11.0f : -9.0f;
        r.valeur = 0;
        r.option = 0;
        p.Commande(CodeZelk::kNiveauMixe);
        r.option = canal == 0 ? 0 : 1;
        p.Commande(CodeZelk::kLienMixe);
    }
}

// Filter 1 and how far the envelope and the LFO sweep it.
void Filtre(PiloteMoteur& p)
{
    ParamModZelk& r = p.Record();
    r.typeFiltre = CFiltrage::kTypeZelkBas;  // the ladder low-pass
    r.resonance = 7.0f;
    r.frequenceHz = 500.0f;
    r.valeurNormee = 0.5f;
    r.gainDb = 0.0f;
    r.zoneClavier = 1;
    p.Commande(CodeZelk::kFiltre1);
    r.valeur1 = 0.33f;  // envelope sweep: up to 512^0.33, about 8 times the cutoff
    r.valeur2 = 0.03f;  // LFO wobble
    r.valeur3 = r.valeur4 = r.valeur5 = 0.0f;
    p.Commande(CodeZelk::kProfondeursFiltre1);
}

// The envelopes and LFO1.
void Modulations(PiloteMoteur& p)
{
    ParamModZelk& r = p.Record();
    Enveloppe(p, CodeZelk::kAdsr1, 6.0f, 300.0f, 0.7f, 220.0f);
    Enveloppe(p, CodeZelk::kAdsr2, 6.0f, 300.0f, 0.7f, 220.0f);
    Enveloppe(p, CodeZelk::kAdsr3, 2.0f, 280.0f, 0.2f, 200.0f);

    r.vitesse = 5.0f;
    r.largeurLfo = 0.5f;
    r.retardLfo = 0.0f;
    r.fonduLfo = 0.0f;
    r.valeur1 = r.valeur2 = 0.0f;
    r.synchroTempo = 0;
    r.tempo = 100.0f;
    r.diviseurGauche = 1;
    p.Commande(CodeZelk::kLfo1);
}

// The amplifiers and the master volume.
void Volumes(PiloteMoteur& p)
{
    ParamModZelk& r = p.Record();
    r.volumeVca = 0.0f;
    r.option = 0;
    p.Commande(CodeZelk::kVolumeVca1);
    p.Commande(CodeZelk::kVolumeVca2);
    r.accordage = 1.0f;
    r.niveau = -6.0f;
    p.Commande(CodeZelk::kVolumeGeneral);
}

// Chorus and delay on both buses, and a filter-bank band on bus 2.
void Effets(PiloteMoteur& p)
{
    ParamModZelk& r = p.Record();
    r.valeur = 1;  // chorus rather than phaser on both buses
    p.Commande(CodeZelk::kChoixChorus);
    Chorus(p, CodeZelk::kChorusBus1);
    Chorus(p, CodeZelk::kChorusBus2);
    r.actif = 1;
    p.Commande(CodeZelk::kEffetBus1);
    p.Commande(CodeZelk::kEffetBus2);
    Delai(p, CodeZelk::kDelaiBus1, 450.0f, 600.0f);
    Delai(p, CodeZelk::kDelaiBus2, 300.0f, 450.0f);
    r.index = 9;  // a presence lift on bus 2
    r.gainBande = 4.0f;
    r.qualiteBande = 0.5f;
    r.actif = 1;
    p.Commande(CodeZelk::kBancFiltresBus2);
}

// The cables: oscillators to mixer to filter to both amplifiers, the keys
// to the envelopes, envelope 3 and LFO1 to the cutoff.
void Cablage(PiloteMoteur& p)
{
    p.Cable(kOsc1Scie, kMixeEntree0);
    p.Cable(kOsc2Scie, kMixeEntree0 + 1);
    p.Cable(kOsc3Carre, kMixeEntree0 + 2);
    p.Cable(kMixe1Sortie, kFiltre1Entree);
    p.Cable(kFiltre1Sortie, kVca1Entree);
    p.Cable(kFiltre1Sortie, kVca2Entree);
    for (long n = 0; n < 3; ++n)  // ADSR1, ADSR2 and ADSR3 follow the keys
        p.Cable(kGateClavier, kAdsr1Trigg + n);
    p.Cable(kAdsr3Sortie, kFiltre1Coupure1);
    p.Cable(kLfo1Sinus, kFiltre1Coupure2);
}
}  // namespace

void PatchDemonstration(PiloteMoteur& p, long nbrVoies)
{
    // The steps fill one shared record, and a field one step sets is sent
    // again by later commands that do not set it: keep their order.
    Voix(p, nbrVoies);
    Sources(p);
    Filtre(p);
    Modulations(p);
    Volumes(p);
    Effets(p);
    Cablage(p);
}

long PhraseDemonstration(PiloteMoteur& p, long debut, float frequenceEch)
{
    const double temps = 60.0 / 100.0 * frequenceEch;  // samples per beat
    auto position = [&](double temps_) { return debut + static_cast<long>(std::lround(temps_ * temps)); };
    struct Accord
    {
        double temps, duree;
        long touches[4];
    };
    // C minor, A-flat, B-flat, C minor; -1 ends a chord.
    const Accord accords[] = {
        {0.0, 1.9, {48, 55, 63, -1}},
        {2.0, 1.9, {44, 56, 60, 63}},
        {4.0, 1.9, {46, 58, 62, 65}},
        {6.0, 2.0, {48, 55, 60, 63}},
    };
    const struct
    {
        double temps, duree;
        long touche;
    } melodie[] = {
        {0.0, 0.9, 67}, {1.0, 0.45, 70}, {1.5, 0.45, 72}, {2.0, 0.9, 75}, {3.0, 0.9, 72},
        {4.0, 0.45, 74}, {4.5, 0.45, 77}, {5.0, 0.9, 74}, {6.0, 2.0, 79},
    };
    long fin = debut;
    for (const Accord& a : accords)
        for (long touche : a.touches)
            if (touche >= 0)
            {
                p.Note(position(a.temps), touche, 80, position(a.temps + a.duree) - position(a.temps));
                fin = std::max(fin, position(a.temps + a.duree));
            }
    for (const auto& m : melodie)
    {
        p.Note(position(m.temps), m.touche, 105, position(m.temps + m.duree) - position(m.temps));
        fin = std::max(fin, position(m.temps + m.duree));
    }
    return fin;
}
