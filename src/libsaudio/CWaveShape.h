#pragma once
#include <atomic>

#include "ContratModule.h"
#include "EngagementVoies.h"
#include "HistoriqueRechantillonnage.h"
#include "ParamWaveShape.h"
#include "ReservePages.h"
#include "Voie.h"

// Soft saturator at twice the sample rate: each input sample is interpolated
// into two, both are bent through an arctangent curve, and the pair is
// low-pass filtered and decimated back into one sample, so that most of the
// harmonics the curve creates are removed instead of folding back.
//
// One history per channel (0..31, one per voice slot). Small-signal gain
// 1.0135 (interpolator 2 x 0.50357 times decimator 1.00632), delay 32.5
// base-rate samples; a large input settles at the curve's end, 1.47112, times
// the decimator's DC gain 1.00632: 1.4804.
class CWaveShape
{
public:
    static constexpr long kNbrCanaux = kNbrVoiesMax;
    static constexpr long kTailleDistortion = 16384;  // atan((i - 8192) / 819.2), i = 0..16383
    static constexpr float kEchelleDistortion = 819.2f;
    static constexpr float kEntreeMax = 10.0f;        // |input| at which the curve saturates

    CWaveShape() = default;

    long Init(long sampleRate);
    void Fin();
    // Lists the histories of every channel with the engine's per-voice
    // memory (after Init): channel v serves voice v.
    void InscritVoies(EngagementVoies& engagement) const;
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamWaveShape* param, long code);
    void ReStart() {}

    // Processes n samples in place with the history of one channel. An
    // unknown channel, or a shaper that is not initialised, leaves the
    // samples untouched.
    void Traitement(float* echantillons, long n, long canal);
    // One sample of one channel; an unknown channel returns x unchanged.
    float TraitementUnEch(float x, long canal);
    // Returns one channel to silence; its positions stay.
    void ReInit(long canal);
    // Returns to silence every channel whose history holds a NaN or an
    // infinity. Histories nothing wrote since the last repair are finite and
    // not read again: every preset load repairs, and a new instance's 64
    // untouched histories per shaper would otherwise be read each time.
    void RepareNonFinis();

    // The arctangent curve on one value, in place.
    void WaveShape(float* v) const { *v = Courbe(*v); }
    void SurEchantillonnage2(float x, float* sortie, long canal);
    float SousEchantillonnage2(float* paire, long canal);
    // With the fixed factor 2 these produce two values and take four.
    void SurEchantillonnage4(float x, float* sortie, long canal);
    float SousEchantillonnage4(float* quatre, long canal);

    long NbrCoefficients() const { return nbrCoefficients_; }
    long Facteur() const { return facteur_; }
    long CoefficientsParPhase() const { return coefficientsParPhase_; }

    // The process-wide arctangent table: kTailleDistortion entries plus
    // atan(10) as entry 16384. Built once, on first use, and kept for the
    // life of the process.
    static const float* TableDistortion();

private:
    // One channel's interpolation then decimation history.
    static constexpr long kFlottantsParCanal = 2 * HistoriqueRechantillonnage::kLongueur;

    bool CanalValide(long canal) const
    {
        return canal >= 0 && canal < kNbrCanaux && interpolation_[0].EstAttache();
    }
    float Courbe(float v) const;
    void MarqueEcrit() { ecrit_.store(true, std::memory_order_relaxed); }

    float freqEch_ = 0.0f;
    long nbrCoefficients_ = 0;
    long facteur_ = 0;
    long coefficientsParPhase_ = 0;
    ReservePages<float> memoire_;  // the 64 histories, channel by channel, committed by the engine
    // Something was written since the last repair. Atomic: a restart may
    // repair from another thread while a block writes.
    std::atomic<bool> ecrit_{false};
    HistoriqueRechantillonnage interpolation_[kNbrCanaux];
    HistoriqueRechantillonnage decimation_[kNbrCanaux];
    const float* distortion_ = nullptr;
    float limiteHaute_ = 0.0f;
    float limiteBasse_ = 0.0f;
    float echelle_ = 0.0f;
};

static_assert(ContratModule<CWaveShape, ParamWaveShape>::kSuivi);
