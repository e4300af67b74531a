#pragma once
#include "CoefficientsSurEchantillonnage.h"
#include "NonFini.h"

// One history of the 2x resampling filter (interpolation or decimation side)
// over 192 floats that the owning module allocates.
//
// Every value is written twice: at the write position (96..191) and at the
// mirror position 96 below it. The newest 96 values therefore always lie
// contiguously just below the write position, and each 66-tap sum runs over
// one stretch of memory without a wrap test. The 96 hold the 66 a sum reads
// and the 88 a block of 44 samples pushes at the doubled rate, so that a
// non-finite value pushed in a block is still found when the engine repairs
// its states after it; a longer history would only cost memory, the mixer
// holding two per voice for each of its 16 mixes.
class HistoriqueRechantillonnage
{
public:
    static constexpr long kDepart = 96;               // write position after a restart; the mirror runs 96 below
    static constexpr long kLongueur = 2 * kDepart;    // floats behind one history
    static_assert(kDepart >= kNbrCoefficients, "a 66-tap sum must find its values contiguous");

    // Points the history at kLongueur zeroed floats owned by the caller and
    // restarts the write position.
    void Attache(float* valeurs)
    {
        valeurs_ = valeurs;
        ecriture_ = kDepart;
    }
    void Detache() { valeurs_ = nullptr; }
    bool EstAttache() const { return valeurs_ != nullptr; }

    // Back to silence; the write position stays where it is.
    void Efface()
    {
        if (valeurs_ == nullptr)
            return;
        for (long i = 0; i < kLongueur; ++i)
            valeurs_[i] = 0.0f;
    }

    bool NonFinie() const { return valeurs_ != nullptr && ContientNonFini(valeurs_, kLongueur); }

    void Pousse(float x)
    {
        valeurs_[ecriture_] = x;
        valeurs_[ecriture_ - kDepart] = x;
        if (++ecriture_ == kLongueur)
            ecriture_ = kDepart;
    }

    // Newest value; older ones at negative offsets, down to -(kDepart - 1).
    const float* Recent() const { return valeurs_ + ecriture_ - 1; }

    // Appends x and produces the two values at the doubled rate, sortie[0]
    // first in time. The sums use the 32 previous inputs only: x enters from
    // the next call on, so h[65] (first value) and h[0] (second value) are
    // never applied and each branch gains 2 * 0.50357 rather than 1.00632.
    void SurEchantillonnage2(float x, float* sortie)
    {
        Pousse(x);
        // First value: sum over k = 1..32 of h[2k - 1] x[m - k]. Read oldest
        // first, x[m - 32 + j] meets h[63 - 2j] = h[2j + 2] by symmetry; the
        // second value likewise meets h[64 - 2j] = h[2j + 1].
        const float* q = Recent() - 32;
        double a[kVoies] = {}, b[kVoies] = {};
        for (long j = 0; j < 32; j += kVoies)
            for (long l = 0; l < kVoies; ++l)
            {
                const double xq = q[j + l];
                a[l] += sCoefficients[2 * (j + l) + 2] * xq;
                b[l] += sCoefficients[2 * (j + l) + 1] * xq;
            }
        sortie[0] = static_cast<float>(Total(a)) * static_cast<float>(kFacteurSurEchantillonnage);
        sortie[1] = static_cast<float>(Total(b)) * static_cast<float>(kFacteurSurEchantillonnage);
    }

    // Appends y0 then y1 (doubled rate) and returns one base-rate value.
    float SousEchantillonnage2(float y0, float y1)
    {
        Pousse(y0);
        Pousse(y1);
        return Somme66();
    }

    // Appends four doubled-rate values and returns one 66-tap output.
    float SousEchantillonnage4(const float* quatre)
    {
        for (long i = 0; i < 4; ++i)
            Pousse(quatre[i]);
        return Somme66();
    }

private:
    // Independent partial sums: they break the dependency chain of a single
    // accumulator and let the compiler pair them in vector registers. The
    // order only moves the result within double rounding, far below the float
    // it is returned as.
    static constexpr long kVoies = 4;

    static double Total(const double* s) { return (s[0] + s[1]) + (s[2] + s[3]); }

    // Sum of h[t] d[t], d[0] the newest value. With symmetric taps, h[t]
    // also equals h[65 - t], so the history is read oldest first and each
    // tap multiplies the sum of its two mirrored values.
    float Somme66() const
    {
        const float* q = Recent() - (kNbrCoefficients - 1);
        double s[kVoies] = {};
        for (long t = 0; t < 32; t += kVoies)
            for (long l = 0; l < kVoies; ++l)
                s[l] += sCoefficients[t + l] *
                        (static_cast<double>(q[t + l]) + static_cast<double>(q[kNbrCoefficients - 1 - t - l]));
        s[0] += sCoefficients[32] * (static_cast<double>(q[32]) + static_cast<double>(q[33]));
        return static_cast<float>(Total(s));
    }

    float* valeurs_ = nullptr;
    long ecriture_ = kDepart;
};
