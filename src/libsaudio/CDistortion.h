#pragma once
#include "ContratModule.h"
#include "ParamDistortion.h"

// A spare single-channel waveshaper (square law or logarithmic), followed by
// a band-pass filter and a gliding output gain. Not created by the engine.
class CDistortion
{
public:
    static constexpr long kCodeDistortion = 3;
    static constexpr long kTypeCarre = 17;
    static constexpr long kTypeLog = 18;

    long Init(long sampleRate);
    long Parametrage(const ParamDistortion* param, long code);
    void Traitement(float* samples, long n);
    void ChgtFreq(float sampleRate);
    void Fin() {}
    void ReStart() {}

private:
    void DistSqr(float* samples, long n);
    void DistLog(float* samples, long n);
    void CalculPasseBande(double omega, double q);
    // Band-pass and output gain of one shaped sample.
    float Sortie(float x);

    float frequenceEch_ = 0.0f;
    long type_ = 0;
    float drive_ = 0.0f;
    double b0_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;  // b1 = 0, b2 = -b0
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
    float gainCible_ = 1.0f;
    float gain_ = 1.0f;
    float glissementGain_ = 0.0f;
    // Release coefficients of a peak follower whose value reaches no output;
    // kept current with the rate for whoever adds a meter.
    float releaseCrete_ = 0.0f;
    float releaseReserve_ = 0.0f;
};

static_assert(ContratModule<CDistortion, ParamDistortion>::kSuivi);
