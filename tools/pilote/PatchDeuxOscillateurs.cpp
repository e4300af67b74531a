#include "PatchDeuxOscillateurs.h"

namespace
{
// Output jacks.
constexpr long kOsc1Scie = 0;
constexpr long kOsc2Carre = 6;
constexpr long kFiltre1Sortie = 45;
constexpr long kAdsr3Sortie = 51;
constexpr long kMixe1Sortie = 57;
constexpr long kGateClavier = 77;
// Input jacks.
constexpr long kFiltre1Coupure1 = 80;
constexpr long kFiltre1Entree = 84;
constexpr long kMixeEntree0 = 100;
constexpr long kVca1Entree = 132;
constexpr long kAdsr1Trigg = 136;
constexpr long kAdsr3Trigg = 138;

constexpr long kTypeLadderPasseBas = 12;
constexpr long kModePoly = 2;

void Enveloppe(PiloteMoteur& p, long code, float attaqueMs, float decayMs, float sustain, float releaseMs)
{
    ParamModZelk& r = p.Record();
    r.tempsAttaque = attaqueMs;
    r.tempsSlop = 1.0f;
    r.tempsDecay = decayMs;
    r.tempsRelease = releaseMs;
    r.niveauSlop = 1.0f;
    r.niveauSustain = sustain;
    r.constanteAdsr = 1;
    r.bouclage = 0;
    r.retrigg = 0;
    r.valeur = 0;
    r.seuil = r.reserveAdsr = 0.0f;
    r.motAdsr = 0;
    p.Commande(code);
}

void Oscillateur(PiloteMoteur& p, long index, float accordage, float largeur)
{
    ParamModZelk& r = p.Record();
    r.index = index;
    r.zoneClavier = 1;
    r.largeur = largeur;
    r.echelleQuartes = 0;
    r.transposition = 0.5f;
    r.gamme = 3;
    r.accordOsc = 0.5f;
    r.accordage = accordage;
    r.modeSynchro = 2;  // no hard sync
    r.suiviClavier = 1;
    p.Commande(16);
}
}  // namespace

void PatchDeuxOscillateurs(PiloteMoteur& p, long nbrVoies)
{
    ParamModZelk& r = p.Record();
    r.nbrVoies = nbrVoies;
    p.Commande(101);
    r.modeJeu = kModePoly;
    p.Commande(24);
    r.panBus1 = 0.5f;
    r.panBus2 = 0.0f;
    p.Commande(60);
    p.Commande(61);

    r.seuilZone = 0;
    r.pivotZone = 60;
    r.penteZone = 1.0f;
    r.triggBasZone = 0;
    r.triggHautZone = 127;
    r.portamentoZone = 1;
    r.bendZone = 1;
    p.Commande(27);

    Oscillateur(p, 0, 1.0f, 0.0f);
    Oscillateur(p, 1, 1.004f, 0.3f);
    for (long canal = 0; canal < 2; ++canal)
    {
        r.canal = canal;
        r.niveau = -6.0f;
        r.valeur = 0;
        r.option = 0;
        p.Commande(21);
        r.option = canal == 0 ? 0 : 1;
        p.Commande(23);
    }

    r.typeFiltre = kTypeLadderPasseBas;
    r.resonance = 8.0f;
    r.frequenceHz = 400.0f;
    r.valeurNormee = 0.5f;
    r.gainDb = 0.0f;
    r.zoneClavier = 1;
    p.Commande(17);
    r.valeur1 = 0.4f;  // envelope sweep: up to 512^0.4, about 12 times the cutoff
    r.valeur2 = r.valeur3 = r.valeur4 = r.valeur5 = 0.0f;
    p.Commande(42);

    Enveloppe(p, 2, 4.0f, 400.0f, 0.8f, 250.0f);
    Enveloppe(p, 4, 2.0f, 350.0f, 0.25f, 250.0f);

    r.volumeVca = 0.0f;
    r.option = 0;
    p.Commande(66);
    r.accordage = 1.0f;
    r.niveau = -6.0f;
    p.Commande(136);

    p.Cable(kOsc1Scie, kMixeEntree0);
    p.Cable(kOsc2Carre, kMixeEntree0 + 1);
    p.Cable(kMixe1Sortie, kFiltre1Entree);
    p.Cable(kFiltre1Sortie, kVca1Entree);
    p.Cable(kGateClavier, kAdsr1Trigg);
    p.Cable(kGateClavier, kAdsr3Trigg);
    p.Cable(kAdsr3Sortie, kFiltre1Coupure1);
}
