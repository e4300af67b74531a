// The engine's command dispatcher: one code, the record fields it names, and
// the module record and module command (or engine state) they reach.
#include <algorithm>
#include <cmath>

#include "CModZelk.h"

namespace
{
// Oscillator commands (the module's own codes).
constexpr long kCmdOscGammeBasse = 5;
constexpr long kCmdOscDerive = 6;
constexpr long kCmdOscProfondeursFm = 7;
constexpr long kCmdOscProfondeursPwm = 8;
constexpr long kCmdOscSourceCommune = 9;
constexpr long kCmdOscValeur = 10;

constexpr long kEvenementNoteOn = 3;  // `valeur` of command 1 for a note on

// Range factors of command 16's `gamme` 0..5: the lowest range is the
// oscillator's low range, 10 octaves down.
constexpr float kFacteursGamme[6] = {1.0f / 1024.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// Drift given to the oscillators and filters by command 128.
constexpr float kLissageDerive = 2.0e-6f;
constexpr float kEchelleDerive = 10.0f;

// Voice spread of command 121.
constexpr double kProfondeurDetune = 0.0001;

// Index of a knob 0..1 into a table of n + 1 steps: the knob times n in
// double precision, truncated. The caller keeps knobs in 0..1; a value
// outside (or NaN) still lands on a table entry instead of reading past it.
long IndexBouton(float bouton, long n)
{
    const double x = static_cast<double>(bouton) * static_cast<double>(n);
    if (!(x > 0.0))
        return 0;
    if (x >= static_cast<double>(n))
        return n;
    return static_cast<long>(x);
}
}  // namespace

long CModZelk::Parametrage(ParamModZelk* r, long code)
{
    switch (code)
    {
    case 1:
        CommandeNote(r);
        break;

    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        CommandeAdsr(r, code - 2);
        break;

    case 16:
        CommandeOscillateur(r);
        break;

    case 17:
    case 18:
    case 19:
    case 20:
        CommandeFiltre(r, code - 17);
        break;

    case 21:
        CommandeNiveauMixe(r);
        break;
    case 22:
        CommandeModulationMixe(r);
        break;
    case 23:
        CommandeLienMixe(r);
        break;

    case 24:
        ChoixModeJeu(r->modeJeu);
        break;

    case 26:
        ChgtFreqEch(r->freqEch);
        break;

    case 27:
    case 28:
    case 29:
    case 30:
        CommandeZone(r, code - 26);
        break;

    case 31:
        CommandeGlissando(r);
        break;

    case 34:
        CommandePlageBend(r);
        break;

    case 36:
        CommandeBend(r->bend);
        break;

    case 37:
        molette = r->molette;
        break;

    case 38:
        CommandePads(r);
        break;

    case 39:
        CommandeLimiteRelease(r->limiteRelease);
        break;

    case 41:
        AfterTouch(r->note, r->pression);
        break;

    case 42:
    case 43:
    case 44:
    case 45:
        CommandeProfondeursFiltre(r, code - 42);
        break;

    case 46:
        CommandeProfondeursFmOsc(r);
        break;
    case 47:
        CommandeProfondeursPwmOsc(r);
        break;

    case 48:
    case 49:
        CommandeAmVca(r, code - 48);
        break;

    case 60:
        gainsPan[0] = r->panBus1;
        gainsPan[2] = r->panBus2;
        break;
    case 61:
        gainsPan[1] = r->panBus1;
        gainsPan[3] = r->panBus2;
        break;

    case 64:
    case 65:
        CommandeBancFiltres(r, code - 64);
        break;

    case 66:
    case 67:
        CommandeVolumeVca(r, code - 66);
        break;

    case 68:
        CommandeTriggDelai(r);
        break;

    case 70:
        CommandeNoise(r);
        break;

    case 73:
        CommandeDelai(r, 0);
        break;
    case 80:
        CommandeDelai(r, 1);
        break;

    case 81:
    case 82:
        CommandeChorus(r, code - 81);
        break;

    case 83:
    case 84:
        CommandeLfo(r, code - 83);
        break;

    case 85:
        CommandePasSequenceur(r);
        break;
    case 86:
        CommandeReglagesSequenceur(r);
        break;
    case 87:
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeDepart);
        break;
    case 88:
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeArret);
        break;
    case 89:
        CommandePasEtLigneSequenceur(r);
        break;
    case 90:
        paramSequenceur.numPas = r->pas;
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeLigne);
        break;

    case 96:
    case 97:
    case 98:
    case 99:
        ChangeRangeeAccord(reglageFiltre[code - 96].rangeeAccord, r->rangeeAccord);
        break;
    case 100:
        ChangeRangeeAccord(reglageOsc[BorneVoie(r->index, nbrOscillateurs)].rangeeAccord, r->rangeeAccord);
        break;

    case 101:
        CommandePolyphonie(r->nbrVoies);
        break;

    case 102:
        CommandeValeurOscillateurs();
        break;

    case 103:
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport1), r->valeur != 0 ? 1 : 0, voieMono);
        break;
    case 104:
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport2), r->valeur != 0 ? 1 : 0, voieMono);
        break;

    case 105:
        la440 = r->valeur;
        break;

    case 112:
        PedaleSustain(r->valeur);
        break;

    case 114:
    case 115:
    case 116:
    case 117:
        CommandeSuiveur(r, code - 114);
        break;

    case 118:
    case 119:
        CommandeSample(r, code - 118);
        break;

    case 120:
        CommandeRingMod(r);
        break;

    case 121:
        EtaleVoies(r->accordage);
        break;

    case 128:
        CommandeDerive(r->accordage);
        break;

    case 129:
        CommandeBandeFormant(r);
        break;

    case 130:
        CommandeBodshift(r);
        break;

    case 131:
    case 132:
        CommandePhaser(r, code - 131);
        break;

    case 133:
        choixChorus = r->valeur;
        break;

    case 134:
    case 135:
        effetBus[code - 134] = r->actif;
        break;

    case 136:
        accordGeneral = r->accordage;
        volumeCible = std::pow(10.0f, 0.05f * r->niveau);
        break;

    case 137:
        CommandeVoyelleFormant(r);
        break;

    default:
        break;
    }
    return 0;
}

// ---- Notes, play modes and performance controls ----

void CModZelk::CommandeNote(ParamModZelk* r)
{
    evenementNote = 1;
    if (r->valeur == kEvenementNoteOn)
    {
        if (modePoly == 1)
            NoteOnPolyphonique(r);
        else
            NoteOnMonophonique(r);
    }
    else
    {
        if (modePoly == 1)
            NoteOffPolyphonique(r);
        else
            NoteOffMonophonique(r);
    }
}

void CModZelk::CommandeGlissando(ParamModZelk* r)
{
    glissandoToujours = r->glissandoToujours;
    sansRetrigg = r->sansRetrigg;
    glissandoActif = r->actif;
    // A step of exactly 1.0 key per block means no glide at all.
    vitesseGlissando = r->tempsGlissando == 0.0f ? 1.0f : 127.0f / (r->tempsGlissando * 10.0f);
}

// The step is stated per 44-sample block at 44.1 kHz; at a higher rate the
// blocks come faster, so the step shrinks in proportion and the glide keeps
// its time in milliseconds. At 44.1 kHz the factor is exactly 1.
float CModZelk::PasGlissando() const
{
    constexpr float kFrequenceReference = 44100.0f;
    return vitesseGlissando * (kFrequenceReference / frequenceEch);
}

void CModZelk::CommandePlageBend(ParamModZelk* r)
{
    baseBendOsc = tables.Bend48()[IndexBouton(r->plageBendOsc, TablesPartagees::kTailleBend48 - 1)];
    baseBendFiltre = r->baseBendFiltre;
}

void CModZelk::CommandePads(ParamModZelk* r)
{
    pad[0] = r->valeur1;
    pad[1] = r->valeur2;
    pad[2] = r->valeur3;
    pad[3] = r->valeur4;
}

void CModZelk::CommandeLimiteRelease(long limite)
{
    if (limite <= 0)
        limiteRelease = 1;
    else if (limite >= nbrVoiesActives)
        limiteRelease = nbrVoiesActives - 1;
    else
        limiteRelease = limite;
}

void CModZelk::CommandePolyphonie(long nbrVoies)
{
    nbrVoiesPoly = std::min(nbrVoies, kNbrVoiesMax);
    if (modePoly == 1 || modeUnisson == 1)
        ProgPolyphonique(nbrVoiesPoly);
}

// ---- Envelopes ----

void CModZelk::CommandeAdsr(ParamModZelk* r, long n)
{
    paramAdsr.tempsAttaque = r->tempsAttaque;
    paramAdsr.tempsSlop = r->tempsSlop;
    paramAdsr.tempsDecay = r->tempsDecay;
    paramAdsr.tempsRelease = r->tempsRelease;
    paramAdsr.niveauSlop = r->niveauSlop;
    paramAdsr.niveauSustain = r->niveauSustain;
    paramAdsr.bouclage = r->bouclage;
    paramAdsr.retrigg = r->retrigg;
    paramAdsr.constante = r->constanteAdsr;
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
    adsr[n].Parametrage(&paramAdsr, kCodeAdsrParametres);
    if (enveloppeVca)
    {
        // The infinite-release switch of the amplifiers' envelopes reaches all eight.
        paramAdsr.releaseInfinie = r->valeur;
        for (CAdsr& a : adsr)
            a.Parametrage(&paramAdsr, kCodeAdsrReleaseInfinie);
    }
}

// ---- Oscillators ----

void CModZelk::CommandeOscillateur(ParamModZelk* r)
{
    const long o = BorneVoie(r->index, nbrOscillateurs);
    ReglageOsc& reglage = reglageOsc[o];
    reglage.zoneClavier = r->zoneClavier;

    // The width goes back to the caller clamped, as the editor shows it.
    float largeur = r->largeur;
    if (!(largeur >= 0.0f))  // NaN too: a NaN width would stick in the oscillator
        largeur = 0.0f;
    if (largeur > 0.5f)
        largeur = 0.5f;
    r->largeur = largeur;
    reglage.largeur = largeur;

    const std::vector<float>& pas = r->echelleQuartes != 0 ? tables.Quartes25() : tables.DemiTons25();
    const float rapport = pas[IndexBouton(r->transposition, TablesPartagees::kTailleQuartes25 - 1)];
    reglage.rapport = rapport;
    if (r->gamme >= 0 && r->gamme <= 5)
    {
        const float demiTons = tables.DemiTons25()[IndexBouton(r->accordOsc, TablesPartagees::kTailleDemiTons25 - 1)];
        reglage.gammeBasse = r->gamme == 0 ? 1 : 0;
        reglage.rapport = demiTons * (rapport * kFacteursGamme[r->gamme]);
        reglage.accordage = r->accordage;
    }
    reglage.modeSynchro = r->modeSynchro;

    paramOscillateur.gammeBasse = reglage.gammeBasse;
    oscillateurs[o].Parametrage(&paramOscillateur, kCmdOscGammeBasse);

    reglage.suiviClavier = r->suiviClavier;
    paramOscillateur.sourceCommune = r->suiviClavier == 0 ? 1 : 0;
    oscillateurs[o].Parametrage(&paramOscillateur, kCmdOscSourceCommune);
}

void CModZelk::CommandeProfondeursFmOsc(ParamModZelk* r)
{
    const long o = BorneVoie(r->index, nbrOscillateurs);
    paramOscillateur.profondeurFm[0] = r->valeur1;
    paramOscillateur.profondeurFm[1] = r->valeur2;
    paramOscillateur.profondeurFm[2] = r->valeur3;
    paramOscillateur.profondeurFm[3] = r->valeur4;
    paramOscillateur.profondeurFm[4] = r->valeur5;
    oscillateurs[o].Parametrage(&paramOscillateur, kCmdOscProfondeursFm);
}

void CModZelk::CommandeProfondeursPwmOsc(ParamModZelk* r)
{
    const long o = BorneVoie(r->index, nbrOscillateurs);
    paramOscillateur.profondeurPwm[0] = r->valeur1;
    paramOscillateur.profondeurPwm[1] = r->valeur2;
    oscillateurs[o].Parametrage(&paramOscillateur, kCmdOscProfondeursPwm);
}

void CModZelk::CommandeValeurOscillateurs()
{
    // The oscillators accept command 10 and do nothing with it; their
    // record has no field for the value.
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, kCmdOscValeur);
}

void CModZelk::CommandeDerive(float accordage)
{
    paramOscillateur.lissageDerive = kLissageDerive;
    paramOscillateur.profondeurDerive = kEchelleDerive * accordage;
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, kCmdOscDerive);
    // Filter 4 has no drift of its own.
    paramFiltrage.lissageDerive = kLissageDerive;
    paramFiltrage.profondeurDerive = kEchelleDerive * accordage;
    for (long k = 0; k < 3; ++k)
        filtres[k].Parametrage(&paramFiltrage, CFiltrage::kCmdDerive);
}

// ---- Filters and the filter bank ----

void CModZelk::CommandeFiltre(ParamModZelk* r, long k)
{
    ReglageFiltre& reglage = reglageFiltre[k];
    reglage.type = r->typeFiltre;
    reglage.resonance = r->resonance;
    reglage.frequence = r->frequenceHz;
    reglage.valeurNormee = r->valeurNormee;
    reglage.gainDb = r->gainDb;
    reglage.zoneClavier = r->zoneClavier;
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
    filtres[k].Parametrage(&paramFiltrage, CFiltrage::kCmdProfondeurs);
}

void CModZelk::CommandeBancFiltres(ParamModZelk* r, long bus)
{
    paramResonnateur.bande = r->index;
    paramResonnateur.gainDb = r->gainBande;
    paramResonnateur.qualite = r->qualiteBande;
    resonnateurs[bus].Parametrage(&paramResonnateur, CResonnateur::kCodeBande);
    bancBus[bus] = r->actif;
}

// ---- Keyboard follow and pitch bend ----

void CModZelk::CommandeZone(ParamModZelk* r, long zone)
{
    ZoneSuivi& z = suiviClavier.Zone(zone);
    z.seuil = r->seuilZone;
    z.pivot = r->pivotZone;
    z.pente = r->penteZone;
    z.triggBas = r->triggBasZone;
    z.triggHaut = r->triggHautZone;
    z.portamento = r->portamentoZone != 0 ? 1 : 0;
    z.quantise = (r->portamentoZone != 0 && r->portamentoZone != 1) ? 1 : 0;
    z.bend = r->bendZone != 0 ? 1 : 0;
    z.signeBend = (r->bendZone != 0 && r->bendZone != 1) ? -1.0f : 1.0f;
}

void CModZelk::CommandeBend(float bend)
{
    // Source 0 (no keyboard tracking) and zones with bend off never bend.
    auto facteur = [this, bend](long zone, float base) {
        if (!SuiviClavier::EstZone(zone) || suiviClavier.Zone(zone).bend == 0)
            return 1.0f;
        const double exposant = static_cast<double>(bend) * static_cast<double>(suiviClavier.Zone(zone).signeBend);
        return static_cast<float>(std::pow(static_cast<double>(base), exposant));
    };
    for (long i = 0; i < kNbrOscillateurs; ++i)
        bendOsc[i] = facteur(reglageOsc[i].zoneClavier, baseBendOsc);
    for (long k = 0; k < kNbrFiltres; ++k)
        bendFiltre[k] = facteur(reglageFiltre[k].zoneClavier, baseBendFiltre);
}

// ---- Mixer, amplifiers, trigger delay and noise ----

void CModZelk::CommandeNiveauMixe(ParamModZelk* r)
{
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
    paramVca.amountAM = r->valeur1;
    vca[n].Parametrage(&paramVca, kCodeVcaAmountAM);
}

void CModZelk::CommandeVolumeVca(ParamModZelk* r, long n)
{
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
    gainDirectDelai = std::pow(10.0f, 0.05f * r->niveauDirect);
}

void CModZelk::CommandeChorus(ParamModZelk* r, long bus)
{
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
    paramLfo.rapportTempo = r->diviseurGauche;
    lfo[n].Parametrage(&paramLfo, CLfo::kCodeReglages);
}

void CModZelk::CommandePasSequenceur(ParamModZelk* r)
{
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
    paramSequenceur.modeSortie4 = r->choixSequence;
    paramSequenceur.syncTempo = r->synchroTempo;
    paramSequenceur.tempo = r->tempo;
    paramSequenceur.rapportTempo = r->diviseurGauche;
    paramSequenceur.allerRetour = r->optionSequence;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeReglages);
}

void CModZelk::CommandePasEtLigneSequenceur(ParamModZelk* r)
{
    paramSequenceur.numPas = r->pas;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodePasCourant);
    paramSequenceur.numPas = r->canal;
    sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeLigne);
}

void CModZelk::CommandeSuiveur(ParamModZelk* r, long n)
{
    paramSuiveur.temps = r->tempsAttaque;
    paramSuiveur.seuil = r->seuil;
    paramSuiveur.suiviLente = r->valeur;
    suiveurs[n].Parametrage(&paramSuiveur, CSuiveur::kCodeReglages);
}

void CModZelk::CommandeSample(ParamModZelk* r, long n)
{
    paramSample.rate = r->vitesse;
    paramSample.syncTrigg = r->option;
    paramSample.tempsGlissement = r->tempsGlissando;
    paramSample.amountFM = r->valeur1;
    samples[n].Parametrage(&paramSample, CSample::kCodeReglages);
}

// ---- Voice processors: ring modulator, shifter, formant filter ----

void CModZelk::CommandeRingMod(ParamModZelk* r)
{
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
    bodshift.Parametrage(&paramBodshift, CBodshift::kCodeReglage);
    paramBodshift.quantiteMod1 = r->valeur1;
    paramBodshift.quantiteMod2 = r->valeur2;
    paramBodshift.quantiteMod3 = r->valeur3;
    bodshift.Parametrage(&paramBodshift, CBodshift::kCodeQuantites);
}

void CModZelk::CommandeBandeFormant(ParamModZelk* r)
{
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
    rangee = nouvelle;
}

void CModZelk::EtaleVoies(float accordage)
{
    const double c = static_cast<double>(0.1f * accordage + 0.01f);
    double x = derive;
    for (long voie = 0; voie < kNbrVoiesMax; ++voie)
    {
        x = 4.0 * facteurDerive * x * (1.0 - x);
        // Slot i is tuned up by i x 0.03125 x 0.22 x spread, on top of its drift.
        const double etalement = static_cast<double>(voie) * 0.03125 * static_cast<double>(accordage) * 0.22 + 1.0;
        detuneVoie[voie] = static_cast<float>(static_cast<double>(static_cast<float>(x * kProfondeurDetune)) + etalement);
        gainGaucheVoie[voie] = static_cast<float>(x * c + 0.5);
        gainDroitVoie[voie] = static_cast<float>(0.5 - x * c);
    }
    derive = x;
}
