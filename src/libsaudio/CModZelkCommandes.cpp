// The engine's command dispatcher: one code, the record fields it names, and
// the module record and module command (or engine state) they reach.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "CModZelk.h"
#include "CodesZelk.h"

namespace
{
// Range factors of kOscillateur's `gamme` 0..5: the lowest range is the
// oscillator's low range, 10 octaves down.
constexpr float kFacteursGamme[6] = {1.0f / 1024.0f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f};

// Drift given to the oscillators and filters by kDerive.
constexpr float kLissageDerive = 2.0e-6f;
constexpr float kEchelleDerive = 10.0f;

using Champ = float ParamModZelk::*;
using P = ParamModZelk;

// The float fields each command reads, by family of consecutive codes, and
// those of them that are levels in dB, where minus infinity is silence (an
// exact gain of 0). The knobs the engine bounds itself (pulse width,
// transposition and semitone knobs, bend range) are left out: they land on
// their ends as they always did. Codes not listed read no float.
struct FlottantsLus
{
    long premier, dernier;
    Champ finis[9];
    Champ decibels[6];
};

constexpr FlottantsLus kFlottantsLus[] = {
    {CodeZelk::kAdsr1, CodeZelk::kAdsr2,
     {&P::tempsAttaque, &P::tempsSlop, &P::tempsDecay, &P::tempsRelease, &P::niveauSlop, &P::niveauSustain}, {}},
    {CodeZelk::kAdsr3, CodeZelk::kAdsr8,
     {&P::tempsAttaque, &P::tempsSlop, &P::tempsDecay, &P::tempsRelease, &P::niveauSlop, &P::niveauSustain, &P::seuil,
      &P::reserveAdsr},
     {}},
    {CodeZelk::kOscillateur, CodeZelk::kOscillateur, {&P::accordage}, {}},
    {CodeZelk::kFiltre1, CodeZelk::kFiltre4, {&P::resonance, &P::frequenceHz, &P::valeurNormee, &P::gainDb}, {}},
    {CodeZelk::kNiveauMixe, CodeZelk::kNiveauMixe, {}, {&P::niveau}},
    {CodeZelk::kModulationMixe, CodeZelk::kModulationMixe, {&P::niveau}, {}},
    {CodeZelk::kFrequenceEch, CodeZelk::kFrequenceEch, {&P::freqEch}, {}},
    {CodeZelk::kZone1, CodeZelk::kZone4, {&P::penteZone}, {}},
    {CodeZelk::kGlissando, CodeZelk::kGlissando, {&P::tempsGlissando}, {}},
    {CodeZelk::kPlagesBend, CodeZelk::kPlagesBend, {&P::baseBendFiltre}, {}},
    {CodeZelk::kBend, CodeZelk::kBend, {&P::bend}, {}},
    {CodeZelk::kMolette, CodeZelk::kMolette, {&P::molette}, {}},
    {CodeZelk::kPads, CodeZelk::kPads, {&P::valeur1, &P::valeur2, &P::valeur3, &P::valeur4}, {}},
    {CodeZelk::kAfterTouch, CodeZelk::kAfterTouch, {&P::pression}, {}},
    {CodeZelk::kProfondeursFiltre1, CodeZelk::kProfondeursFmOsc,
     {&P::valeur1, &P::valeur2, &P::valeur3, &P::valeur4, &P::valeur5}, {}},
    {CodeZelk::kProfondeursPwmOsc, CodeZelk::kProfondeursPwmOsc, {&P::valeur1, &P::valeur2}, {}},
    {CodeZelk::kAmVca1, CodeZelk::kAmVca2, {&P::valeur1}, {}},
    {CodeZelk::kPanGauche, CodeZelk::kPanDroit, {&P::panBus1, &P::panBus2}, {}},
    {CodeZelk::kBancFiltresBus1, CodeZelk::kBancFiltresBus2, {&P::gainBande, &P::qualiteBande}, {}},
    {CodeZelk::kVolumeVca1, CodeZelk::kVolumeVca2, {}, {&P::volumeVca}},
    {CodeZelk::kTriggDelai, CodeZelk::kTriggDelai, {&P::delaiTrigg1, &P::delaiTrigg2}, {}},
    {CodeZelk::kNoise, CodeZelk::kNoise, {&P::coupurePasseBas, &P::coupurePasseHaut}, {}},
    {CodeZelk::kDelaiBus1, CodeZelk::kDelaiBus1, {&P::tempsGauche, &P::tempsDroit, &P::tempo},
     {&P::reinjectionGauche, &P::reinjectionDroite, &P::croiseeDroite, &P::croiseeGauche, &P::niveauDirect,
      &P::niveauEffet}},
    {CodeZelk::kDelaiBus2, CodeZelk::kDelaiBus2, {&P::tempsGauche, &P::tempsDroit, &P::tempo},
     {&P::reinjectionGauche, &P::reinjectionDroite, &P::croiseeDroite, &P::croiseeGauche, &P::niveauDirect,
      &P::niveauEffet}},
    {CodeZelk::kChorusBus1, CodeZelk::kChorusBus2, {&P::effet1, &P::effet2, &P::effet3, &P::effet4, &P::effet5},
     {&P::niveauEffet, &P::niveauDirect}},
    {CodeZelk::kLfo1, CodeZelk::kLfo2,
     {&P::vitesse, &P::largeurLfo, &P::retardLfo, &P::fonduLfo, &P::valeur1, &P::valeur2, &P::tempo}, {}},
    {CodeZelk::kPasSequenceur, CodeZelk::kPasSequenceur, {&P::valeurPas1, &P::valeurPas2, &P::valeurPas3}, {}},
    {CodeZelk::kReglagesSequenceur, CodeZelk::kReglagesSequenceur,
     {&P::glisse1, &P::glisse2, &P::glisse3, &P::glisse4, &P::vitesse, &P::valeur1, &P::tenue, &P::tempo}, {}},
    {CodeZelk::kSuiveur1, CodeZelk::kSuiveur4, {&P::tempsAttaque, &P::seuil}, {}},
    {CodeZelk::kSample1, CodeZelk::kSample2, {&P::vitesse, &P::tempsGlissando, &P::valeur1}, {}},
    {CodeZelk::kRingMod, CodeZelk::kRingMod, {&P::vitesse, &P::niveau, &P::valeur1, &P::valeur2}, {}},
    {CodeZelk::kEtalementVoies, CodeZelk::kEtalementVoies, {&P::accordage}, {}},
    {CodeZelk::kDerive, CodeZelk::kDerive, {&P::accordage}, {}},
    {CodeZelk::kBandeFormant, CodeZelk::kBandeFormant,
     {&P::frequenceHz, &P::gainDb, &P::resonance, &P::valeur1, &P::valeur2, &P::valeur3}, {}},
    {CodeZelk::kBodshift, CodeZelk::kBodshift, {&P::vitesse, &P::niveau, &P::valeur1, &P::valeur2, &P::valeur3}, {}},
    {CodeZelk::kPhaserBus1, CodeZelk::kPhaserBus2, {&P::resonance, &P::effet1, &P::effet2, &P::effet3, &P::effet5},
     {&P::niveauEffet, &P::niveauDirect}},
    {CodeZelk::kVolumeGeneral, CodeZelk::kVolumeGeneral, {&P::accordage}, {&P::niveau}},
    {CodeZelk::kVoyelleFormant, CodeZelk::kVoyelleFormant, {&P::valeur4, &P::valeurNormee}, {}},
};

// Row of kFlottantsLus for each code, -1 for the codes that read no float.
using IndexFlottants = std::array<signed char, CodeZelk::kDernierCode + 1>;
constexpr IndexFlottants ConstruitIndexFlottants()
{
    IndexFlottants t{};
    for (signed char& x : t)
        x = -1;
    for (std::size_t i = 0; i < std::size(kFlottantsLus); ++i)
        for (long code = kFlottantsLus[i].premier; code <= kFlottantsLus[i].dernier; ++code)
            t[static_cast<std::size_t>(code)] = static_cast<signed char>(i);
    return t;
}
constexpr IndexFlottants kIndexFlottants = ConstruitIndexFlottants();

// Whether the float fields that command `code` reads are usable.
bool ValeursFinies(const ParamModZelk& r, long code)
{
    if (code < 0 || code > CodeZelk::kDernierCode || kIndexFlottants[static_cast<std::size_t>(code)] < 0)
        return true;
    const FlottantsLus& f = kFlottantsLus[kIndexFlottants[static_cast<std::size_t>(code)]];
    for (Champ c : f.finis)
        if (c != nullptr && !std::isfinite(r.*c))
            return false;
    for (Champ c : f.decibels)
        if (c != nullptr && (std::isnan(r.*c) || r.*c == std::numeric_limits<float>::infinity()))
            return false;
    return true;
}

// Linear gain of a level in dB. A level so high that the gain overflows
// keeps the previous gain: the smoothing towards an infinite target would
// compute inf - inf and hold NaN for good.
float GainLineaire(float db, float precedent)
{
    const float gain = std::pow(10.0f, 0.05f * db);
    return std::isfinite(gain) ? gain : precedent;
}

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
    // A NaN or an infinity would settle in a module's state and break the
    // sound until the next restart: such a command is refused whole.
    if (!ValeursFinies(*r, code))
        return 0;
    using namespace CodeZelk;
    switch (code)
    {
    case kNote:
        CommandeNote(r);
        break;

    case kAdsr1:
    case kAdsr2:
    case kAdsr3:
    case kAdsr4:
    case kAdsr5:
    case kAdsr6:
    case kAdsr7:
    case kAdsr8:
        CommandeAdsr(r, code - kAdsr1);
        break;

    case kOscillateur:
        CommandeOscillateur(r);
        break;

    case kFiltre1:
    case kFiltre2:
    case kFiltre3:
    case kFiltre4:
        CommandeFiltre(r, code - kFiltre1);
        break;

    case kNiveauMixe:
        CommandeNiveauMixe(r);
        break;
    case kModulationMixe:
        CommandeModulationMixe(r);
        break;
    case kLienMixe:
        CommandeLienMixe(r);
        break;

    case kModeJeu:
        ChoixModeJeu(r->modeJeu);
        break;

    case kFrequenceEch:
        ChgtFreqEch(r->freqEch);
        break;

    case kZone1:
    case kZone2:
    case kZone3:
    case kZone4:
        CommandeZone(r, code - kZone1 + 1);
        break;

    case kGlissando:
        CommandeGlissando(r);
        break;

    case kPlagesBend:
        CommandePlageBend(r);
        break;

    case kBend:
        CommandeBend(r->bend);
        break;

    case kMolette:
        molette = r->molette;
        break;

    case kPads:
        CommandePads(r);
        break;

    case kLimiteRelease:
        CommandeLimiteRelease(r->limiteRelease);
        break;

    case kAfterTouch:
        AfterTouch(r->note, r->pression);
        break;

    case kProfondeursFiltre1:
    case kProfondeursFiltre2:
    case kProfondeursFiltre3:
    case kProfondeursFiltre4:
        CommandeProfondeursFiltre(r, code - kProfondeursFiltre1);
        break;

    case kProfondeursFmOsc:
        CommandeProfondeursFmOsc(r);
        break;
    case kProfondeursPwmOsc:
        CommandeProfondeursPwmOsc(r);
        break;

    case kAmVca1:
    case kAmVca2:
        CommandeAmVca(r, code - kAmVca1);
        break;

    case kPanGauche:
        gainsPan[0] = r->panBus1;
        gainsPan[2] = r->panBus2;
        break;
    case kPanDroit:
        gainsPan[1] = r->panBus1;
        gainsPan[3] = r->panBus2;
        break;

    case kBancFiltresBus1:
    case kBancFiltresBus2:
        CommandeBancFiltres(r, code - kBancFiltresBus1);
        break;

    case kVolumeVca1:
    case kVolumeVca2:
        CommandeVolumeVca(r, code - kVolumeVca1);
        break;

    case kTriggDelai:
        CommandeTriggDelai(r);
        break;

    case kNoise:
        CommandeNoise(r);
        break;

    case kDelaiBus1:
        CommandeDelai(r, 0);
        break;
    case kDelaiBus2:
        CommandeDelai(r, 1);
        break;

    case kChorusBus1:
    case kChorusBus2:
        CommandeChorus(r, code - kChorusBus1);
        break;

    case kLfo1:
    case kLfo2:
        CommandeLfo(r, code - kLfo1);
        break;

    case kPasSequenceur:
        CommandePasSequenceur(r);
        break;
    case kReglagesSequenceur:
        CommandeReglagesSequenceur(r);
        break;
    case kDepartSequenceur:
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeDepart);
        break;
    case kArretSequenceur:
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeArret);
        break;
    case kPasEtLigneSequenceur:
        CommandePasEtLigneSequenceur(r);
        break;
    case kLigneSequenceur:
        paramSequenceur.numPas = r->pas;
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeLigne);
        break;

    case kRangeeFiltre1:
    case kRangeeFiltre2:
    case kRangeeFiltre3:
    case kRangeeFiltre4:
        ChangeRangeeAccord(reglageFiltre[code - kRangeeFiltre1].rangeeAccord, r->rangeeAccord);
        break;
    case kRangeeOscillateur:
        ChangeRangeeAccord(reglageOsc[BorneVoie(r->index, nbrOscillateurs)].rangeeAccord, r->rangeeAccord);
        break;

    case kNbrVoies:
        CommandePolyphonie(r->nbrVoies);
        break;

    case kValeurOscillateurs:
        CommandeValeurOscillateurs();
        break;

    case kTransport1:
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport1), r->valeur != 0 ? 1 : 0, voieMono);
        break;
    case kTransport2:
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport2), r->valeur != 0 ? 1 : 0, voieMono);
        break;

    case kLa440:
        la440 = r->valeur;
        break;

    case kSustain:
        PedaleSustain(r->valeur);
        break;

    case kSuiveur1:
    case kSuiveur2:
    case kSuiveur3:
    case kSuiveur4:
        CommandeSuiveur(r, code - kSuiveur1);
        break;

    case kSample1:
    case kSample2:
        CommandeSample(r, code - kSample1);
        break;

    case kRingMod:
        CommandeRingMod(r);
        break;

    case kEtalementVoies:
        EtaleVoies(r->accordage);
        break;

    case kDerive:
        CommandeDerive(r->accordage);
        break;

    case kBandeFormant:
        CommandeBandeFormant(r);
        break;

    case kBodshift:
        CommandeBodshift(r);
        break;

    case kPhaserBus1:
    case kPhaserBus2:
        CommandePhaser(r, code - kPhaserBus1);
        break;

    case kChoixChorus:
        choixChorus = r->valeur;
        break;

    case kEffetBus1:
    case kEffetBus2:
        effetBus[code - kEffetBus1] = r->actif;
        break;

    case kVolumeGeneral:
        accordGeneral = r->accordage;
        volumeCible = GainLineaire(r->niveau, volumeCible);
        break;

    case kVoyelleFormant:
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
    if (r->valeur == CodeZelk::kEvenementNoteOn)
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
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdGammeBasse);

    reglage.suiviClavier = r->suiviClavier;
    paramOscillateur.sourceCommune = r->suiviClavier == 0 ? 1 : 0;
    oscillateurs[o].Parametrage(&paramOscillateur, COscillateur::kCmdSourceCommune);
}

void CModZelk::CommandeProfondeursFmOsc(ParamModZelk* r)
{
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
    paramOscillateur.lissageDerive = kLissageDerive;
    paramOscillateur.profondeurDerive = kEchelleDerive * accordage;
    for (COscillateur& o : oscillateurs)
        o.Parametrage(&paramOscillateur, COscillateur::kCmdDerive);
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
    gainDirectDelai = GainLineaire(r->niveauDirect, gainDirectDelai);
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
