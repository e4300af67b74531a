#include "TableCreneau.h"

#include <cmath>

namespace
{
// The window sits slightly before the sinc's centre at 44.1 kHz and 48 kHz,
// which makes the ringing before the jump a little deeper than the overshoot
// after it; the widths, cut-offs and centres were fitted so that each table's
// extremes, 0.5 crossing and value at T/2 land where the oscillator's step
// placement expects them. The last point is left above 1 rather than settled:
// the residual step at the table's end (0.15 %, 1.5 %, 1.2 %) is part of the
// oscillator's sound.
constexpr TableCreneau::Forme kForme44{512, 16384, 0.428738, 8300.556, 8225.397, 1.8846, 1.001473};
constexpr TableCreneau::Forme kForme48{1024, 34950, 0.456939, 16623.5, 16455.964, 1.4780, 1.015309};
// At 96 kHz the step's 0.5 crossing falls at point 17231; the kernel is the
// 44.1 kHz one, centred there (the window centred too), so it stays linear-phase.
constexpr TableCreneau::Forme kForme96{2048, 40400, 0.428738, 17245.0, 17245.0, 1.8846, 1.011709};

// Points below this magnitude are set to 0: they lie far in the window's tail,
// and multiplied by a small step height they would land in the subnormal range.
constexpr double kPlancher = 1e-12;

constexpr double kPi = 3.14159265358979323846;
}  // namespace

TableCreneau TableCreneau::Construit(const Forme& f)
{
    TableCreneau t;
    t.pointsParEch = f.pointsParEch;
    t.longueur = f.longueur;
    t.echCouverts = f.longueur / f.pointsParEch;

    std::vector<double> noyau(f.longueur);
    double somme = 0.0;
    for (long y = 0; y < f.longueur; ++y)
    {
        const double x = 2.0 * f.coupure * (y - f.centre) / f.pointsParEch;
        const double sinc = std::fabs(x) < 1e-12 ? 1.0 : std::sin(kPi * x) / (kPi * x);
        const double u = (y - f.centreFenetre) / (f.largeurFenetre * f.pointsParEch);
        noyau[y] = sinc * std::exp(-0.5 * u * u);
        somme += noyau[y];
    }
    t.valeurs.resize(f.longueur);
    double cumul = 0.0;
    for (long y = 0; y < f.longueur; ++y)
    {
        cumul += noyau[y];
        const double v = f.valeurFinale * cumul / somme;
        t.valeurs[y] = std::fabs(v) < kPlancher ? 0.0f : static_cast<float>(v);
    }
    return t;
}

const TableCreneau& TableCreneau::sCreneau44()
{
    static const TableCreneau t = Construit(kForme44);
    return t;
}

const TableCreneau& TableCreneau::sCreneau48()
{
    static const TableCreneau t = Construit(kForme48);
    return t;
}

const TableCreneau& TableCreneau::sCreneau96()
{
    static const TableCreneau t = Construit(kForme96);
    return t;
}

const TableCreneau& TableCreneau::PourFrequence(double sampleRate)
{
    if (sampleRate <= 44100.0)
        return sCreneau44();
    if (sampleRate <= 48000.0)
        return sCreneau48();
    return sCreneau96();
}
