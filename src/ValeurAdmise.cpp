/*
 * Marks which indices hold a 0..1 value, leaving out cables, rack slots and stored filter choices,
 * and brings each value arriving for them into 0..1.
 */
#include "ValeurAdmise.h"

#include <algorithm>
#include <cmath>

#include "ParamDefaults.h"
#include "TableConnexions.h"

namespace
{
// Filter 1 to 3 choices: stored for the editor, sent nowhere.
constexpr int kPremierChoixFiltre = IndexFiltre::kChoix(1);
constexpr int kDernierChoixFiltre = IndexFiltre::kChoix(3);
} // namespace

bool EstNormalisee(int index)
{
    if (SlotParametre(index) < 0 || EntreeDuParametre(index) >= 0)
        return false;
    if (index >= kIndexPremierRack && index <= kIndexDernierRack)
        return false;
    return !(index >= kPremierChoixFiltre && index <= kDernierChoixFiltre);
}

float ValeurAdmise(int index, float valeur, float ancienne)
{
    // std::clamp returns a NaN unchanged, so it is replaced first.
    if (std::isnan(valeur))
        valeur = std::isnan(ancienne) ? ValeurDefaut(index) : ancienne;
    return std::clamp(valeur, 0.0f, 1.0f);
}
