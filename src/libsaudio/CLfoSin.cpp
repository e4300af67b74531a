#include "CLfoSin.h"

#include <cmath>

#include "TablesPartagees.h"

namespace
{
constexpr float kVitesseInitiale = 0.1f;  // Hz until the first rate command
}

std::vector<float> CLfoSin::ConstruitTablePuissance()
{
    std::vector<float> t(kTaillePuissance);
    for (long i = 0; i < kTaillePuissance; ++i)
        t[i] = static_cast<float>(std::pow(static_cast<double>(kBasePuissance), static_cast<double>(2 * i - kIndexPuissanceMax) / kIndexPuissanceMax));
    return t;
}

const float* CLfoSin::TablePuissance()
{
    // Built once for every LFO of the process, on first use from whichever
    // thread, and never changed or freed.
    static const std::vector<float> sTable = ConstruitTablePuissance();
    return sTable.data();
}

long CLfoSin::Init(const ParamLfoSin* param, long)
{
    frequenceEch_ = param->frequenceEch;
    nbrEchParAppel_ = param->nbrEchParAppel;
    sinus_ = TablesPartagees::DuProcessus().Sinus().adr;
    puissance_ = TablePuissance();
    vitesse_ = kVitesseInitiale;
    phase_ = 0.0f;
    sortie_ = 0.0f;
    ChgtFreq(frequenceEch_);
    return 0;
}

long CLfoSin::Parametrage(const ParamLfoSin* param, long code)
{
    if (code == kCodeVitesse)
    {
        const float v = param->vitesse;
        vitesse_ = (v >= kVitesseMin) ? v : kVitesseMin;
        CalculePas();
    }
    return 0;
}

void CLfoSin::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    periodeEch_ = 1.0f / sampleRate;
    facteurIncrement_ = static_cast<float>(nbrEchParAppel_) / sampleRate;
    CalculePas();
}

void CLfoSin::CalculePas()
{
    pas_ = facteurIncrement_ * static_cast<float>(kTailleSinus) * vitesse_;
    // A step of a whole cycle or more (an absurd rate, or a zero sample rate)
    // would leave the wrap loop with nothing to do but spin; the sine only
    // sees the step modulo one cycle.
    if (!(pas_ < static_cast<float>(kTailleSinus)))
        pas_ = std::isfinite(pas_) ? std::fmod(pas_, static_cast<float>(kTailleSinus)) : 0.0f;
}

void CLfoSin::Fin()
{
    sinus_ = nullptr;
    puissance_ = nullptr;
}
