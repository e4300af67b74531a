#pragma once
#include "CoefficientsSurEchantillonnage.h"

// One history of the 2x resampling filter (interpolation or decimation side)
// over 512 floats that the owning module allocates.
//
// Every value is written twice: at the write position (256..511) and at the
// mirror position 256 below it. The newest 256 values therefore always lie
// contiguously just below the write position, and each 66-tap sum runs over
// one stretch of memory without a wrap test.
class HistoriqueRechantillonnage
{
public:
    static constexpr long kLongueur = 512;  // floats behind one history
    static constexpr long kDepart = 256;    // write position after a restart; the mirror runs 256 below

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

    void Pousse(float x)
    {
        valeurs_[ecriture_] = x;
        valeurs_[ecriture_ - kDepart] = x;
        if (++ecriture_ == kLongueur)
            ecriture_ = kDepart;
    }

    // Newest value; older ones at negative offsets, down to -255.
    const float* Recent() const { return valeurs_ + ecriture_ - 1; }

    // Appends x and produces the two values at the doubled rate, sortie[0]
    // first in time. The sums use the 32 previous inputs only: x enters from
    // the next call on, so h[65] (first value) and h[0] (second value) are
    // never applied and each branch gains 2 * 0.50357 rather than 1.00632.
    void SurEchantillonnage2(float x, float* sortie)
    {
        Pousse(x);
        const float* p = Recent();
        double a0 = 0.0, a1 = 0.0, b0 = 0.0, b1 = 0.0;
        for (long k = 1; k <= 32; k += 2)
        {
            const double xk = p[-k];
            const double xk1 = p[-k - 1];
            a0 += sCoefficients[2 * k - 1] * xk;
            b0 += sCoefficients[2 * k] * xk;
            a1 += sCoefficients[2 * k + 1] * xk1;
            b1 += sCoefficients[2 * k + 2] * xk1;
        }
        sortie[0] = static_cast<float>(a0 + a1) * static_cast<float>(kFacteurSurEchantillonnage);
        sortie[1] = static_cast<float>(b0 + b1) * static_cast<float>(kFacteurSurEchantillonnage);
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
    // Sum of h[t] * d[t] with d[0] the newest value. Four partial sums break
    // the dependency chain of one accumulator; the order only moves the
    // result within double rounding, far below the float it is returned as.
    float Somme66() const
    {
        const float* p = Recent();
        double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
        long t = 0;
        for (; t + 3 < kNbrCoefficients; t += 4)
        {
            s0 += sCoefficients[t] * p[-t];
            s1 += sCoefficients[t + 1] * p[-t - 1];
            s2 += sCoefficients[t + 2] * p[-t - 2];
            s3 += sCoefficients[t + 3] * p[-t - 3];
        }
        for (; t < kNbrCoefficients; ++t)
            s0 += sCoefficients[t] * p[-t];
        return static_cast<float>((s0 + s1) + (s2 + s3));
    }

    float* valeurs_ = nullptr;
    long ecriture_ = kDepart;
};
