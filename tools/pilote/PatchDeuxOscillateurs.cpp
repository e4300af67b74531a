/*
 * Builds a two-oscillator patch by filling the driver's one command record and sending it with a
 * command code per module, then plugging cables between jacks. Each command sends the record's
 * fields as they stand, so a field set for one step is sent again by later commands that leave it
 * alone; keep the steps in their order.
 */
#include "PatchDeuxOscillateurs.h"

#include "CFiltrage.h"
#include "CodesZelk.h"
#include "ReglagesPatch.h"

namespace
{
using namespace ReglagesPatch;

// Sets one oscillator that follows zone 1 in its own range with no transposition. Accordage is a
// pitch ratio and largeur the pulse width.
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
    p.Commande(CodeZelk::kOscillateur);
}
}  // namespace

void PatchDeuxOscillateurs(PiloteMoteur& p, long nbrVoies)
{
    ParamModZelk& r = p.Record();
    r.nbrVoies = nbrVoies;
    p.Commande(CodeZelk::kNbrVoies);
    r.modeJeu = CodeZelk::kModePoly;
    p.Commande(CodeZelk::kModeJeu);
    // Both pan commands send the same gains: 0.5 for bus 1 and 0 for bus 2, so only bus 1 is
    // heard.
    r.panBus1 = 0.5f;
    r.panBus2 = 0.0f;
    p.Commande(CodeZelk::kPanGauche);
    p.Commande(CodeZelk::kPanDroit);

    r.seuilZone = 0;
    r.pivotZone = 60;
    r.penteZone = 1.0f;
    r.triggBasZone = 0;
    r.triggHautZone = 127;
    r.portamentoZone = 1;
    r.bendZone = 1;
    p.Commande(CodeZelk::kZone1);

    Oscillateur(p, 0, 1.0f, 0.0f);
    // A ratio of 1.004 puts the second oscillator about 7 cents sharp, with pulse width 0.3.
    Oscillateur(p, 1, 1.004f, 0.3f);
    for (long canal = 0; canal < 2; ++canal)
    {
        r.canal = canal;
        r.niveau = -6.0f;
        r.valeur = 0;
        r.option = 0;
        p.Commande(CodeZelk::kNiveauMixe);
        // Channel 1 joins channel 0, so both oscillators leave through mixer output 1.
        r.option = canal == 0 ? 0 : 1;
        p.Commande(CodeZelk::kLienMixe);
    }

    r.typeFiltre = CFiltrage::kTypeZelkBas;
    r.resonance = 8.0f;
    r.frequenceHz = 400.0f;
    r.valeurNormee = 0.5f;
    r.gainDb = 0.0f;
    r.zoneClavier = 1;
    p.Commande(CodeZelk::kFiltre1);
    r.valeur1 = 0.4f;  // envelope sweep: up to 512^0.4, about 12 times the cutoff
    r.valeur2 = r.valeur3 = r.valeur4 = r.valeur5 = 0.0f;
    p.Commande(CodeZelk::kProfondeursFiltre1);

    Enveloppe(p, CodeZelk::kAdsr1, 4.0f, 400.0f, 0.8f, 250.0f);
    Enveloppe(p, CodeZelk::kAdsr3, 2.0f, 350.0f, 0.25f, 250.0f);

    r.volumeVca = 0.0f;
    r.option = 0;
    p.Commande(CodeZelk::kVolumeVca1);
    // Accordage still holds 1.004 from the second oscillator and goes out again with
    // kVolumeGeneral, so it is set back to 1 first.
    r.accordage = 1.0f;
    r.niveau = -6.0f;
    p.Commande(CodeZelk::kVolumeGeneral);

    // The saw of oscillator 1 and the pulse of oscillator 2 feed mixer inputs 0 and 1. The mix
    // goes through filter 1 into amplifier 1, and the keyboard gate triggers ADSR1 and ADSR3.
    p.Cable(kOsc1Scie, kMixeEntree0);
    p.Cable(kOsc2Carre, kMixeEntree0 + 1);
    p.Cable(kMixe1Sortie, kFiltre1Entree);
    p.Cable(kFiltre1Sortie, kVca1Entree);
    p.Cable(kGateClavier, kAdsr1Trigg);
    p.Cable(kGateClavier, kAdsr3Trigg);
    p.Cable(kAdsr3Sortie, kFiltre1Coupure1);
}
