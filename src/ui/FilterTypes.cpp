/*
 * Converts a stored filter type value to a type 0..3, steps the type on a click, and names the
 * input each type hides.
 */
#include "FilterTypes.h"

#include "IndexParametres.h"

int FilterTypes::TypeOfValue(float value)
{
    const double steps = double(value) * (kNbrTypes - 1) + 0.5;
    // The negated test also rejects NaN.
    if (!(steps > -1.0 && steps < kNbrTypes))
        return kOutside;
    return static_cast<int>(steps);
}

int FilterTypes::NextType(int type)
{
    return type < 0 ? 0 : (type + 1) % kNbrTypes;
}

int FilterTypes::HiddenInput(int filter, int type)
{
    const int n = filter + 1;
    return type == 1 || type == 2 ? IndexFiltre::kEntreeRm(n) : IndexFiltre::kEntreeFm(n, 1);
}
