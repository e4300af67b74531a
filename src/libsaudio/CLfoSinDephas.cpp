/*
 * Sets up the stereo sine LFO. Init points it at the process's shared sine and swing tables and
 * starts it at 0.1 Hz with no lag. The speed command sets both the right channel's lag and the
 * rate. ChgtFreq and CalculePas turn the rate into a per-sample phase step.
 */
#include "CLfoSinDephas.h"

#include <cmath>

#include "TablesPartagees.h"

namespace
{
constexpr float kVitesseInitiale = 0.1f;  // Hz until the first command
// A lag of 1 in the record becomes 4096 points, half of the 8192-point cycle, so the right output
// runs in antiphase.
constexpr float kPointsParDemiPeriode = 0.5f * static_cast<float>(CLfoSin::kTailleSinus);
}

long CLfoSinDephas::Init(const ParamLfoSinDephas* param, long)
{
    sinus_ = TablesPartagees::DuProcessus().Sinus().adr;
    puissance_ = CLfoSin::TablePuissance();
    vitesse_ = kVitesseInitiale;
    phase_ = 0.0f;
    phaseDroite_ = 0.0f;
    dephasage_ = 0.0f;
    sortieGauche_ = 0.0f;
    sortieDroite_ = 0.0f;
    ChgtFreq(param->frequenceEch);
    return 0;
}

long CLfoSinDephas::Parametrage(const ParamLfoSinDephas* param, long code)
{
    if (code == kCodeVitesse)
    {
        // Whole cycles of lag change nothing; taking them off keeps the wrap
        // of the right phase to one or two steps whatever the record holds.
        const float d = param->dephasage * kPointsParDemiPeriode;
        dephasage_ = std::isfinite(d) ? std::fmod(d, static_cast<float>(CLfoSin::kTailleSinus)) : 0.0f;
        const float v = param->vitesse;
        // NaN fails the comparison, so it falls to the minimum like any rate below 1e-6 Hz.
        vitesse_ = (v >= CLfoSin::kVitesseMin) ? v : CLfoSin::kVitesseMin;
        CalculePas();
    }
    return 0;
}

void CLfoSinDephas::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    periodeEch_ = 1.0f / sampleRate;
    // At 0.1 Hz and 44100 Hz the step is 8192 × 0.1 / 44100 ≈ 0.0186 points.
    facteurIncrement_ = periodeEch_;
    CalculePas();
}

void CLfoSinDephas::CalculePas()
{
    constexpr float n = static_cast<float>(CLfoSin::kTailleSinus);
    pas_ = facteurIncrement_ * n * vitesse_;
    // Folding the step into one cycle, with 0 for non-finite values, keeps the wrap loops in
    // GestionLfo from spinning.
    if (!(pas_ < n))
        pas_ = std::isfinite(pas_) ? std::fmod(pas_, n) : 0.0f;
}

void CLfoSinDephas::Fin()
{
    sinus_ = nullptr;
    puissance_ = nullptr;
}
