#pragma once
#include <vector>

#include "ContratModule.h"
#include "ParamLfoSin.h"

// A table sine LFO for the output-bus effects. Its output becomes a swing
// factor 4^(depth x sine) through a second table, so that a modulated delay
// or frequency moves by the same ratio above and below its centre.
class CLfoSin
{
public:
    static constexpr long kCodeVitesse = 113;
    static constexpr long kTailleSinus = 8192;        // N: points of one cycle (one more closes it)
    static constexpr long kTaillePuissance = 8192;    // points of the swing table
    static constexpr long kIndexPuissanceMax = 8190;  // last point a lookup starts from (4^1)
    static constexpr float kBasePuissance = 4.0f;     // the table swings over 1/4 .. 4
    static constexpr float kEchellePuissance = 4095.0f;  // points per unit of depth x sine
    static constexpr float kCentrePuissance = 4095.0f;   // the point holding 4^0
    static constexpr float kVitesseMin = 1e-6f;       // Hz

    long Init(const ParamLfoSin* param, long code);
    long Parametrage(const ParamLfoSin* param, long code);
    void ChgtFreq(float sampleRate);
    void Fin();

    // Advances one call and returns the new sine output (-1 .. 1).
    float GestionLfo()
    {
        phase_ += pas_;
        while (phase_ > kLimitePhase)
            phase_ -= static_cast<float>(kTailleSinus);
        sortie_ = LitSinus(sinus_, phase_);
        return sortie_;
    }

    // 4^(depth x last output), 0.25 .. 4 for depth x output within -1 .. 1.
    float SortieLfoPuissance(float profondeur) const { return LitPuissance(puissance_, profondeur * sortie_); }

    float Sortie() const { return sortie_; }
    float Vitesse() const { return vitesse_; }

    // Shared with the stereo LFO: the swing table 4^((2i - 8190) / 8190).
    static std::vector<float> ConstruitTablePuissance();
    // The swing table every LFO of the process reads.
    static const float* TablePuissance();

    // Linear read of the sine table. The phase lies within -1 .. N-1 (the
    // wrap leaves it just below 0 at times, where the first segment extends).
    static float LitSinus(const float* sinus, float phase)
    {
        const long i = static_cast<long>(phase);
        const float f = phase - static_cast<float>(i);
        return (1.0f - f) * sinus[i] + f * sinus[i + 1];
    }

    // Linear read of the swing table. The index is held within 0 .. 8190:
    // a depth x output below -1 (or NaN) would otherwise index before the table.
    static float LitPuissance(const float* puissance, float x)
    {
        float b = x * kEchellePuissance + kCentrePuissance;
        if (!(b > 0.0f))
            b = 0.0f;
        else if (b > static_cast<float>(kIndexPuissanceMax))
            b = static_cast<float>(kIndexPuissanceMax);
        const long i = static_cast<long>(b);
        const float f = b - static_cast<float>(i);
        return (1.0f - f) * puissance[i] + f * puissance[i + 1];
    }

private:
    static constexpr float kLimitePhase = static_cast<float>(kTailleSinus - 1);

    void CalculePas();

    float frequenceEch_ = 0.0f;
    float periodeEch_ = 0.0f;
    float facteurIncrement_ = 0.0f;  // samples per call / sample rate
    float phase_ = 0.0f;             // table points
    float vitesse_ = 0.0f;           // Hz
    float pas_ = 0.0f;               // phase step per call
    long nbrEchParAppel_ = 0;
    float sortie_ = 0.0f;
    const float* sinus_ = nullptr;      // the process's tables, read only
    const float* puissance_ = nullptr;
};

static_assert(ContratModule<CLfoSin, ParamLfoSin>::kSuivi);
