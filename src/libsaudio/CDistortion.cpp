/*
 * Shapes a block in place by one of two laws, a power law or a logarithmic law above a knee, then
 * sends each shaped sample through a band-pass biquad and a gliding output gain. Init calls
 * ChgtFreq before CalculPasseBande, which reads frequenceEch_. Parametrage sets the gain target,
 * the law and the drive, and recomputes the filter. Filter history and gain carry over between
 * blocks, and Traitement leaves samples untouched for any other type.
 */
#include "CDistortion.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr long kFrequenceEchDefaut = 44100;
constexpr double kOmegaInitial = 5654.8657;  // rad/s, about 900 Hz
constexpr double kQInitial = 0.8;
constexpr double kConstanteGain = 3e-6;      // s: the output gain all but jumps
constexpr double kConstanteCrete = 0.01;     // s
constexpr double kConstanteReserve = 0.001;  // s
constexpr float kToleranceGain = 1e-4f;
constexpr float kCentreMinHz = 50.0f;
constexpr float kCentreMaxHz = 10000.0f;
constexpr float kQMin = 1e-4f;
constexpr float kQMax = 2.0f;
constexpr float kExposantMin = 0.1f;   // square law at full drive
constexpr float kPenteExposant = 0.9f;
constexpr float kGenouMin = 1e-6f;     // log law knee limits
constexpr float kGenouMax = 0.2f;
constexpr float kDiviseurGenou = 5.0f;
// Keeps the log law's argument off zero. A normal float: the smallest
// magnitudes would reach the band-pass's output as subnormal numbers.
constexpr float kPetit = 1e-30f;
// The band-pass rings down towards zero in silence; below this it is zero.
constexpr double kSeuilNul = 1e-30;
}

long CDistortion::Init(long sampleRate)
{
    ChgtFreq(static_cast<float>(sampleRate > 0 ? sampleRate : kFrequenceEchDefaut));
    gainCible_ = gain_ = 1.0f;
    x1_ = x2_ = y1_ = y2_ = 0.0;
    CalculPasseBande(kOmegaInitial, kQInitial);
    return 0;
}

void CDistortion::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    const double fe = sampleRate;
    glissementGain_ = static_cast<float>(1.0 - std::exp(-1.0 / (kConstanteGain * fe)));
    releaseCrete_ = static_cast<float>(1.0 - std::pow(10.0, -1.0 / (kConstanteCrete * fe)));
    releaseReserve_ = static_cast<float>(1.0 - std::pow(10.0, -1.0 / (kConstanteReserve * fe)));
}

void CDistortion::CalculPasseBande(double omega, double q)
{
    // k is omega times half the sample period; b1 is zero and b2 is -b0. Example: the initial
    // 5654.8657 rad/s at 44100 Hz gives k ≈ 0.0641, k/q ≈ 0.0801, d ≈ 1.0843 and b0 ≈ 0.0739.
    const double k = omega / (2.0 * static_cast<double>(frequenceEch_));
    const double kq = k / q;
    const double d = k * k + kq + 1.0;
    b0_ = kq / d;
    b2_ = -b0_;
    a1_ = (2.0 * k * k - 2.0) / d;
    a2_ = (k * k - kq + 1.0) / d;
}

long CDistortion::Parametrage(const ParamDistortion* param, long code)
{
    if (code != kCodeDistortion)
        return 0;
    gainCible_ = static_cast<float>(std::pow(10.0, 0.05 * static_cast<double>(param->gainDb)));
    type_ = param->type;
    drive_ = param->drive;
    // The centre is half the requested frequency, held between 50 Hz and 10 kHz, so freqFiltre
    // 3000 gives 1500 Hz; Q is twice qFiltre, held between 1e-4 and 2.
    const float centre = std::max(kCentreMinHz, param->freqFiltre / 2.0f);
    const double omega = 2.0 * kPi * static_cast<double>(centre > kCentreMaxHz ? kCentreMaxHz : centre);
    const float q = std::clamp(2.0f * param->qFiltre, kQMin, kQMax);
    CalculPasseBande(omega, q);
    return 0;
}

void CDistortion::Traitement(float* samples, long n)
{
    if (type_ == kTypeLog)
        DistLog(samples, n);
    else if (type_ == kTypeCarre)
        DistSqr(samples, n);
}

float CDistortion::Sortie(float x)
{
    // b1 is zero, so x1_ only waits one sample before moving into x2_.
    double y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    if (std::fabs(y) < kSeuilNul)
        y = 0.0;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;

    // At 44100 Hz the 3 µs constant gives a step of about 0.9995 of the gap, so a new gain lands
    // almost at once.
    if (std::fabs(gain_ - gainCible_) > kToleranceGain)
        gain_ -= (gain_ - gainCible_) * glissementGain_;
    else
        gain_ = gainCible_;
    return gain_ * static_cast<float>(y);
}

void CDistortion::DistSqr(float* samples, long n)
{
    // Drive 0.5 gives p = 0.55, so a magnitude of 0.25 becomes about 0.466; the sign is restored
    // afterwards.
    const float p = std::clamp(1.0f - kPenteExposant * drive_, kExposantMin, 1.0f);
    for (long i = 0; i < n; ++i)
    {
        const float x = samples[i];
        const float a = std::pow(std::fabs(x), p);
        samples[i] = Sortie(x < 0.0f ? -a : a);
    }
}

void CDistortion::DistLog(float* samples, long n)
{
    // Magnitudes below the knee pass unchanged; above it a magnitude of 1 still maps to 1. With
    // drive 1 (c = 0.2), 0.5 becomes about 0.734.
    const float c = std::clamp(drive_ / kDiviseurGenou, kGenouMin, kGenouMax);
    const float lnC = std::log(c);
    for (long i = 0; i < n; ++i)
    {
        const float x = samples[i];
        float a = std::fabs(x) + kPetit;
        if (a >= c)
            a = (std::log(a) + 1.0f - lnC) / (1.0f - lnC);
        samples[i] = Sortie(x <= 0.0f ? -a : a);
    }
}
