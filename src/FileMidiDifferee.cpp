#include "FileMidiDifferee.h"

#include "CodesMidi.h"

namespace
{
using namespace codes_midi;
// Controllers that are steps of something larger or change state rather
// than a value: bank select, data entry, increment and decrement, NRPN and
// RPN numbers, sustain, and the channel mode messages.
constexpr uint8_t kControleursSequences[] = {kCtrlBanque,     kCtrlSousBanque, kCtrlDonnee,  kCtrlDonneeFine,
                                             kCtrlSustain,    kCtrlIncrement,  kCtrlDecrement, kCtrlNrpnFin,
                                             kCtrlNrpnDebut,  kCtrlRpnFin,     kCtrlRpnDebut};

bool ControleurSimple(uint8_t numero)
{
    if (numero >= kCtrlModesCanal)
        return false;
    for (uint8_t c : kControleursSequences)
        if (numero == c)
            return false;
    return true;
}
} // namespace

bool FileMidiDifferee::Remplacable(const Message& m)
{
    switch (m.statut & kMasqueType)
    {
    case kPression:
    case kPressionCanal:
    case kBend: return true;
    case kControle: return ControleurSimple(m.d1);
    default: return false;
    }
}

bool FileMidiDifferee::MemeCible(const Message& a, const Message& b)
{
    if (a.statut != b.statut)
        return false;
    // A controller and a key pressure name their target in the first byte.
    const uint8_t type = a.statut & kMasqueType;
    return (type != kControle && type != kPression) || a.d1 == b.d1;
}

FileMidiDifferee::Issue FileMidiDifferee::Pose(const Message& m)
{
    if (nbr_ < kCapacite)
    {
        messages_[Case(nbr_++)] = m;
        return Issue::Posee;
    }
    if (Remplacable(m) && Fusionne(m))
    {
        ++fusions_;
        return Issue::Fusionnee;
    }
    ++pertes_;
    return Issue::Perdue;
}

// From the newest back, across replaceable values only.
bool FileMidiDifferee::Fusionne(const Message& m)
{
    for (size_t rang = nbr_; rang-- > 0;)
    {
        Message& attente = messages_[Case(rang)];
        if (!Remplacable(attente))
            return false;
        if (MemeCible(attente, m))
        {
            attente = m;
            return true;
        }
    }
    return false;
}

void FileMidiDifferee::Retire()
{
    if (nbr_ == 0)
        return;
    debut_ = (debut_ + 1) % kCapacite;
    --nbr_;
}
