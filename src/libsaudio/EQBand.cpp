/*
 * Runs one biquad band whose gain, frequency and bandwidth move a tenth of the way to their
 * targets on each Process call. Coefficients are recomputed only for the values that moved a set
 * step from those last used. Initialize must come first: it sets the sample period, clears both
 * histories and computes every coefficient. Filtre then runs the normalised recursion per channel,
 * each with its own history, sharing one set of coefficients and one dither state.
 */
#include "EQBand.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDeuxPi = 6.28318530717958647692f;
constexpr float kDemiLn2 = 0.34657359027997265471f;  // ln 2 / 2: octaves -> bilinear bandwidth
constexpr float kFreqInitiale = 1000.0f;
constexpr float kLargeurInitiale = 0.5f;
constexpr float kLargeurMin = 0.7f;
constexpr float kLargeurMax = 4.0f;
constexpr float kFreqMin = 10.0f;
constexpr float kFreqMax = 20000.0f;
constexpr float kFractionGlissement = 0.1f;  // per call
// Movements that call for new coefficients.
constexpr float kPasGainDb = 0.01f;
constexpr float kPasFreqHz = 0.01f;
constexpr float kPasLargeur = 0.001f;
// Dither: a linear congruential generator scaled to about 1e-20 keeps the
// single-precision recursion above the subnormal range.
constexpr uint32_t kMultiplicateurDither = 196314165u;
constexpr uint32_t kIncrementDither = 907633515u;
constexpr float kEchelleDither = 4.656612873077393e-10f * 1e-20f;  // 2^-31 x 1e-20
}

void EQBand::Initialize(float period)
{
    type_ = kPic;
    gainCible_ = gain_ = 0.0f;
    largeurCible_ = largeur_ = kLargeurInitiale;
    freqCible_ = freq_ = kFreqInitiale;
    canaux_[0] = canaux_[1] = Historique{};
    periode_ = period;
    ReComputeCoefs(true, true, true);
}

void EQBand::SetQ(float bandwidth)
{
    largeurCible_ = std::clamp(bandwidth, kLargeurMin, kLargeurMax);
}

void EQBand::SetFreq(float hz)
{
    freqCible_ = std::clamp(hz, kFreqMin, kFreqMax);
}

void EQBand::ReComputeCoefs(bool gain, bool frequency, bool bandwidth)
{
    if (gain)
    {
        // A is the square root of the linear gain: 6 dB gives 10^0.15, about 1.413.
        a_ = std::pow(10.0f, gain_ / 40.0f);
        gainCalcule_ = gain_;
    }
    if (frequency)
    {
        // Normalised angular frequency: 1000 Hz at T = 1/48000 gives about 0.1309 rad.
        omega_ = kDeuxPi * freq_ * periode_;
        sinOmega_ = std::sin(omega_);
        cosOmega_ = std::cos(omega_);
        freqCalculee_ = freq_;
    }
    // Alpha depends on both omega and bandwidth, so either change recomputes it, using the sine
    // kept from the last frequency computation.
    if (frequency || bandwidth)
    {
        // With bandwidth 0.5 and omega 0.1309 (sine 0.1305), the sinh argument is about 0.1738 and
        // alpha about 0.0228.
        alpha_ = sinOmega_ * std::sinh(kDemiLn2 * largeur_ * omega_ / sinOmega_);
        largeurCalculee_ = largeur_;
    }

    const float a = a_, c = cosOmega_, al = alpha_;
    // The shelf terms use s, built from gain and frequency only, so bandwidth has no effect on the
    // two shelf types.
    const float s = std::sqrt(2.0f * a) * sinOmega_;
    float b0, b1, b2, a0, a1, a2;
    switch (type_)
    {
    case kPasseBas:
        b0 = (1.0f - c) / 2.0f, b1 = 1.0f - c, b2 = (1.0f - c) / 2.0f;
        a0 = 1.0f + al, a1 = -2.0f * c, a2 = 1.0f - al;
        break;
    case kPasseHaut:
        b0 = (1.0f + c) / 2.0f, b1 = -(1.0f + c), b2 = (1.0f + c) / 2.0f;
        a0 = 1.0f + al, a1 = -2.0f * c, a2 = 1.0f - al;
        break;
    case kPasseBande:
        b0 = al, b1 = 0.0f, b2 = -al;
        a0 = 1.0f + al, a1 = -2.0f * c, a2 = 1.0f - al;
        break;
    case kPic:
        b0 = 1.0f + al * a, b1 = -2.0f * c, b2 = 1.0f - al * a;
        a0 = 1.0f + al / a, a1 = -2.0f * c, a2 = 1.0f - al / a;
        break;
    case kPlateauGrave:
        b0 = a * ((a + 1.0f) - (a - 1.0f) * c + s);
        b1 = 2.0f * a * ((a - 1.0f) - (a + 1.0f) * c);
        b2 = a * ((a + 1.0f) - (a - 1.0f) * c - s);
        a0 = (a + 1.0f) + (a - 1.0f) * c + s;
        a1 = -2.0f * ((a - 1.0f) + (a + 1.0f) * c);
        a2 = (a + 1.0f) + (a - 1.0f) * c - s;
        break;
    case kPlateauAigu:
        b0 = a * ((a + 1.0f) + (a - 1.0f) * c + s);
        b1 = -2.0f * a * ((a - 1.0f) + (a + 1.0f) * c);
        b2 = a * ((a + 1.0f) + (a - 1.0f) * c - s);
        a0 = (a + 1.0f) - (a - 1.0f) * c + s;
        a1 = 2.0f * ((a - 1.0f) - (a + 1.0f) * c);
        a2 = (a + 1.0f) - (a - 1.0f) * c - s;
        break;
    default:
        // Type 3 and types above 6 have no design: the band passes.
        b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a0 = 1.0f, a1 = 0.0f, a2 = 0.0f;
        break;
    }
    // Dividing by a0 leaves an implicit a0 of 1, so Filtre needs no division.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = a1 / a0;
    a2_ = a2 / a0;
}

void EQBand::Glisse()
{
    // A one-pole glide per call, not per sample: a gain target of 10 dB from 0 goes 1, 1.9, 2.71,
    // and so on, so the glide time depends on the block length.
    gain_ += (gainCible_ - gain_) * kFractionGlissement;
    freq_ += (freqCible_ - freq_) * kFractionGlissement;
    largeur_ += (largeurCible_ - largeur_) * kFractionGlissement;
    // Measured from the values of the last computation, so that the final
    // coefficients come within these steps of the targets.
    const bool g = std::fabs(gain_ - gainCalcule_) >= kPasGainDb;
    const bool f = std::fabs(freq_ - freqCalculee_) >= kPasFreqHz;
    const bool b = std::fabs(largeur_ - largeurCalculee_) >= kPasLargeur;
    if (g || f || b)
        ReComputeCoefs(g, f, b);
}

float EQBand::Filtre(Historique& h, float x)
{
    // Unsigned arithmetic wraps modulo 2^32; the state read as a float is never negative, so the
    // added offset lies between 0 and about 2e-20.
    etatDither_ = etatDither_ * kMultiplicateurDither + kIncrementDither;
    const float e = x + static_cast<float>(etatDither_) * kEchelleDither;
    // The dithered input is what is stored in x1, so the recursion sees the same value it
    // filtered.
    const float y = b0_ * e + b1_ * h.x1 + b2_ * h.x2 - a1_ * h.y1 - a2_ * h.y2;
    h.x2 = h.x1;
    h.x1 = e;
    h.y2 = h.y1;
    h.y1 = y;
    return y;
}

void EQBand::Process(float* inL, float* inR, float* outL, float* outR, int n)
{
    // One glide per block keeps the coefficients fixed within it; in stereo the dither advances
    // twice per frame.
    Glisse();
    for (int i = 0; i < n; ++i)
    {
        outL[i] = Filtre(canaux_[0], inL[i]);
        outR[i] = Filtre(canaux_[1], inR[i]);
    }
}

// Mono uses channel 0's history only.
void EQBand::Process(float* in, float* out, int n)
{
    Glisse();
    for (int i = 0; i < n; ++i)
        out[i] = Filtre(canaux_[0], in[i]);
}
