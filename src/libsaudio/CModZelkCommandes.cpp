// The engine's command dispatcher: one code, the record fields it names, and
// the module record and module command (or engine state) they reach; with
// the commands of notes, play modes, performance controls and keyboard
// follow. The module commands are in CModZelkCommandesModules.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>

#include "CModZelk.h"
#include "CodesZelk.h"
#include "ConversionsCommandes.h"

using namespace ConversionsCommandes;

namespace
{
using Champ = float ParamModZelk::*;
using P = ParamModZelk;

// The float fields each command reads, by family of consecutive codes, and
// those of them that are levels in dB, where minus infinity is silence (an
// exact gain of 0). The knobs the engine bounds itself (pulse width,
// transposition and semitone knobs, bend range) are left out: they land on
// their ends as they always did. Codes not listed read no float.
struct FlottantsLus
{
    // Inclusive range of consecutive codes that share this row: every code from premier to dernier
    // is checked against the same fields.
    long premier, dernier;
    // Fields that must be finite; the slots a row leaves out stay null member pointers and are
    // skipped by ValeursFinies.
    Champ finis[9];
    // Level fields in dB: minus infinity passes as silence, while NaN and plus infinity refuse the
    // command.
    Champ decibels[6];
};

// If two rows' code ranges overlapped, the later row would win, since ConstruitIndexFlottants
// writes the rows in this order.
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
// Evaluated at compile time, so the check at each command is a single lookup and not a search
// through the rows.
constexpr IndexFlottants ConstruitIndexFlottants()
{
    IndexFlottants t{};
    // Every entry starts at -1 so that any code left out of all rows reads no float; signed char
    // holds row numbers up to 127, well above the rows listed.
    for (signed char& x : t)
        x = -1;
    // Each code in a row's inclusive range gets that row's index; for kSuiveur1..kSuiveur4, all
    // four codes point at the same row.
    for (std::size_t i = 0; i < std::size(kFlottantsLus); ++i)
        for (long code = kFlottantsLus[i].premier; code <= kFlottantsLus[i].dernier; ++code)
            t[static_cast<std::size_t>(code)] = static_cast<signed char>(i);
    return t;
}
constexpr IndexFlottants kIndexFlottants = ConstruitIndexFlottants();

// Whether the float fields that command `code` reads are usable.
bool ValeursFinies(const ParamModZelk& r, long code)
{
    // Codes outside the table and codes that read no float pass the check; the switch in
    // Parametrage then decides what they do, and an unknown code does nothing.
    if (code < 0 || code > CodeZelk::kDernierCode || kIndexFlottants[static_cast<std::size_t>(code)] < 0)
        return true;
    const FlottantsLus& f = kFlottantsLus[kIndexFlottants[static_cast<std::size_t>(code)]];
    // Any non-finite value in a finite-only field refuses the whole command: for example, a NaN
    // tempsAttaque on kAdsr1 returns false before any field reaches an envelope.
    for (Champ c : f.finis)
        if (c != nullptr && !std::isfinite(r.*c))
            return false;
    // For kNiveauMixe, niveau = -inf passes as an exact silence, but niveau = +inf or NaN refuses
    // the command.
    for (Champ c : f.decibels)
        if (c != nullptr && (std::isnan(r.*c) || r.*c == std::numeric_limits<float>::infinity()))
            return false;
    return true;
}

}  // namespace

// Returns 0 whether the command was refused, applied or unknown, so the return value tells the
// caller nothing. r must point at a record; it is read at once, and CommandeOscillateur writes the
// clamped width back into it.
long CModZelk::Parametrage(ParamModZelk* r, long code)
{
    // A NaN or an infinity would settle in a module's state and break the
    // sound until the next restart: such a command is refused whole.
    if (!ValeursFinies(*r, code))
        return 0;
    using namespace CodeZelk;
    // Families of consecutive codes pass their offset from the family's first code: kFiltre3
    // reaches filter 2, and kAdsr1..kAdsr8 reach envelopes 0..7.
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
        // Offsets 0 and 1 (kAdsr1, kAdsr2) are the amplifiers' envelopes, which CommandeAdsr
        // treats apart.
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
        // Zones are numbered from 1 because source 0 means no keyboard tracking in CalculeBend:
        // kZone1 sets zone 1, kZone4 zone 4.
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
        // The wheel is only stored; nothing is recomputed when it moves.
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

    // gainsPan holds the left of bus 1 at 0, the right of bus 1 at 1, the left of bus 2 at 2 and
    // the right of bus 2 at 3; each of the two commands sets one side of both buses.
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
        // Start and stop send paramSequenceur as the earlier sequencer commands left it; nothing
        // in r is read.
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeDepart);
        break;
    case kArretSequenceur:
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeArret);
        break;
    case kPasEtLigneSequenceur:
        CommandePasEtLigneSequenceur(r);
        break;
    case kLigneSequenceur:
        // numPas carries the row number here, not a step.
        paramSequenceur.numPas = r->pas;
        sequenceur.Parametrage(&paramSequenceur, CSequenceur::kCodeLigne);
        break;

    case kRangeeFiltre1:
    case kRangeeFiltre2:
    case kRangeeFiltre3:
    case kRangeeFiltre4:
        // A filter's row follows the code offset, while an oscillator's comes from r->index passed
        // through BorneVoie against nbrOscillateurs.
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
        // Any non-zero valeur switches the transport trigger on and zero switches it off, always
        // on the mono voice.
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport1), r->valeur != 0 ? 1 : 0, voieMono);
        break;
    case kTransport2:
        TriggOnOff(SortieTrigger(SortiesMoteur::kTypeTransport2), r->valeur != 0 ? 1 : 0, voieMono);
        break;

    case kLa440:
        // The reference pitch is only stored here.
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
        // The chorus choice and both bus effect switches are followed by DemandeLignes, as is the
        // delay switch in CommandeDelai.
        DemandeLignes();
        break;

    case kEffetBus1:
    case kEffetBus2:
        effetBus[code - kEffetBus1] = r->actif;
        DemandeLignes();
        break;

    case kVolumeGeneral:
        accordGeneral = r->accordage;
        // r->niveau is a dB level in the table above, so minus infinity can reach GainLineaire
        // here; the current target goes with it as the second argument.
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
    // Set on every note event, on or off, before the event is dispatched.
    evenementNote = 1;
    // Any valeur other than kEvenementNoteOn is taken as a note off.
    if (r->valeur == CodeZelk::kEvenementNoteOn)
    {
        // Only modePoly == 1 takes the polyphonic paths; any other value takes the monophonic
        // ones.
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
    // The switches are copied as they come. The step below is 127 / (10 × tempsGlissando) keys per
    // block: 2.54 gives 5 keys and 12.7 gives 1.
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
    // At 88.2 kHz the factor is 0.5, so a step of 5 keys per block becomes 2.5, and the glide
    // lasts as long as it does at 44.1 kHz.
    return vitesseGlissando * (kFrequenceReference / frequenceEch);
}

void CModZelk::CommandePlageBend(ParamModZelk* r)
{
    // The oscillator's base comes from the Bend48 table at the knob's index, bounded by
    // IndexBouton to the table's last entry. The filter's base is taken as it comes.
    baseBendOsc = tables.Bend48()[IndexBouton(r->plageBendOsc, TablesPartagees::kTailleBend48 - 1)];
    baseBendFiltre = r->baseBendFiltre;
    // Recomputing here lets a change of range act on a bend already held, once a bend command has
    // been heard.
    CalculeBend();
}

void CModZelk::CommandePads(ParamModZelk* r)
{
    // The four pad values are only stored.
    pad[0] = r->valeur1;
    pad[1] = r->valeur2;
    pad[2] = r->valeur3;
    pad[3] = r->valeur4;
}

void CModZelk::CommandeLimiteRelease(long limite)
{
    // With nbrVoiesActives = 8, limite 0 gives 1, limite 10 gives 7 and limite 5 stays 5; the
    // lower bound is tested first.
    if (limite <= 0)
        limiteRelease = 1;
    else if (limite >= nbrVoiesActives)
        limiteRelease = nbrVoiesActives - 1;
    else
        limiteRelease = limite;
}

void CModZelk::CommandePolyphonie(long nbrVoies)
{
    // Only an upper bound: requests above kNbrVoiesMax are cut to it. The count is stored even
    // when neither poly nor unison mode is on, and ProgPolyphonique applies it only in those two
    // modes.
    nbrVoiesPoly = std::min(nbrVoies, kNbrVoiesMax);
    if (modePoly == 1 || modeUnisson == 1)
        ProgPolyphonique(nbrVoiesPoly);
}

// ---- Keyboard follow and pitch bend ----

void CModZelk::CommandeZone(ParamModZelk* r, long zone)
{
    // zone is 1..4 when it comes from Parametrage.
    ZoneSuivi& z = suiviClavier.Zone(zone);
    z.seuil = r->seuilZone;
    z.pivot = r->pivotZone;
    z.pente = r->penteZone;
    z.triggBas = r->triggBasZone;
    z.triggHaut = r->triggHautZone;
    // portamentoZone 0 means off, 1 means portamento, and any other value means portamento that is
    // also quantised: for example, 2 gives portamento = 1 and quantise = 1.
    z.portamento = r->portamentoZone != 0 ? 1 : 0;
    z.quantise = (r->portamentoZone != 0 && r->portamentoZone != 1) ? 1 : 0;
    // bendZone works the same way: 0 means no bend, 1 a normal bend, and any other value a bend
    // with the sign reversed (signeBend = -1).
    z.bend = r->bendZone != 0 ? 1 : 0;
    z.signeBend = (r->bendZone != 0 && r->bendZone != 1) ? -1.0f : 1.0f;
    // The zone's bend switch or sign may have changed, so every factor is derived again.
    CalculeBend();
}

void CModZelk::CommandeBend(float valeur)
{
    bend = valeur;
    // Set before CalculeBend, so the first bend command is the one that allows the factors to be
    // computed at all.
    bendEntendu = true;
    CalculeBend();
}

// The factors follow each setting they are made of, whichever comes last,
// so that a patch sounds the same whatever order its values arrive in.
// Before the first bend command they keep their start values.
void CModZelk::CalculeBend()
{
    // Until then, changes of range or zone leave bendOsc and bendFiltre untouched.
    if (!bendEntendu)
        return;
    // Source 0 (no keyboard tracking) and zones with bend off never bend.
    auto facteur = [this](long zone, float base) {
        if (!SuiviClavier::EstZone(zone) || suiviClavier.Zone(zone).bend == 0)
            return 1.0f;
        // The factor is base^(bend × sign), worked in double: with base 2, bend 0.5 and sign -1 it
        // is 2^-0.5 ≈ 0.707, and a bend of 0 gives 1 whatever the base.
        const double exposant = static_cast<double>(bend) * static_cast<double>(suiviClavier.Zone(zone).signeBend);
        return static_cast<float>(std::pow(static_cast<double>(base), exposant));
    };
    // All kNbrOscillateurs and kNbrFiltres slots are recomputed, not only the active ones.
    for (long i = 0; i < kNbrOscillateurs; ++i)
        bendOsc[i] = facteur(reglageOsc[i].zoneClavier, baseBendOsc);
    for (long k = 0; k < kNbrFiltres; ++k)
        bendFiltre[k] = facteur(reglageFiltre[k].zoneClavier, baseBendFiltre);
}
