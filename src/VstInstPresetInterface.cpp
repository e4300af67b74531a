#include "VstInstPresetInterface.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The fixed tree: five banks with different numbers of sub-banks; sub-bank s
// of bank b holds 4 + 2b + s presets.
constexpr long kSousBanquesParBanque[] = {3, 1, 4, 2, 6};
constexpr long kNbrBanquesArbre = static_cast<long>(std::size(kSousBanquesParBanque));

constexpr char kNomErreur[] = "Error";

// The fixed tree's preset names, "Preset b.s.p" (1-based), built once.
const std::vector<std::vector<std::vector<std::string>>>& NomsPresets()
{
    static const auto noms = [] {
        std::vector<std::vector<std::vector<std::string>>> n(static_cast<size_t>(kNbrBanquesArbre));
        for (long b = 0; b < kNbrBanquesArbre; ++b)
            for (long s = 0; s < kSousBanquesParBanque[b]; ++s)
            {
                n[static_cast<size_t>(b)].emplace_back();
                for (long p = 0; p < 4 + 2 * b + s; ++p)
                    n[static_cast<size_t>(b)].back().push_back("Preset " + std::to_string(b + 1) + "." +
                                                                std::to_string(s + 1) + "." + std::to_string(p + 1));
            }
        return n;
    }();
    return noms;
}

// Copies up to taille - 1 characters and always terminates.
void CopieNom(char* destination, const char* source, size_t taille)
{
    size_t i = 0;
    for (; source && i + 1 < taille && source[i] != 0; ++i)
        destination[i] = source[i];
    destination[i] = 0;
}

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

long VstInstPresetInterface::GetNbrFichiers() const
{
    return CompteFichiers() + 1;
}

const char* VstInstPresetInterface::LectureNomInstrument(long bank, long subBank, long preset) const
{
    if (preset < 0 || preset >= GetNbrInstrument(bank, subBank))
        return kNomErreur;
    return NomsPresets()[static_cast<size_t>(bank)][static_cast<size_t>(subBank)][static_cast<size_t>(preset)].c_str();
}

void VstInstPresetInterface::SetNouveauxNoms(const char* bank, const char* subBank, const char* preset)
{
    CopieNom(nouveauNomFichier_, bank, kTailleNom);
    CopieNom(nouveauNomBanque_, subBank, kTailleNom);
    CopieNom(nouveauNomInstrument_, preset, kTailleNom);
}

void VstInstPresetInterface::GetNouveauxNoms(char* bank, char* subBank, char* preset) const
{
    CopieNom(bank, nouveauNomFichier_, kTailleCopieNom);
    CopieNom(subBank, nouveauNomBanque_, kTailleCopieNom);
    CopieNom(preset, nouveauNomInstrument_, kTailleCopieNom);
}
