#include "CGestionFifo.h"

#include <algorithm>
#include <cmath>

namespace
{
// A spline read takes the sample at the position and the two before it.
constexpr long kMargeLecture = 3;
// Shortest line that still holds one readable position.
constexpr long kCapaciteMin = kMargeLecture + 1;
constexpr double kMsParSeconde = 0.001;

// Samples per millisecond at a rate, rounded once from the exact product:
// 44.1 itself at 44100 Hz, so that whole-sample delays such as 500 ms read
// without a stray fraction.
float EchParMs(float sampleRate)
{
    return static_cast<float>(static_cast<double>(sampleRate) * kMsParSeconde);
}

// The samples a line needs at echParMs for reads up to maxDelaiMs: the
// longest delay's position, computed as a read computes it and rounded up,
// and the samples a read takes behind it.
long Utile(float maxDelaiMs, float echParMs)
{
    const float p = maxDelaiMs * echParMs;
    return p > 0.0f ? static_cast<long>(std::ceil(static_cast<double>(p))) + kMargeLecture : 0;
}
// Added and taken away again: the all-pass state decays geometrically in
// silence and would otherwise end among the subnormal numbers.
constexpr float kAntiDenormal = 1e-25f;
}

long CGestionFifo::Init(float sampleRate, float maxDelayMs)
{
    maxDelaiMs_ = maxDelayMs;
    capaciteMax_ = std::max(kCapaciteMin, Utile(maxDelayMs, EchParMs(kFrequenceEchMax)));
    capacite_ = 0;
    LiberationFifo();
    ChgtFreq(sampleRate);
    etatPasseTout_ = 0.0f;
    modeLecture_ = kModeSpline;
    return 0;
}

long CGestionFifo::Parametrage(const ParamGestionFifo* param, long code)
{
    if (code == kCodeModeLecture)
        modeLecture_ = param->modeLecture;
    return 0;
}

void CGestionFifo::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    echParMs_ = EchParMs(sampleRate);
    const long capacite = CapacitePour(echParMs_);
    if (capacite != capacite_)
        Redimensionne(capacite);
}

long CGestionFifo::CapacitePour(float echParMs) const
{
    // Above kFrequenceEchMax the reserve is the limit and reads beyond it
    // hold there.
    return std::max(kCapaciteMin, std::min(Utile(maxDelaiMs_, echParMs), capaciteMax_));
}

void CGestionFifo::Redimensionne(long capacite)
{
    capacite_ = capacite;
    positionMax_ = static_cast<float>(capacite_ - kMargeLecture);
    posEcriture_ = 0;
    posRecent_ = capacite_ - 1;
    // An uncommitted line gets its pages when it is committed, at the
    // capacity of that time.
    if (Engagee())
        buffer_.Engage(static_cast<std::size_t>(Longueur()));
    silencieuse_.store(true, std::memory_order_relaxed);
}

void CGestionFifo::LiberationFifo()
{
    engagee_.store(false, std::memory_order_relaxed);
    buffer_.Libere();
}

void CGestionFifo::Engage()
{
    if (Engagee() || capaciteMax_ <= 0)
        return;
    // Refused by the system, the line stays uncommitted and its effect off.
    if (!buffer_.ReserveEngagee(static_cast<std::size_t>(capaciteMax_ + kDevant), static_cast<std::size_t>(Longueur())))
        return;
    silencieuse_.store(true, std::memory_order_relaxed);
    engagee_.store(true, std::memory_order_release);
}

// A line that was never committed was never written either (its owner skips
// it), so it stays silent and is not touched here.
void CGestionFifo::ReInitFifo()
{
    if (!silencieuse_.exchange(true, std::memory_order_relaxed))
        buffer_.Prepare(static_cast<std::size_t>(Longueur()));
}

float CGestionFifo::SortieFifoLineaire(float delaiMs)
{
    long i;
    const float f = Position(delaiMs, i);
    const float* s = Echantillon(i);
    const float y = (1.0f - f) * s[0] + f * s[-1];
    return std::fabs(y) < static_cast<float>(kPlancherLecture) ? 0.0f : y;
}

float CGestionFifo::SortieFifoTronc(float delaiMs)
{
    long i;
    Position(delaiMs, i);
    return *Echantillon(i);
}

float CGestionFifo::SortieFifoPasseTout(float delaiMs)
{
    long i;
    const float f = Position(delaiMs, i);
    const float* s = Echantillon(i);
    float y = (1.0f - f) * (s[0] - etatPasseTout_) + s[-1];
    y = (y + kAntiDenormal) - kAntiDenormal;
    etatPasseTout_ = y;
    return y;
}
