#include "VstInstPresetInterface.h"

#include <iterator>

namespace
{
// The fixed tree: five banks with different numbers of sub-banks; sub-bank s
// of bank b holds 4 + 2b + s presets.
constexpr long kSousBanquesParBanque[] = {3, 1, 4, 2, 6};
constexpr long kNbrBanquesArbre = static_cast<long>(std::size(kSousBanquesParBanque));

int64_t Borne(int64_t indice, int64_t nbr)
{
    if (indice >= nbr)
        indice = nbr - 1;
    return indice < 0 ? 0 : indice;
}
} // namespace

VstInstPresetInterface::VstInstPresetInterface()
{
    RafraichitListes();
}

long VstInstPresetInterface::CompteFichiers() const
{
    return kNbrBanquesArbre;
}

long VstInstPresetInterface::GetNbrBanque(long bank) const
{
    if (bank < 0 || bank >= kNbrBanquesArbre)
        return 0;
    return kSousBanquesParBanque[bank];
}

long VstInstPresetInterface::GetNbrInstrument(long bank, long subBank) const
{
    if (subBank < 0 || subBank >= GetNbrBanque(bank))
        return 0;
    return 4 + 2 * bank + subBank;
}

void VstInstPresetInterface::RafraichitListes()
{
    nbrFichiers_ = CompteFichiers();
    indiceFichier_ = Borne(indiceFichier_, nbrFichiers_);
    nbrBanques_ = GetNbrBanque(static_cast<long>(indiceFichier_));
    indiceBanque_ = Borne(indiceBanque_, nbrBanques_);
    nbrInstruments_ = GetNbrInstrument(static_cast<long>(indiceFichier_), static_cast<long>(indiceBanque_));
    indiceInstrument_ = Borne(indiceInstrument_, nbrInstruments_);
}
