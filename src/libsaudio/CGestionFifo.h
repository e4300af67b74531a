#pragma once
#include <atomic>
#include <cmath>

#include "ContratModule.h"
#include "ParamGestionFifo.h"
#include "ReserveFlottants.h"

// A single-channel delay line written one sample at a time and read at a
// fractional delay in milliseconds. The line is a ring of C samples, C
// following the rate: the longest delay at the current rate and the samples
// a read takes behind it. The last two slots of the ring are also kept just
// before its first, so that the three samples of a read always lie
// contiguously and only the read position wraps. Nothing is reserved until
// the owner commits the line (Engage): then the memory is reserved for the
// highest rate and committed only as far as the current rate uses it. A line
// whose effect is off costs no memory.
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
    // The highest sample rate a line serves whole: its reserve holds the
    // longest delay at this rate (the highest rate hosts offer), and reads
    // at a higher one hold at the reserve's end.
    static constexpr float kFrequenceEchMax = 384000.0f;

    // Sizes the line for maxDelayMs at sampleRate, to be reserved for rates
    // up to kFrequenceEchMax when it is committed (Engage).
    long Init(float sampleRate, float maxDelayMs);
    long Parametrage(const ParamGestionFifo* param, long code);
    // A rate that changes the capacity silences the line and, once the line
    // is committed, commits the part the new rate uses: called off the audio
    // thread, as every rate change is. It allocates nothing.
    void ChgtFreq(float sampleRate);
    void Fin() { LiberationFifo(); }

    void LiberationFifo();
    // Reserves the line and commits the part the current rate uses, reading
    // 0 (fresh pages, not written over), then publishes it (release); once
    // until the line is freed. System calls: never on the audio thread,
    // which writes the line only once Engagee() holds.
    void Engage();
    bool Engagee() const { return engagee_.load(std::memory_order_acquire); }
    // Silences the line at once; positions and the all-pass state stay.
    void ReInitFifo();

    void EntreeFifo(float x)
    {
        float* anneau = buffer_.Donnees() + kDevant;
        anneau[posEcriture_] = x;
        silencieuse_.store(false, std::memory_order_relaxed);
        if (posEcriture_ >= capacite_ - kDevant)
            anneau[posEcriture_ - capacite_] = x;
        posRecent_ = posEcriture_;
        if (++posEcriture_ == capacite_)
            posEcriture_ = 0;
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
        const float* s = Echantillon(i);
        const double g = 1.0 - f;
        const double y = 0.5 * g * g * s[0] + (0.5 + f - f * f) * s[-1] + 0.5 * f * f * s[-2];
        return std::fabs(y) < kPlancherLecture ? 0.0f : static_cast<float>(y);
    }

    long Capacite() const { return capacite_; }
    // The reserve's start, for a look at which of its pages are resident.
    const float* Donnees() const { return buffer_.Donnees(); }
    // Floats the line holds committed at the current rate.
    long Longueur() const { return capacite_ + kDevant; }
    long ModeLecture() const { return modeLecture_; }

private:
    // Splits a delay into whole samples i and a fraction. The position is held
    // within 0..C-3 so that the three samples a read takes are still in the
    // line: a delay beyond the longest, or any long one above
    // kFrequenceEchMax, holds at the line's end, and a NaN or negative delay
    // reads the newest sample.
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

    // The sample i places before the newest (0 <= i <= C - 3); the two older
    // ones lie just below it.
    const float* Echantillon(long i) const
    {
        long k = posRecent_ - i;
        k += k < 0 ? capacite_ : 0;
        return buffer_.Donnees() + kDevant + k;
    }

    long CapacitePour(float echParMs) const;
    void Redimensionne(long capacite);

    // Slots of the ring's end kept again before its start: a read takes two
    // samples behind its position.
    static constexpr long kDevant = 2;

    ReserveFlottants buffer_;
    // Nothing written since the line was last cleared, so that a restart of
    // a line that never sounded (every preset load of a new instance) does
    // not write its megabytes of zeros again. Atomic: a restart may come
    // from another thread while a block writes.
    std::atomic<bool> silencieuse_{true};
    // Committed (Engage) and not freed since.
    std::atomic<bool> engagee_{false};
    float maxDelaiMs_ = 0.0f;
    long capaciteMax_ = 0;  // the capacity at the highest rate, reserved
    long capacite_ = 0;     // C: the ring's length at the current rate
    long posRecent_ = 0;    // where the newest sample was stored, 0 .. C-1
    long posEcriture_ = 0;  // where the next one goes
    float frequenceEch_ = 0.0f;
    float echParMs_ = 0.0f;
    float positionMax_ = 0.0f;  // C - 3
    float etatPasseTout_ = 0.0f;
    long modeLecture_ = 0;
};

static_assert(ContratModule<CGestionFifo, ParamGestionFifo>::kSuivi);
