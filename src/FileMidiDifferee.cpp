#include "FileMidiDifferee.h"

namespace
{
constexpr uint8_t kMasqueType = 0xF0;
constexpr uint8_t kStatutPression = 0xA0;
constexpr uint8_t kStatutControle = 0xB0;
constexpr uint8_t kStatutPressionCanal = 0xD0;
constexpr uint8_t kStatutBend = 0xE0;
// Controllers that are steps of something larger or change state rather
// than a value: bank select (0, 32), data entry (6, 38), data increment and
// decrement (96, 97), NRPN and RPN numbers (98..101), sustain (64), and the
// channel mode messages (120..127).
constexpr uint8_t kControleursSequences[] = {0, 32, 6, 38, 64, 96, 97, 98, 99, 100, 101};
constexpr uint8_t kPremierModeCanal = 120;

bool ControleurSimple(uint8_t numero)
{
    if (numero >= kPremierModeCanal)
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
    case kStatutPression:
    case kStatutPressionCanal:
    case kStatutBend: return true;
    case kStatutControle: return ControleurSimple(m.d1);
    default: return false;
    }
}

bool FileMidiDifferee::MemeCible(const Message& a, const Message& b)
{
    if (a.statut != b.statut)
        return false;
    // A controller and a key pressure name their target in the first byte.
    const uint8_t type = a.statut & kMasqueType;
    return (type != kStatutControle && type != kStatutPression) || a.d1 == b.d1;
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
