#pragma once
#include <cmath>
#include <memory>

#include "ParamGestionFifo.h"

// A single-channel delay line written one sample at a time and read at a
// fractional delay in milliseconds. Every sample is stored twice, C places
// apart, so that the C most recent samples always lie contiguously below the
// newest one and a read never wraps.
class CGestionFifo
{
public:
    static constexpr long kModePasseTout = 2;
    static constexpr long kModeSpline = 4;
    static constexpr long kModeTronc = 5;
    static constexpr long kCodeModeLecture = 2;
    // Reads smaller than this give 0. The interpolation weights can take a
    // tiny stored value into the subnormal range, where the echo's feedback
    // would carry it for ever at a great cost per operation; and a line whose
    // content has died away below this level then reads as silence, so that
    // its owner's feedback writes zeros and the tail ends.
    static constexpr double kPlancherLecture = 1e-25;

    // Sizes the line for maxDelayMs at rates up to 96 kHz and allocates it.
    long Init(float sampleRate, float maxDelayMs);
    long Parametrage(const ParamGestionFifo* param, long code);
    void ChgtFreq(float sampleRate);
    void Fin() { LiberationFifo(); }

    void AllocationFifo();
    void LiberationFifo();
    // Silences the line at once; positions and the all-pass state stay.
    void ReInitFifo();

    void EntreeFifo(float x)
    {
        buffer_[posEcriture_] = x;
        buffer_[posMiroir_] = x;
        posRecent_ = posEcriture_;
        ++posEcriture_;
        ++posMiroir_;
        if (posEcriture_ == longueur_)
        {
            posEcriture_ = capacite_;
            posMiroir_ = 0;
        }
    }

    float SortieFifo(float delaiMs)
    {
        switch (modeLecture_)
        {
        case kModeSpline: return SortieFifoSpline(delaiMs);
        case kModePasseTout: return SortieFifoPasseTout(delaiMs);
        case kModeTronc: return SortieFifoTronc(delaiMs);
        default: return SortieFifoLineaire(delaiMs);
        }
    }

    float SortieFifoLineaire(float delaiMs);
    float SortieFifoFIR(float delaiMs) { return SortieFifoLineaire(delaiMs); }
    float SortieFifoTronc(float delaiMs);
    float SortieFifoPasseTout(float delaiMs);
    float SortieFifoSpline(float delaiMs)
    {
        long i;
        const double f = Position(delaiMs, i);
        const float* s = &buffer_[posRecent_ - i];
        const double g = 1.0 - f;
        const double y = 0.5 * g * g * s[0] + (0.5 + f - f * f) * s[-1] + 0.5 * f * f * s[-2];
        return std::fabs(y) < kPlancherLecture ? 0.0f : static_cast<float>(y);
    }

    long Capacite() const { return capacite_; }
    long ModeLecture() const { return modeLecture_; }

private:
    // Splits a delay into whole samples i and a fraction. The position is held
    // within 0..C-3 so that the three samples a read takes are still in the
    // line: the longest delays of the owners exceed the capacity at 96 kHz and
    // above, and a NaN or negative delay reads the newest sample.
    float Position(float delaiMs, long& i) const
    {
        float p = delaiMs * echParMs_;
        if (!(p > 0.0f))
            p = 0.0f;
        else if (p > positionMax_)
            p = positionMax_;
        i = static_cast<long>(p);
        return p - static_cast<float>(i);
    }

    std::unique_ptr<float[]> buffer_;
    long capacite_ = 0;     // C: samples a read may reach back
    long longueur_ = 0;     // 2C
    long posRecent_ = 0;    // where the newest sample was stored
    long posEcriture_ = 0;  // C .. 2C-1
    long posMiroir_ = 0;    // write position - C
    float frequenceEch_ = 0.0f;
    float echParMs_ = 0.0f;
    float positionMax_ = 0.0f;  // C - 3
    float etatPasseTout_ = 0.0f;
    long modeLecture_ = 0;
};
