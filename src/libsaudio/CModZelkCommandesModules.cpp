// The engine's module commands: what one command's record fields become in
// the records and commands of the envelopes, oscillators, filters, mixer,
// amplifiers, bus effects, modulation sources and voice processors.
#include <algorithm>
#include <cmath>

#include "CModZelk.h"
#include "CodesZelk.h"
#include "ConversionsCommandes.h"

using namespace ConversionsCommandes;

namespace
{
// Range factors of kOscillateur's `gamme` 0..5: the lowest range is the
// oscillator's low range, 10 octaves down.
constexpr float kFacteursGamme[6] = {1.0f / 1024.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// Drift given to the oscillators and filters by kDerive.
constexpr float kLissageDerive = 2.0e-6f;
// Multiplies the kDerive amount into the drift depth: an accordage of 0.3 gives a depth of 3 for
// the oscillators and filters alike.
constexpr float kEchelleDerive = 10.0f;
}  // namespace

// ---- Envelopes ----

void CModZelk::CommandeAdsr(ParamModZelk* r, long n)
{
    // paramAdsr is shared by all eight envelopes; each command rewrites every time, level and
    // switch it sends, so nothing from another envelope's command is carried over.
    paramAdsr.tempsAttaque = r->tempsAttaque;
    paramAdsr.tempsSlop = r->tempsSlop;
    paramAdsr.tempsDecay = r->tempsDecay;
    paramAdsr.tempsRelease = r->tempsRelease;
    paramAdsr.niveauSlop = r->niveauSlop;
    paramAdsr.niveauSustain = r->niveauSustain;
    paramAdsr.bouclage = r->bouclage;
    paramAdsr.retrigg = r->retrigg;
    paramAdsr.constante = r->constanteAdsr;
    // Envelopes 0 and 1 have their threshold, reserve and reserve word forced to 0, 1 and 0,
    // whatever r holds; this is why the kAdsr1–kAdsr2 row of the float table does not check seuil
    // or reserveAdsr.
    const bool enveloppeVca = n < 2;
    if (enveloppeVca)
    {
        paramAdsr.seuil = 0.0f;
        paramAdsr.reserveAdsr = 1.0f;
        paramAdsr.motReserve = 0;
    }
    else
    {
        paramAdsr.seuil = r->seuil;
        paramAdsr.reserveAdsr = r->reserveAdsr;
        paramAdsr.motReserve = static_cast<long>(r->motAdsr);
    }
    // The envelope's own parameters are sent before the release switch, which then reaches it as
    // well.
    adsr[n].Parametrage(&paramAdsr, kCodeAdsrParametres);
    if (enveloppeVca)
    {
        // The infinite-release switch of the amplifiers' envelopes reaches all eight.
        paramAdsr.releaseInfinie = r->valeur;
        // The loop covers all eight envelopes, so the infinite-release switch follows whichever
        // amplifier envelope command came last; commands for envelopes 2 to 7 never change it.
        for (CAdsr& a : adsr)
            a.Parametrage(&paramAdsr, kCodeAdsrReleaseInfinie);
    }
}

// ---- Oscillators ----

void CModZelk::CommandeOscillateur(ParamModZelk* r)
{
    // r->index is bounded against the active count nbrOscillateurs before it names a slot.
    const long o = BorneVoie(r->index, nbrOscillateurs);
    ReglageOsc& reglage = reglageOsc[o];
    // The comparison comes before the assignment because CalculeBend reads the new zoneClavier,
    // and it runs only when the zone actually changes.
    const bool autreZone = reglage.zoneClavier != r->zoneClavier;
    reglage.zoneClavier = r->zoneClavier;
    if (autreZone)
        CalculeBend();

    // The width goes back to the caller clamped, as the editor shows it.
    float largeur = r->largeur;
    // -0.2 becomes 0, 0.7 becomes 0.5 and 0.3 stays. The float table leaves the width out, so this
    // is the only bound it gets.
    if (!(largeur >= 0.0f))  // NaN too: a NaN width would stick in the oscillator
        largeur = 0.0f;
    if (largeur > 0.5f)
        largeur = 0.5f;
    r->largeur = largeur;
    reglage.largeur = largeur;

    // Any non-zero echelleQuartes picks the fourths table, otherwise the semitone table; both are
    // read at an index bounded by kTailleQuartes25 - 1.
    const std::vector<float>& pas = r->echelleQuartes != 0 ? tables.Quartes25() : tables.DemiTons25();
    const float rapport = pas[IndexBouton(r->transposition, TablesPartagees::kTailleQuartes25 - 1)];
    // If gamme falls outside 0..5, the ratio stays the bare transposition, and gammeBasse and
    // accordage keep their earlier values.
    reglage.rapport = rapport;
    if (r->gamme >= 0 && r->gamme <= 5)
    {
        const float demiTons = tables.DemiTons25()[IndexBouton(r->accordOsc, TablesPartagees::kTailleDemiTons25 - 1)];
        reglage.gammeBasse = r->gamme == 0 ? 1 : 0;
        // With gamme 3 (factor 1), a transposition ratio of 1.5 and a semitone ratio of 1, the
        // ratio is 1.5; gamme 0 divides it by 1024 and sets the low range.
        reglage.rapport = demiTons * (rapport * kFacteursGamme[r->gamme]);
        reglage.accordage = r->accordage;
    }
    reglage.modeSynchro = r->modeSynchro;

    // The low-range flag is sent on every command, even when it did not change.
    paramOscillateur.gammeBasse = reglage.gammeBasse;
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdGammeBasse);

    reglage.suiviClavier = r->suiviClavier;
    // suiviClavier 0 makes the oscillator take the common source; any other value clears it.
    paramOscillateur.sourceCommune = r->suiviClavier == 0 ? 1 : 0;
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdSourceCommune);
}

void CModZelk::CommandeProfondeursFmOsc(ParamModZelk* r)
{
    // The five FM depths are sent together to one oscillator, chosen by the bounded r->index.
    const long o = BorneVoie(r->index, nbrOscillateurs);
    paramOscillateur.profondeurFm[0] = r->valeur1;
    paramOscillateur.profondeurFm[1] = r->valeur2;
    paramOscillateur.profondeurFm[2] = r->valeur3;
    paramOscillateur.profondeurFm[3] = r->valeur4;
    paramOscillateur.profondeurFm[4] = r->valeur5;
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdProfondeurFm);
}

void CModZelk::CommandeProfondeursPwmOsc(ParamModZelk* r)
{
    // Only the first two PWM depths are written; any further entries in the shared record keep
    // what they held.
    const long o = BorneVoie(r->index, nbrOscillateurs);
    paramOscillateur.profondeurPwm[0] = r->valeur1;
    paramOscillateur.profondeurPwm[1] = r->valeur2;
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdProfondeurPwm);
}

void CModZelk::CommandeValeurOscillateurs()
{
    // The oscillators accept command 10 and do nothing with it; their
    // record has no field for the value.
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, COscillateur::kCmdSansEffet);
}

void CModZelk::CommandeDerive(float accordage)
{
    // The oscillators and the filters get the same smoothing and depth from one amount.
    paramOscillateur.lissageDerive = kLissageDerive;
    paramOscillateur.profondeurDerive = kEchelleDerive * accordage;
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, COscillateur::kCmdDerive);
    // Filter 4 has no drift of its own.
    paramFiltrage.lissageDerive = kLissageDerive;
    paramFiltrage.profondeurDerive = kEchelleDerive * accordage;
    // Only filters 0, 1 and 2 are reached.
    for (long k = 0; k < 3; ++k)
        filtres[k].Parametrage(&paramFiltrage, CFiltrage::kCmdDerive);
}

// ---- Filters and the filter bank ----

void CModZelk::CommandeFiltre(ParamModZelk* r, long k)
{
    // The settings are only stored in reglageFiltre; no filter module is called here.
    ReglageFiltre& reglage = reglageFiltre[k];
    reglage.type = r->typeFiltre;
    reglage.resonance = r->resonance;
    reglage.frequence = r->frequenceHz;
    reglage.valeurNormee = r->valeurNormee;
    reglage.gainDb = r->gainDb;
    const bool autreZone = reglage.zoneClavier != r->zoneClavier;
    reglage.zoneClavier = r->zoneClavier;
    if (autreZone)
        CalculeBend();
}

void CModZelk::CommandeProfondeursFiltre(ParamModZelk* r, long k)
{
    // The filter's fourth depth (resonance input) comes from valeur5,
    // the fifth (unused) from valeur4.
    paramFiltrage.profondeurFm[0] = r->valeur1;
    paramFiltrage.profondeurFm[1] = r->valeur2;
    paramFiltrage.profondeurFm[2] = r->valeur3;
    paramFiltrage.profondeurFm[3] = r->valeur5;
    paramFiltrage.profondeurFm[4] = r->valeur4;
    // paramFiltrage is shared with CommandeDerive, so its drift fields keep the values the last
    // kDerive left.
    filtres[k].Parametrage(&paramFiltrage, CFiltrage::kCmdProfondeurs);
}

void CModZelk::CommandeBancFiltres(ParamModZelk* r, long bus)
{
    // r->index names the band within the bus's bank; its gain in dB and quality must both be
    // finite to get here.
    paramResonnateur.bande = r->index;
    paramResonnateur.gainDb = r->gainBande;
    paramResonnateur.qualite = r->qualiteBande;
    resonnateurs[bus].Parametrage(&paramResonnateur, CResonnateur::kCodeBande);
    // The band is sent even when the bank is switched off; the switch is stored after it.
    bancBus[bus] = r->actif;
}

// ---- Mixer, amplifiers, trigger delay and noise ----

void CModZelk::CommandeNiveauMixe(ParamModZelk* r)
{
    // The three mix commands share paramMixe, so a link set by CommandeLienMixe stays in the
    // record while levels are sent.
    paramMixe.numMixe = r->canal;
    paramMixe.valeur = r->niveau;
    paramMixe.inverse = r->valeur;
    paramMixe.clip = r->option;
    mixe.Parametrage(&paramMixe, CSuperMixe::kCodeNiveau);
}

void CModZelk::CommandeModulationMixe(ParamModZelk* r)
{
    paramMixe.numMixe = r->canal;
    paramMixe.valeur = r->niveau;
    mixe.Parametrage(&paramMixe, CSuperMixe::kCodeModulation);
}

void CModZelk::CommandeLienMixe(ParamModZelk* r)
{
    paramMixe.numMixe = r->canal;
    paramMixe.lien = r->option;
    mixe.Parametrage(&paramMixe, CSuperMixe::kCodeLien);
}

void CModZelk::CommandeAmVca(ParamModZelk* r, long n)
{
    // n is 0 or 1 from the code offset.
    paramVca.amountAM = r->valeur1;
    vca[n].Parametrage(&paramVca, kCodeVcaAmountAM);
}

void CModZelk::CommandeVolumeVca(ParamModZelk* r, long n)
{
    // Volume and clip are two separate commands sent on the same record, in this order; volumeVca
    // is in dB, so minus infinity can reach it.
    paramVca.volume = r->volumeVca;
    vca[n].Parametrage(&paramVca, kCodeVcaVolume);
    paramVca.clip = r->option;
    vca[n].Parametrage(&paramVca, kCodeVcaClip);
}

void CModZelk::CommandeTriggDelai(ParamModZelk* r)
{
    paramTriggDelai.delai1 = r->delaiTrigg1;
    paramTriggDelai.delai2 = r->delaiTrigg2;
    paramTriggDelai.mode = r->modeDelaiTrigg;
    triggDelai.Parametrage(&paramTriggDelai, CDualTriggDelai::kCodeReglages);
}

void CModZelk::CommandeNoise(ParamModZelk* r)
{
    paramNoise.frequenceBas = r->coupurePasseBas;
    paramNoise.frequenceHaut = r->coupurePasseHaut;
    noise.Parametrage(&paramNoise, CNoise::kCodeCoupures);
}

// ---- Bus effects: delay, chorus and phaser ----

void CModZelk::CommandeDelai(ParamModZelk* r, long bus)
{
    // paramDelai is shared by both buses, so any field this function does not write keeps what the
    // other bus's command left.
    paramDelai.tempsGauche = r->tempsGauche;
    paramDelai.reinjectionGauche = r->reinjectionGauche;
    paramDelai.tempsDroit = r->tempsDroit;
    paramDelai.reinjectionDroite = r->reinjectionDroite;
    paramDelai.croiseeDroite = r->croiseeDroite;
    paramDelai.croiseeGauche = r->croiseeGauche;
    paramDelai.synchroTempo = r->synchroTempo;
    paramDelai.tempo = r->tempo;
    paramDelai.diviseurGauche = r->diviseurGauche;
    paramDelai.diviseurDroit = r->diviseurDroit;
    // The second bus's delay keeps the dry level the first one's command left.
    if (bus == 0)
        paramDelai.niveauDirect = r->niveauDirect;
    paramDelai.niveauEffet = r->niveauEffet;
    delais[bus].Parametrage(&paramDelai, CDelai::kCodeDelai);
    delaiBus[bus] = r->actif;
    // The global dry gain follows r->niveauDirect from either bus, whichever command came last.
    gainDirectDelai = GainLineaire(r->niveauDirect, gainDirectDelai);
    // DemandeLignes follows the change of the bus switch.
    DemandeLignes();
}

void CModZelk::CommandeChorus(ParamModZelk* r, long bus)
{
    // The chorus reads effet4 as its stereo speed, which the phaser does not.
    paramChorus.voix = r->typeEffet;
    paramChorus.profondeur = r->effet1;
    paramChorus.delai = r->effet2;
    paramChorus.vitesse = r->effet3;
    paramChorus.vitesseStereo = r->effet4;
    paramChorus.largeurStereo = r->effet5;
    paramChorus.niveauEffet = r->niveauEffet;
    paramChorus.niveauDirect = r->niveauDirect;
    chorus[bus].Parametrage(&paramChorus, CChorus::kCodeChorus);
}

void CModZelk::CommandePhaser(ParamModZelk* r, long bus)
{
    // The phaser takes its feedback from resonance and skips effet4; the float table for its rows
    // leaves effet4 out as well.
    paramPhaser.nbrEtages = r->typeEffet;
    paramPhaser.profondeur = r->effet1;
    paramPhaser.frequence = r->effet2;
    paramPhaser.vitesse = r->effet3;
    paramPhaser.largeurStereo = r->effet5;
    paramPhaser.reinjection = r->resonance;
    paramPhaser.niveauEffet = r->niveauEffet;
    paramPhaser.niveauDirect = r->niveauDirect;
    phasers[bus].Parametrage(&paramPhaser, CPhaser::kCodePhaser);
}

// ---- Modulation sources: LFO, sequencer, follower, sample and hold ----

void CModZelk::CommandeLfo(ParamModZelk* r, long n)
{
    paramLfo.rate = r->vitesse;
    paramLfo.width = r->largeurLfo;
    paramLfo.delai = r->retardLfo;
    paramLfo.fade = r->fonduLfo;
    paramLfo.amountFM = r->valeur1;
    paramLfo.amountPWM = r->valeur2;
    paramLfo.syncTempo = r->synchroTempo;
    paramLfo.tempo = r->tempo;
    // The tempo ratio comes from diviseurGauche, the same field the delay uses for its left
    // divider.
    paramLfo.rapportTempo = r->diviseurGauche;
    lfo[n].Parametrage(&paramLfo, CLfo::kCodeReglages);
}

void CModZelk::CommandePasSequenceur(ParamModZelk* r)
{
    // One step is written at a time: its number, its three row values and its four options.
    paramSequenceur.numPas = r->pas;
    paramSequenceur.ligne1 = r->valeurPas1;
    paramSequenceur.ligne2 = r->valeurPas2;
    paramSequenceur.ligne3 = r->valeurPas3;
    paramSequenceur.duree = r->optionPas1;
    paramSequenceur.pasSuivant = r->optionPas2;
    paramSequenceur.liaison = r->optionPas3;
    paramSequenceur.repetition = r->optionPas4;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodePas);
}

void CModZelk::CommandeReglagesSequenceur(ParamModZelk* r)
{
    paramSequenceur.tempsGlissement[0] = r->glisse1;
    paramSequenceur.tempsGlissement[1] = r->glisse2;
    paramSequenceur.tempsGlissement[2] = r->glisse3;
    paramSequenceur.tempsGlissement[3] = r->glisse4;
    paramSequenceur.rate = r->vitesse;
    paramSequenceur.amountFM = r->valeur1;
    paramSequenceur.tempsSustain = r->tenue;
    // The output-4 mode and the back-and-forth switch are whole-number fields that the float check
    // does not cover.
    paramSequenceur.modeSortie4 = r->choixSequence;
    paramSequenceur.syncTempo = r->synchroTempo;
    paramSequenceur.tempo = r->tempo;
    paramSequenceur.rapportTempo = r->diviseurGauche;
    paramSequenceur.allerRetour = r->optionSequence;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeReglages);
}

void CModZelk::CommandePasEtLigneSequenceur(ParamModZelk* r)
{
    // Two commands in order: the current step is set from pas, then numPas is reused to carry the
    // row from canal, so the record is left holding the row.
    paramSequenceur.numPas = r->pas;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodePasCourant);
    paramSequenceur.numPas = r->canal;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeLigne);
}

void CModZelk::CommandeSuiveur(ParamModZelk* r, long n)
{
    // The attack time and threshold are both checked as finite before this runs.
    paramSuiveur.temps = r->tempsAttaque;
    paramSuiveur.seuil = r->seuil;
    paramSuiveur.suiviLente = r->valeur;
    suiveurs[n].Parametrage(&paramSuiveur, CSuiveur::kCodeReglages);
}

void CModZelk::CommandeSample(ParamModZelk* r, long n)
{
    // The same rate, glide time and FM amount are sent together to sample n (0 or 1).
    paramSample.rate = r->vitesse;
    paramSample.syncTrigg = r->option;
    paramSample.tempsGlissement = r->tempsGlissando;
    paramSample.amountFM = r->valeur1;
    samples[n].Parametrage(&paramSample, CSample::kCodeReglages);
}

// ---- Voice processors: ring modulator, shifter, formant filter ----

void CModZelk::CommandeRingMod(ParamModZelk* r)
{
    // The record's valeur field carries a different value for each of the three commands, so each
    // one is set just before its own send.
    paramRingMod.frequence = r->vitesse;
    paramRingMod.valeur = r->niveau;
    paramRingMod.mode = r->valeur;
    ringMod.Parametrage(&paramRingMod, CRingMod::kCodeReglages);
    paramRingMod.valeur = r->valeur1;
    ringMod.Parametrage(&paramRingMod, CRingMod::kCodeAmountFM);
    paramRingMod.valeur = r->valeur2;
    ringMod.Parametrage(&paramRingMod, CRingMod::kCodeAmountProfondeur);
}

void CModZelk::CommandeBodshift(ParamModZelk* r)
{
    paramBodshift.frequence = r->vitesse;
    paramBodshift.mixage = r->niveau;
    paramBodshift.gamme = r->gamme;
    // The settings and the modulation amounts go out as two commands on the same record.
    bodshift.Parametrage(&paramBodshift, CBodshift::kCodeReglage);
    paramBodshift.quantiteMod1 = r->valeur1;
    paramBodshift.quantiteMod2 = r->valeur2;
    paramBodshift.quantiteMod3 = r->valeur3;
    bodshift.Parametrage(&paramBodshift, CBodshift::kCodeQuantites);
}

void CModZelk::CommandeBandeFormant(ParamModZelk* r)
{
    // canal picks the formant band; the band's values and then its modulation amounts are sent in
    // that order.
    paramFormant.indice = r->canal;
    paramFormant.frequence = r->frequenceHz;
    paramFormant.gain = r->gainDb;
    paramFormant.resonance = r->resonance;
    formant.Parametrage(&paramFormant, CFormant::kCodeBande);
    paramFormant.modFrequence = r->valeur1;
    paramFormant.modGain = r->valeur2;
    paramFormant.modResonance = r->valeur3;
    formant.Parametrage(&paramFormant, CFormant::kCodeModBande);
}

void CModZelk::CommandeVoyelleFormant(ParamModZelk* r)
{
    paramFormant.modVoyelle = r->valeur4;
    // reserve1 takes the integer field valeur, which the float check does not cover.
    paramFormant.reserve1 = r->valeur;
    paramFormant.voyelle = r->valeurNormee;
    formant.Parametrage(&paramFormant, CFormant::kCodeVoyelle);
}

// ---- Sequencer chord rows and the voice spread ----

void CModZelk::ChangeRangeeAccord(long& rangee, long nouvelle)
{
    // The sequencer computes its chord ratios only while someone uses them.
    if (rangee == 0 && nouvelle != 0)
        sequenceur.DemandeSortieAccord();
    else if (rangee != 0 && nouvelle == 0)
        sequenceur.LibereSortieAccord();
    // The row is stored only after the comparison, which needs the old value: 0 → 2 asks for the
    // chord output, 2 → 3 changes nothing, and 3 → 0 releases it, so each request is matched by
    // one release.
    rangee = nouvelle;
}

// Each spread draws the same sequence from the generator's state after Init:
// the spread is the amount's alone, not the count of commands before it, so
// a patch restored into a new engine spreads its voices as the original did.
void CModZelk::EtaleVoies(float accordage)
{
    // The pan spread: accordage 0 still gives 0.01, and accordage 1 gives about 0.11.
    const double c = static_cast<double>(0.1f * accordage + 0.01f);
    double x = derive;
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        // A logistic step: while facteurDerive and derive lie in 0..1, x stays in 0..1, and each
        // slot gets the next value.
        x = 4.0 * facteurDerive * x * (1.0 - x);
        // Slot i is tuned up by i x 0.03125 x 0.22 x spread, on top of its drift.
        const double etalement = static_cast<double>(voie) * 0.03125 * static_cast<double>(accordage) * 0.22 + 1.0;
        // The drift x × kProfondeurDetune is rounded to float before the spread is added.
        detuneVoie[voie] = static_cast<float>(static_cast<double>(static_cast<float>(x * kProfondeurDetune)) + etalement);
        // The left and right gains always sum to 1: with x = 0.5 and c = 0.11 they are 0.555 and
        // 0.445.
        gainGaucheVoie[voie] = static_cast<float>(x * c + 0.5);
        gainDroitVoie[voie] = static_cast<float>(0.5 - x * c);
    }
}
