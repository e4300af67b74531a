#pragma once
#include <cmath>

// A read-only table lent by the engine: point count, the floats, and the
// argument's lower and upper bound.
struct DescripteurTable
{
    long nbrPoints = 0;
    const float* adr = nullptr;
    float borneInf = 0.0f;
    float borneSup = 0.0f;
};

// Linear interpolation at a fractional index, clamped to the table's ends.
// NaN reads as index 0, so a broken input cannot index outside the table.
inline float LitTableIndex(const float* table, long nbrPoints, double index)
{
    if (!(index > 0.0))
        return table[0];
    const double dernier = static_cast<double>(nbrPoints - 1);
    if (index >= dernier)
        return table[nbrPoints - 1];
    const long i = static_cast<long>(index);
    const float u = static_cast<float>(index - static_cast<double>(i));
    return table[i] * (1.0f - u) + table[i + 1] * u;
}

// Reads a power table b^x whose entry i is b^(min + (max - min) i / size);
// at or below min gives the first entry, at or beyond the last entry's
// exponent gives the last entry.
inline float LitTablePuissance(const DescripteurTable& t, float x)
{
    const double pas = (static_cast<double>(t.borneSup) - t.borneInf) / static_cast<double>(t.nbrPoints);
    return LitTableIndex(t.adr, t.nbrPoints, (static_cast<double>(x) - t.borneInf) / pas);
}
