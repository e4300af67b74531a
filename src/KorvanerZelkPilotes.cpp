// Parameter road, indices that drive others: the editor's three-oscillator
// drivers and the bank, sub-bank and preset selectors.
#include "IndexParametres.h"
#include "KorvanerZelk.h"
#include "ConversionEntiere.h"
#include "PresetTree.h"
#include "PriseMoteur.h"

namespace
{
// Place in a list of `nbr` entries of a selector's fraction, nearest entry,
// held inside the list (0 for an empty one).
int64_t Position(int64_t nbr, float fraction)
{
    int64_t n = TronqueSature64(static_cast<float>(nbr) * fraction + 0.5f);
    if (n >= nbr)
        n = nbr - 1;
    return n < 0 ? 0 : n;
}

// The tree for a selector move, so that no re-find by another instance's
// thread runs in the middle of it. The audio thread never waits for it: when
// the tree is busy the selector keeps its new value, the place follows at the
// next move, and a program change waiting for this move is dropped (rather
// than loading at some later, unrelated move).
PresetTree::Guard PrendArbre(PresetTree* arbre)
{
    if (!arbre)
        return {};
    return korvaner_fil::sAudio ? arbre->TryLock() : arbre->Lock();
}

bool ArbrePret(const PresetTree* arbre, const PresetTree::Guard& garde)
{
    return !arbre || garde.owns_lock();
}

} // namespace

void CKorvaner::GroupePilote(int index, float value, int premierOsc)
{
    const int j = index - IndexSelecteur::kPremierPilote(premierOsc / 3);
    for (int k = premierOsc; k < premierOsc + 3; ++k)
        setParameter(IndexSelecteur::kMembrePilote(j, k), value);
}

void CKorvaner::GroupeSelecteurFichier(int, float, int)
{
    const PresetTree::Guard garde = PrendArbre(arbre_);
    if (!ArbrePret(arbre_, garde))
    {
        demandeChargement_ = 0;
        return;
    }
    indiceFichier_ = Position(nbrFichiers_, P(IndexSelecteur::kFichier));
    nbrBanques_ = GetNbrBanque(static_cast<long>(indiceFichier_));
    indiceBanque_ = Position(nbrBanques_, P(IndexSelecteur::kBanque));
    SuiteSelecteurBanque();
}

void CKorvaner::GroupeSelecteurBanque(int, float, int)
{
    const PresetTree::Guard garde = PrendArbre(arbre_);
    if (!ArbrePret(arbre_, garde))
    {
        demandeChargement_ = 0;
        return;
    }
    indiceBanque_ = Position(nbrBanques_, P(IndexSelecteur::kBanque));
    SuiteSelecteurBanque();
}

void CKorvaner::SuiteSelecteurBanque()
{
    nbrInstruments_ = GetNbrInstrument(static_cast<long>(indiceFichier_), static_cast<long>(indiceBanque_));
    indiceInstrument_ = Position(nbrInstruments_, P(IndexSelecteur::kInstrument));
    VerifieChargement();
}

void CKorvaner::GroupeSelecteurInstrument(int, float, int)
{
    const PresetTree::Guard garde = PrendArbre(arbre_);
    if (!ArbrePret(arbre_, garde))
    {
        demandeChargement_ = 0;
        return;
    }
    indiceInstrument_ = Position(nbrInstruments_, P(IndexSelecteur::kInstrument));
    VerifieChargement();
}

// Only a MIDI program change loads what the selectors point at; editor and
// automation moves just point. The request is cleared first, so the load's
// own stores of 696..698 load nothing further.
void CKorvaner::VerifieChargement()
{
    if (!demandeChargement_)
        return;
    demandeChargement_ = 0;
    ChargePreset();
}
