#include "CGestionFifo.h"

#include <algorithm>
#include <cmath>

namespace
{
// The line is sized for the highest rate it must serve: 96 samples per ms.
constexpr double kEchParMsMax = 96.0;
// A spline read takes the sample at the position and the two before it.
constexpr long kMargeLecture = 3;
// Shortest line that still holds one readable position.
constexpr long kCapaciteMin = kMargeLecture + 1;
constexpr double kMsParSeconde = 0.001;
// Added and taken away again: the all-pass state decays geometrically in
// silence and would otherwise end among the subnormal numbers.
constexpr float kAntiDenormal = 1e-25f;
}

long CGestionFifo::Init(float sampleRate, float maxDelayMs)
{
    capacite_ = std::max(kCapaciteMin, static_cast<long>(static_cast<double>(maxDelayMs) * kEchParMsMax));
    longueur_ = 2 * capacite_;
    positionMax_ = static_cast<float>(capacite_ - kMargeLecture);
    buffer_.reset();
    AllocationFifo();
    posEcriture_ = capacite_;
    posRecent_ = capacite_;
    posMiroir_ = 0;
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
    // Rounded once from the exact product: 44.1 itself at 44100 Hz, so that
    // whole-sample delays such as 500 ms read without a stray fraction.
    echParMs_ = static_cast<float>(static_cast<double>(sampleRate) * kMsParSeconde);
}

void CGestionFifo::AllocationFifo()
{
    if (!buffer_ && longueur_ > 0)
        buffer_.reset(new float[longueur_]());
}

void CGestionFifo::LiberationFifo()
{
    buffer_.reset();
}

void CGestionFifo::ReInitFifo()
{
    if (buffer_)
        std::fill(buffer_.get(), buffer_.get() + longueur_, 0.0f);
}

float CGestionFifo::SortieFifoLineaire(float delaiMs)
{
    long i;
    const float f = Position(delaiMs, i);
    const float* s = &buffer_[posRecent_ - i];
    const float y = (1.0f - f) * s[0] + f * s[-1];
    return std::fabs(y) < static_cast<float>(kPlancherLecture) ? 0.0f : y;
}

float CGestionFifo::SortieFifoTronc(float delaiMs)
{
    long i;
    Position(delaiMs, i);
    return buffer_[posRecent_ - i];
}

float CGestionFifo::SortieFifoPasseTout(float delaiMs)
{
    long i;
    const float f = Position(delaiMs, i);
    const float* s = &buffer_[posRecent_ - i];
    float y = (1.0f - f) * (s[0] - etatPasseTout_) + s[-1];
    y = (y + kAntiDenormal) - kAntiDenormal;
    etatPasseTout_ = y;
    return y;
}
