#pragma once
#include <array>
#include <cmath>

#include "BufferAudio.h"
#include "EntreeModule.h"

// The multimode filter's constants and small helpers, shared by its module
// and biquad side (CFiltrage.cpp) and its ladder side (CFiltrageZelk.cpp).
namespace ConstantesFiltrage
{
constexpr double kPi = 3.14159265358979323846;

// Cutoff range of every type: 30 Hz up to 0.45 x rate, below which the
// prewarping tangent and the ladder's tuning polynomial stay well behaved.
constexpr float kCoupureMin = 30.0f;
constexpr float kPlafondRelatif = 0.45f;

// Input history per slot: the sample before the block, then 40 pending samples.
constexpr long kHistoriqueAvant = 41;

// Cutoff path shared by the biquads.
constexpr float kLissageCoupure = 0.05f;   // per block towards the drifted cutoff
constexpr double kGlisseCoef = 0.001;      // per sample towards the block's target coefficients

// Drift generator: the logistic map at 4 is chaotic on (0, 1); its ends are
// fixed points, so a result that reaches them is pushed back inside.
constexpr double kFacteurDerive = 1.0;
constexpr double kDeriveMin = 1e-6;
constexpr double kDeriveMax = 0.999999;
constexpr double kDeriveInit = 0.1;
constexpr float kLissageDeriveInit = 2e-6f;

// Biquad resonance: the offsets keep a knob at 0 from giving a degenerate Q;
// band-pass, bell and notch may go down to 0, the others keep Butterworth Q.
constexpr float kDecalageQBande = 0.01f;
constexpr float kDecalageQ = 0.707f;
constexpr float kQModulation = 40.0f;
constexpr float kQMax = 40.0f;
constexpr float kQMinBande = 0.0f;
constexpr float kQMinAutres = 0.707f;
constexpr double kQPlancher = 0.001;
constexpr double kOmegaPlancher = 2.0 * kPi;  // 1 Hz

// Ladder.
constexpr float kQzMax = 4.0f;
constexpr float kQzParResonance = 0.2f;
constexpr float kQzSalve = 3.99f;            // above: a restart gets the start-up burst
constexpr float kDiviseurPlafondQz = 64.0f;  // ceiling x (1 - Qz/64) at a restart
constexpr float kToleranceBas = 0.1f;        // type 12: f1/c within 0.9..1.1 stays block-rate
constexpr float kToleranceHaut = 0.05f;      // types 13 to 15
constexpr float kToleranceSansLargeur = 0.01f;
constexpr float kLissageFz = 0.08f;
constexpr float kLissageR = 0.1f;
constexpr float kPlafondSurEch = 0.225f;     // h ceiling, x rate: 0.45 of the base rate at 2x
constexpr float kPlancherSurEch = 15.0f;
constexpr float kSeuilCompensation = 5000.0f;
constexpr float kPenteCompensation = 0.00001f;
constexpr float kRetour = 0.52f;
// Each stage's input passes through a one-zero pre-filter (0.77 in + 0.23
// previous in) that evens out the phase so four stages ring at the cutoff.
constexpr float kPoidsEntree = 0.7692308f;
constexpr float kPoidsPrecedente = 0.23076923f;
// Tuning: stage coefficient from the angular frequency at the doubled rate.
constexpr float kAccord1 = 0.9892f;
constexpr float kAccord2 = -0.4342f;
constexpr float kAccord3 = 0.1381f;
constexpr float kAccord4 = -0.0202f;
// Half-band decimator back to the base rate; unity gain at DC.
constexpr float kDecimB = 0.34450814f;
constexpr float kDecimA1 = 0.3139685f;
constexpr float kDecimA2 = 0.064064056f;
// Above the ceiling the one-pole high-pass fades by 24 dB over the next 0.45 x rate.
constexpr double kAttenuationPlafondDb = 24.0;

constexpr float kIndexTanhMax = 48.99999f;

// Added and taken away again in every state that decays towards zero: a float
// below about 6e-33 rounds to 0, so a silent tail ends at 0 instead of lingering
// in (slow) subnormal arithmetic.
constexpr float kAntiSubnormal = 1e-25f;

inline float Garde(float v)
{
    v += kAntiSubnormal;
    v -= kAntiSubnormal;
    return v;
}

inline float Garde(double v) { return Garde(static_cast<float>(v)); }

// Clamp that sends NaN to the lower bound.
inline float Borne(float x, float lo, float hi)
{
    if (!(x > lo))
        return lo;
    if (x > hi)
        return hi;
    return x;
}

// tanh(0.1 i) for i = 0..49 and two closing zeros; the saturator of the
// ladder's feedback reads it instead of calling tanh per sample.
inline std::array<float, 52> ConstruitTableTanh()
{
    std::array<float, 52> t{};
    for (int i = 0; i < 50; ++i)
        t[i] = static_cast<float>(std::tanh(0.1 * i));
    return t;
}
inline const std::array<float, 52> TANH_TABLE = ConstruitTableTanh();

[[maybe_unused]] inline float Sature(float x)
{
    float index = 10.0f * std::fabs(x);
    if (!(index >= 0.0f))
        index = 0.0f;
    if (index > kIndexTanhMax)
        index = kIndexTanhMax;
    const int i = static_cast<int>(index);
    const float u = index - static_cast<float>(i);
    const float t = TANH_TABLE[i] + (TANH_TABLE[i + 1] - TANH_TABLE[i]) * u;
    return x < 0.0f ? -t : t;
}

inline double AvanceDerive(double x)
{
    x = 4.0 * kFacteurDerive * x * (1.0 - x);
    if (!(x > 0.0))
        return kDeriveMin;
    if (x >= 1.0)
        return kDeriveMax;
    return x;
}

// Reads a cable: null when nothing (or a stream without float samples) is plugged.
inline const BufferAudio* LitEntree(const EntreeModule& e, long voie)
{
    const BufferAudio* b = e.Lit(voie);
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}
}  // namespace ConstantesFiltrage
