#pragma once
#include <cmath>

// Conversions of command values shared by the engine's command dispatcher
// and its module commands.
namespace ConversionsCommandes
{
// Linear gain of a level in dB. A level so high that the gain overflows
// keeps the previous gain: the smoothing towards an infinite target would
// compute inf - inf and hold NaN for good.
inline float GainLineaire(float db, float precedent)
{
    const float gain = std::pow(10.0f, 0.05f * db);
    return std::isfinite(gain) ? gain : precedent;
}

// Index of a knob 0..1 into a table of n + 1 steps: the knob times n in
// double precision, truncated. The caller keeps knobs in 0..1; a value
// outside (or NaN) still lands on a table entry instead of reading past it.
inline long IndexBouton(float bouton, long n)
{
    const double x = static_cast<double>(bouton) * static_cast<double>(n);
    if (!(x > 0.0))
        return 0;
    if (x >= static_cast<double>(n))
        return n;
    return static_cast<long>(x);
}
}  // namespace ConversionsCommandes
