// Program record side of CKorvaner: the default patch.
#include <cstdio>
#include <cstring>

#include "KorvanerZelk.h"
#include "ParamDefaults.h"

namespace
{
// Only the name and its NUL are written; the rest of the field keeps what it held.
constexpr char kNomProgrammeDefaut[] = "defaut";
} // namespace

void CKorvaner::KorvanerDefaut()
{
    // Through setParameter, so the editor hears -1 for every rack slot before
    // the layout below is stored without a word.
    for (int index = kIndexPremierRack; index <= kIndexDernierRack; ++index)
        setParameter(index, -1.0f);

    ParamProgramme& p = *programme_;
    std::memcpy(p.nomProgramme, kNomProgrammeDefaut, sizeof kNomProgrammeDefaut);
    p.valeurs[kSlotMarque] = kValeurMarque;
    for (int index = 0; index < kNbrParametres; ++index)
    {
        // The selectors hold the current bank, sub-bank and preset, which a
        // load must not move.
        if (index >= kIndexSelecteurBanque && index <= kIndexSelecteurPreset)
            continue;
        p.valeurs[SlotParametre(index)] = ValeurDefaut(index);
    }
    p.valeurs[kSlotLibreDefaut] = kValeurSlotLibreDefaut;
    for (int slot : kSlotsLibresAZero)
        p.valeurs[slot] = 0.0f;
    p.idControlMap = 0;
}

void CKorvaner::ChangementNomProgramme(const char* fichier, const char* banque, const char* instrument)
{
    // Bank, sub-bank and preset names of up to 32 characters each can exceed
    // the 64-byte field; snprintf cuts instead of writing past the record.
    std::snprintf(programme_->cheminPreset, sizeof programme_->cheminPreset, "%s/%s/%s", fichier ? fichier : "",
                  banque ? banque : "", instrument ? instrument : "");
}

void CKorvaner::ChangementNomProgramme()
{
    char fichier[kTailleCopieNom], banque[kTailleCopieNom], instrument[kTailleCopieNom];
    GetNouveauxNoms(fichier, banque, instrument);
    ChangementNomProgramme(fichier, banque, instrument);
}
