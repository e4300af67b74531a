// Parameter road, indices that drive others: the editor's three-oscillator
// drivers and the bank, sub-bank and preset selectors.
#include "KorvanerZelk.h"
#include "ConversionEntiere.h"
#include "PresetTree.h"
#include "PriseMoteur.h"

namespace
{
// First driver of each block of three oscillators: 930 for 1..3, 972 for
// 4..6, 1014 for 7..9.
constexpr int kPremierPilote = 930;
constexpr int kEcartBlocsPilotes = 42;

// The parameter of oscillator k (0..8) that driver j (0..14) sets.
int IndexPilote(int j, int k)
{
    switch (j)
    {
    case 0: return 496 + 3 * k;  // keyboard-follow choice
    case 1: return 497 + 3 * k;  // sequencer row
    case 2: return 63 + 11 * k;  // transposition
    case 3: return 498 + 3 * k;  // chord-range switch
    case 4: return 61 + 11 * k;  // pulse width
    case 5: return 593 + 8 * k;  // PWM input 1 cable
    case 6: return 594 + 8 * k;  // PWM input 2 cable
    case 7: return 588 + 8 * k;  // FM input 1 cable
    case 8: return 589 + 8 * k;  // FM input 2 cable
    case 9: return 590 + 8 * k;  // FM input 3 cable
    case 10: return 65 + 11 * k; // FM1 amount
    case 11: return 66 + 11 * k; // FM2 amount
    case 12: return 67 + 11 * k; // FM3 amount
    case 13: return 70 + 11 * k; // PWM1 amount
    default: return 71 + 11 * k; // PWM2 amount
    }
}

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

constexpr int kSelecteurFichier = 696;
constexpr int kSelecteurBanque = 697;
constexpr int kSelecteurInstrument = 698;
} // namespace

void CKorvaner::GroupePilote(int index, float value, int premierOsc)
{
    const int j = index - (kPremierPilote + kEcartBlocsPilotes * (premierOsc / 3));
    for (int k = premierOsc; k < premierOsc + 3; ++k)
        setParameter(IndexPilote(j, k), value);
}

void CKorvaner::GroupeSelecteurFichier(int, float, int)
{
    const PresetTree::Guard garde = PrendArbre(arbre_);
    if (!ArbrePret(arbre_, garde))
    {
        demandeChargement_ = 0;
        return;
    }
    indiceFichier_ = Position(nbrFichiers_, P(kSelecteurFichier));
    nbrBanques_ = GetNbrBanque(static_cast<long>(indiceFichier_));
    indiceBanque_ = Position(nbrBanques_, P(kSelecteurBanque));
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
    indiceBanque_ = Position(nbrBanques_, P(kSelecteurBanque));
    SuiteSelecteurBanque();
}

void CKorvaner::SuiteSelecteurBanque()
{
    nbrInstruments_ = GetNbrInstrument(static_cast<long>(indiceFichier_), static_cast<long>(indiceBanque_));
    indiceInstrument_ = Position(nbrInstruments_, P(kSelecteurInstrument));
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
    indiceInstrument_ = Position(nbrInstruments_, P(kSelecteurInstrument));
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
