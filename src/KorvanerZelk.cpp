// Parameter side of CKorvaner: the frame of the parameter road (store, group
// dispatch, echo), reading values back, names and value texts.
#include "KorvanerZelk.h"

#include <cstdint>
#include <cstdio>

#include "IndexParametres.h"
#include "ParamIndexMap.h"
#include "ParamNames.h"
#include "ParamTexts.h"
#include "PriseMoteur.h"
#include "ValeurAdmise.h"

namespace
{
constexpr long kTypeIndexHote = 2;   // a general index the host sees (0..343)
constexpr long kTypeIndexInterne = 3; // any other general index
} // namespace

// Which group action each index 0..1028 runs, and for which instance. Indices
// left without an action are stored only (412..423 rack slots, 465..467
// filter choices, 523 notes kept in release) or do nothing at all (the
// editor-only indices between the drivers).
constexpr CKorvaner::TableAiguillage CKorvaner::ConstruitAiguillage()
{
    // Value-initialising sets every entry's action to null and n to 0, so any index that no plage
    // call reaches is one RouteParametre only stores.
    TableAiguillage t{};
    // plage fills premier..dernier inclusive with one action and instance number. A later call
    // over the same index overwrites the earlier entry, so the order of calls settles any overlap.
    // For example, plage(5, 7, f, 2) sets t[5], t[6] and t[7] to {f, 2}.
    auto plage = [&t](int premier, int dernier, ActionGroupe action, int n) {
        for (int i = premier; i <= dernier; ++i)
            t[i] = {action, n};
    };

    // Envelopes, amplifiers and filters.
    for (int v = 1; v <= 2; ++v)
    {
        using namespace IndexVca;
        // n carries the VCA number, 1 or 2, so the one GroupeEnveloppeVca action knows which VCA's
        // envelope to rebuild from either of its two ranges.
        plage(kAttaque(v), kSustain(v), &CKorvaner::GroupeEnveloppeVca, v);
        plage(kBoucle(v), kRetrigg(v), &CKorvaner::GroupeEnveloppeVca, v);
    }
    for (int e = 1; e <= 6; ++e)
    {
        using namespace IndexEnveloppe;
        plage(kAttaque(e), kSustain(e), &CKorvaner::GroupeEnveloppe, e);
        plage(kTempsSlop(e), kRetrigg(e), &CKorvaner::GroupeEnveloppe, e);
    }
    for (int v = 1; v <= 2; ++v)
    {
        using namespace IndexVca;
        plage(kNiveau(v), kModulation(v), &CKorvaner::GroupeNiveauVca, v);
        plage(kClip(v), kClip(v), &CKorvaner::GroupeNiveauVca, v);
    }
    for (int f = 1; f <= 3; ++f)
    {
        using namespace IndexFiltre;
        plage(kCoupure(f), kGain(f), &CKorvaner::GroupeFiltre, f);
        // The filter's modulation indices are taken as one contiguous range from its first FM
        // index to its ring-modulation index.
        plage(kFm(f, 1), kRm(f), &CKorvaner::GroupeModulationFiltre, f);
        plage(kType(f), kType(f), &CKorvaner::GroupeFiltre, f);
        plage(kSelecteur(f), kSuiviClavier(f), &CKorvaner::GroupeFiltre, f);
        plage(kRangee(f), kRangee(f), &CKorvaner::GroupeRangeeFiltre, f);
        plage(kQuatriemeModulation(f), kQuatriemeModulation(f), &CKorvaner::GroupeModulationFiltre, f);
    }

    // Oscillators.
    for (int k = 0; k < 9; ++k)
    {
        using namespace IndexOscillateur;
        // Oscillators count from 0 (k is 0..8), whereas envelopes, VCAs and filters count from 1.
        // The action receives n in that numbering.
        plage(kLargeur(k), kAccord(k), &CKorvaner::GroupeOscillateur, k);
        plage(kFm(k, 1), kFm(k, 5), &CKorvaner::GroupeFmOscillateur, k);
        plage(kPwm(k, 1), kPwm(k, 2), &CKorvaner::GroupePwmOscillateur, k);
        plage(kGamme(k), kGamme(k), &CKorvaner::GroupeOscillateur, k);
        plage(kSynchro(k), kSynchro(k), &CKorvaner::GroupeOscillateur, k);
        plage(kSuiviClavier(k), kSuiviClavier(k), &CKorvaner::GroupeOscillateur, k);
        plage(kRangee(k), kRangee(k), &CKorvaner::GroupeRangeeOscillateur, k);
        plage(kQuartes(k), kQuartes(k), &CKorvaner::GroupeOscillateur, k);
    }

    // Modulation sources.
    for (int l = 1; l <= 2; ++l)
    {
        using namespace IndexLfo;
        plage(kVitesse(l), kPwm(l), &CKorvaner::GroupeLfo, l);
        plage(kSynchroTempo(l), kSynchroTempo(l), &CKorvaner::GroupeLfo, l);
    }
    {
        using namespace IndexSequenceur;
        plage(kVitesse, kFm, &CKorvaner::GroupeSequenceur, 0);
        plage(kDirection, kSynchroTempo, &CKorvaner::GroupeSequenceur, 0);
        plage(kTypeSortie4, kTypeSortie4, &CKorvaner::GroupeSequenceur, 0);
        for (int s = 0; s < 8; ++s)
        {
            plage(kValeurPas(s, 1), kValeurPas(s, 3), &CKorvaner::GroupePasSequenceur, s);
            plage(kPasSuivant(s), kPasSuivant(s), &CKorvaner::GroupePasSequenceur, s);
            plage(kAttente(s), kRepetition(s), &CKorvaner::GroupePasSequenceur, s); // then a cable
        }
        // Each button has a latch of its own: on, off, three rows, eight steps.
        plage(kBoutonMarche, kBoutonMarche, &CKorvaner::GroupeBoutonSequenceur, 0);
        plage(kBoutonArret, kBoutonArret, &CKorvaner::GroupeBoutonSequenceur, 1);
        // b runs 0..10, so n spans 2..12. With run at 0 and stop at 1 that makes 13 latches,
        // matching kNbrBoutons. The eleven buttons are taken as consecutive indices from
        // kBoutonRangee(1).
        for (int b = 0; b < 11; ++b)
            plage(kBoutonRangee(1) + b, kBoutonRangee(1) + b, &CKorvaner::GroupeBoutonSequenceur, 2 + b);
    }
    plage(IndexJoystick::kAxe(1), IndexJoystick::kAxe(4), &CKorvaner::GroupeJoysticks, 0);
    for (int s = 1; s <= 4; ++s)
    {
        using namespace IndexSuiveur;
        plage(kTemps(s), kSeuil(s), &CKorvaner::GroupeSuiveur, s);
        plage(kPlage(s), kPlage(s), &CKorvaner::GroupeSuiveur, s);
    }
    for (int s = 1; s <= 2; ++s)
    {
        using namespace IndexSample;
        plage(kVitesse(s), kGlisse(s), &CKorvaner::GroupeSample, s);
        plage(kSortieTrigg(s), kSortieTrigg(s), &CKorvaner::GroupeSample, s);
    }
    plage(IndexDelaiTrigg::kTemps(1), IndexDelaiTrigg::kMode, &CKorvaner::GroupeDelaiTrigg, 0);

    // Voices, keyboard and performance.
    {
        using namespace IndexJeu;
        plage(kTempsPortamento, kTempsPortamento, &CKorvaner::GroupePortamento, 0);
        plage(kPortamento, kPortamento, &CKorvaner::GroupePortamento, 0);
        plage(kLegato, kRetrigg, &CKorvaner::GroupePortamento, 0);
        plage(IndexJeu::kBend, IndexJeu::kBend, &CKorvaner::GroupeBend, 0);
        plage(kMolette, kMolette, &CKorvaner::GroupeMolette, 0);
        plage(kDesaccord, kDesaccord, &CKorvaner::GroupeDesaccord, 0);
        plage(kModeJeu, kModeJeu, &CKorvaner::GroupeModeJeu, 0);
        plage(kVolumeGeneral, kAccordGeneral, &CKorvaner::GroupeVolumeGeneral, 0);
        plage(kPlageBendOsc, kPlageBendFiltre, &CKorvaner::GroupePlagesBend, 0);
        plage(kLa440, kLa440, &CKorvaner::GroupeLa440, 0);
        plage(kNbrVoies, kNbrVoies, &CKorvaner::GroupeNbrVoies, 0);
    }
    for (int z = 0; z < 4; ++z)
        plage(IndexZone::kSeuil(z), IndexZone::kBend(z), &CKorvaner::GroupeZone, z);

    // Mixer and processors.
    for (int v = 0; v < 16; ++v)
    {
        using namespace IndexMixe;
        plage(kNiveau(v), kNiveau(v), &CKorvaner::GroupeVoieMixe, v);
        plage(kModulation(v), kModulation(v), &CKorvaner::GroupeVoieMixe, v);
        // Channel 0 routes no link index, so only channels 1..15 dispatch kLien.
        if (v > 0)
            plage(kLien(v), kLien(v), &CKorvaner::GroupeVoieMixe, v);
        plage(kClip(v), kClip(v), &CKorvaner::GroupeVoieMixe, v);
        plage(kInverse(v), kInverse(v), &CKorvaner::GroupeVoieMixe, v);
    }
    plage(IndexNoise::kPasseHaut, IndexNoise::kPasseBas, &CKorvaner::GroupeNoise, 0);
    plage(IndexRingMod::kVitesse, IndexRingMod::kModulationProfondeur, &CKorvaner::GroupeRingMod, 0);
    plage(IndexRingMod::kHauteQualite, IndexRingMod::kHauteQualite, &CKorvaner::GroupeRingMod, 0);
    plage(IndexBodshift::kFrequence, IndexBodshift::kFm(3), &CKorvaner::GroupeBodshift, 0);
    plage(IndexBodshift::kGamme, IndexBodshift::kGamme, &CKorvaner::GroupeBodshift, 0);
    plage(IndexFormant::kVoyelle, IndexFormant::kModulationVoyelle, &CKorvaner::GroupeVoyelle, 0);
    for (int b = 0; b < 4; ++b)
    {
        using namespace IndexFormant;
        plage(kFrequence(b), kResonance(b), &CKorvaner::GroupeBandeFormant, b);
        plage(kFm(b), kModulationResonance(b), &CKorvaner::GroupeBandeFormant, b);
    }

    // Output buses and their effects.
    {
        using namespace IndexBus;
        plage(kPan(1), kPan(2), &CKorvaner::GroupePans, 0);
        // Every band level and inner band quality from kNiveauBande(0) through
        // kQualiteBandeInterieure(12) shares GroupeBancsFiltres as one contiguous range.
        plage(kNiveauBande(0), kQualiteBandeInterieure(12), &CKorvaner::GroupeBancsFiltres, 0);
        plage(kBancSurBus(1), kBancSurBus(2), &CKorvaner::GroupeBancsFiltres, 0);
        plage(kQualiteBande1, kQualiteBande14, &CKorvaner::GroupeBancsFiltres, 0);
        plage(kVolumeBanc, kVolumeBanc, &CKorvaner::GroupeVolumeBanc, 0);
        plage(kResetBanc, kResetBanc, &CKorvaner::GroupeResetBanc, 0);
        plage(kEffetSurBus(1), kEffetSurBus(2), &CKorvaner::GroupeBusChorus, 0);
        plage(kDirect, kDirect, &CKorvaner::GroupeDirect, 0);
        plage(kSelecteurEffet, kSelecteurEffet, &CKorvaner::GroupeSelecteurEffet, 0);
        plage(kDelaiSurBus(1), kDelaiSurBus(2), &CKorvaner::GroupeDelai, 0);
    }
    plage(IndexChorus::kProfondeur, IndexChorus::kLargeurStereo, &CKorvaner::GroupeChorus, 0);
    plage(IndexChorus::kNiveauEffet, IndexChorus::kNiveauEffet, &CKorvaner::GroupeChorus, 0);
    plage(IndexChorus::kType, IndexChorus::kType, &CKorvaner::GroupeChorus, 0);
    plage(IndexPhaser::kBalayage, IndexPhaser::kLargeurStereo, &CKorvaner::GroupePhaser, 0);
    plage(IndexPhaser::kType, IndexPhaser::kType, &CKorvaner::GroupePhaser, 0);
    plage(IndexDelai::kTemps(1), IndexDelai::kNiveauEffet, &CKorvaner::GroupeDelai, 0);
    plage(IndexDelai::kSynchroTempo, IndexDelai::kSynchroTempo, &CKorvaner::GroupeDelai, 0);

    // Cables: the indices of 573..797 that carry an input jack.
    for (const IndexCable::Plage& p : IndexCable::kPlages)
        plage(p.premier, p.dernier, &CKorvaner::GroupeConnexion, 0);
    // The sequencer's step inputs also plug and unplug cables, beyond the ranges listed in
    // kPlages.
    for (int s = 0; s < 8; ++s)
        plage(IndexSequenceur::kEntreePas(s), IndexSequenceur::kEntreePas(s), &CKorvaner::GroupeConnexion, 0);

    // Preset selectors and the editor's three-oscillator drivers.
    using namespace IndexSelecteur;
    plage(kFichier, kFichier, &CKorvaner::GroupeSelecteurFichier, 0);
    plage(kBanque, kBanque, &CKorvaner::GroupeSelecteurBanque, 0);
    plage(kInstrument, kInstrument, &CKorvaner::GroupeSelecteurInstrument, 0);
    // n is 3 * bloc, that is 0, 3 or 6, and reaches GroupePilote as premierOsc. Each block of
    // kNbrPilotes drivers therefore acts on three oscillators starting there.
    for (int bloc = 0; bloc < 3; ++bloc)
        plage(kPremierPilote(bloc), kPremierPilote(bloc) + kNbrPilotes - 1, &CKorvaner::GroupePilote, 3 * bloc);
    return t;
}

// Built once at static initialisation by the constexpr builder; every instance reads the same
// table.
const CKorvaner::TableAiguillage CKorvaner::sAiguillage = CKorvaner::ConstruitAiguillage();

// Reads the live record with no slot check, so it belongs on the thread that may drive the engine,
// with an index that maps to a slot.
float CKorvaner::P(int index) const
{
    return programme_->valeurs[SlotParametre(index)];
}

// Without an engine seam the command is dropped. commande_ carries whatever fields the calling
// group filled before this call.
void CKorvaner::Envoie(long code)
{
    if (moteur_)
        moteur_->Parametrage(&commande_, code);
}

float CKorvaner::getParameter(int index)
{
    // A negative slot means the index has no place in the record, so it reads as 0.
    const int slot = SlotParametre(index);
    if (slot < 0)
        return 0.0f;
    // The audio callback or a handshake holder sees the live record, since every change is applied
    // there.
    if (Direct())
        return programme_->valeurs[slot];
    // Before resume or after suspend, taking the handshake lets this thread read the record
    // itself. If the handshake cannot be taken, the read falls through to the waiting value and
    // the mirror.
    if (!audioActif_.load(std::memory_order_acquire))
    {
        PriseMoteur prise(*this);
        if (prise.Ok())
            return programme_->valeurs[slot];
    }
    float attente = 0.0f;
    // A value set from another thread that no callback has applied yet comes before the mirror. A
    // host reading back right after setParameter thus sees its own value.
    if (attentes_.Lit(index, &attente))
        return attente;
    // The mirror is published after each callback and each load, so it can lag the record by one
    // callback.
    return miroir_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
}

void CKorvaner::RouteParametre(int index, float value)
{
    // Read unsigned, a negative index is as far out of range as a large one.
    if (static_cast<uint32_t>(index) <= static_cast<uint32_t>(kDernierIndexRoute))
    {
        const int slot = SlotParametre(index);
        float stockee = value;
        // Indices past the record's slots are not stored, but they still dispatch, with the value
        // exactly as given.
        if (slot >= 0)
        {
            // For normalised indices, ValeurAdmise decides the stored value from the new value and
            // the slot's previous one. That admitted value, not the raw one, also goes to the
            // group action.
            if (EstNormalisee(index))
                stockee = ValeurAdmise(index, value, programme_->valeurs[slot]);
            programme_->valeurs[slot] = stockee;
        }
        // The unsigned range test above keeps the index within the table's kDernierIndexRoute + 1
        // entries.
        const Aiguillage& a = sAiguillage[static_cast<size_t>(index)];
        // Storing comes first, so an action that reads its group back from the record through P
        // sees the new value. n is the instance from ConstruitAiguillage: an index of filter 2
        // calls GroupeFiltre(index, stockee, 2).
        if (a.action)
            (this->*a.action)(index, stockee, a.n);
    }
}

void CKorvaner::getParameterName(int index, char* text)
{
    // The name goes through "%s", so a percent sign inside it prints as is rather than acting as a
    // format.
    if (const char* nom = NomCourt(index))
        std::snprintf(text, kTailleTexteHote, "%s", nom);
    else
        std::snprintf(text, kTailleTexteHote, "param %d", index);
}

void CKorvaner::getParameterLabel(int, char* label)
{
    // "%%" prints a single percent sign, so every index gets the label " %".
    std::snprintf(label, kTailleTexteHote, " %%");
}

// The normalised value as stored, though the label says percent.
void CKorvaner::getParameterDisplay(int index, char* text)
{
    // Goes through getParameter, so from another thread it shows the waiting value or the mirror,
    // with four decimals: 0.5 becomes "0.5000".
    std::snprintf(text, kTailleTexteHote, "%.4f", static_cast<double>(getParameter(index)));
}

const char* CKorvaner::ParamToValue(int index)
{
    // On the engine's thread, or while no audio runs, the text is built from the live record under
    // the handshake, which nests on a thread that already holds it.
    if (Direct() || !audioActif_.load(std::memory_order_acquire))
    {
        PriseMoteur prise(*this);
        EcritTexteValeur(*programme_, index, texteParametre_, kTailleTexteParametre);
        return texteParametre_;
    }
    // Another thread reads the published state, never the live record.
    ParamProgramme copie;
    // EcritTexteValeur takes a whole record, so every slot is copied from the mirror, not only the
    // index's own.
    for (int slot = 0; slot < kNbrSlots; ++slot)
        copie.valeurs[slot] = miroir_[static_cast<size_t>(slot)].load(std::memory_order_relaxed);
    EcritTexteValeur(copie, index, texteParametre_, kTailleTexteParametre);
    return texteParametre_;
}

const char* CKorvaner::ParamName(int index)
{
    // Writes into the same buffer as ParamToValue, and a long name is cut to 1023 characters plus
    // the NUL.
    std::snprintf(texteParametre_, kTailleTexteParametre, "%s", NomLongParametre(index));
    return texteParametre_;
}

bool CKorvaner::TestParametreMidi(int index)
{
    // Only the upper bound is tested: 411 passes and 412 does not.
    return index < kNbrParametresMidi;
}

// The general index is the index itself; the kind argument plays no part.
void CKorvaner::TransformIndexToIndexGeneral(long* general, long index, long)
{
    *general = index;
}

// There is never a sub-index. General 100 gives kind 2 and general 500 gives kind 3, with the
// index unchanged either way.
void CKorvaner::TransformIndexGeneralToIndex(long general, long* index, long* kind, long* sub)
{
    *sub = 0;
    *kind = general < kNbrParametresHote ? kTypeIndexHote : kTypeIndexInterne;
    *index = general;
}
