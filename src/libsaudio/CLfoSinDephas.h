#pragma once
#include <vector>

#include "CLfoSin.h"
#include "ContratModule.h"
#include "ParamLfoSinDephas.h"

// A stereo sine LFO, one sample per call, whose right output runs a set phase
// behind the left. Tables and swing lookup as CLfoSin.
class CLfoSinDephas
{
public:
    static constexpr long kCodeVitesse = CLfoSin::kCodeVitesse;

    long Init(const ParamLfoSinDephas* param, long code);
    long Parametrage(const ParamLfoSinDephas* param, long code);
    void ChgtFreq(float sampleRate);
    void Fin();

    // Advances one sample and updates both outputs.
    void GestionLfo()
    {
        constexpr float n = static_cast<float>(CLfoSin::kTailleSinus);
        phase_ += pas_;
        while (phase_ > kLimitePhase)
            phase_ -= n;
        phaseDroite_ = phase_ - dephasage_;
        while (phaseDroite_ > kLimitePhase)
            phaseDroite_ -= n;
        while (phaseDroite_ < 0.0f)
            phaseDroite_ += n;
        // A lag that leaves the phase a hair below 0 rounds up to N on the
        // way back, one point past the closing entry of the table.
        if (phaseDroite_ >= n)
            phaseDroite_ = 0.0f;
        sortieGauche_ = CLfoSin::LitSinus(sinus_, phase_);
        sortieDroite_ = CLfoSin::LitSinus(sinus_, phaseDroite_);
    }

    float SortieLfoPuissanceL(float profondeur) const
    {
        return CLfoSin::LitPuissance(puissance_, profondeur * sortieGauche_);
    }
    float SortieLfoPuissanceR(float profondeur) const
    {
        return CLfoSin::LitPuissance(puissance_, profondeur * sortieDroite_);
    }

    float SortieGauche() const { return sortieGauche_; }
    float SortieDroite() const { return sortieDroite_; }

private:
    static constexpr float kLimitePhase = static_cast<float>(CLfoSin::kTailleSinus - 1);

    void CalculePas();

    float frequenceEch_ = 0.0f;
    float periodeEch_ = 0.0f;
    float facteurIncrement_ = 0.0f;  // 1 / sample rate: one sample per call
    float phase_ = 0.0f;             // left, table points
    float phaseDroite_ = 0.0f;
    float dephasage_ = 0.0f;         // table points, within -N .. N
    float vitesse_ = 0.0f;           // Hz
    float pas_ = 0.0f;
    float sortieGauche_ = 0.0f;
    float sortieDroite_ = 0.0f;
    const float* sinus_ = nullptr;      // the process's tables, read only
    const float* puissance_ = nullptr;
};

static_assert(ContratModule<CLfoSinDephas, ParamLfoSinDephas>::kSuivi);
