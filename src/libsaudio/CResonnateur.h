#pragma once
#include <cstdint>

#include "ContratModule.h"
#include "ParamResonnateur.h"

// The fixed filter bank of an output bus: a low shelf at 80 Hz, twelve peaks
// from 125 Hz to 5600 Hz and a high shelf at 6400 Hz, in series, run in place
// over the bus's mono sum. A band at 0 dB is skipped entirely.
class CResonnateur
{
public:
    static constexpr long kNbrBandes = 14;
    static constexpr long kCodeBande = 3;
    // Kinds of the design scratch.
    static constexpr long kTypePic = 4;
    static constexpr long kTypePlateauAigu = 8;
    static constexpr long kTypePlateauGrave = 9;

    long Init(long sampleRate);
    long Parametrage(const ParamResonnateur* param, long code);
    void Traitement(float* block, long n);
    void ChgtFreq(float sampleRate);
    void Fin() {}
    // Forgets every band's past samples; designs and coefficients stay.
    void ReStart();
    // Returns to rest the states that went NaN or infinite; finite ones stay.
    void RepareNonFinis();

    // The design steps, on the scratch below; Parametrage runs them.
    void CalculCoefficient();
    float TransformationFrequence(float f, float sampleRate) const;
    void TransformationBilineaire();
    void PasseHaut();

    bool BandeActive(long bande) const { return bandes_[bande].active; }

private:
    struct Bande
    {
        bool active = false;
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        double coef[5] = {1.0, 0.0, 0.0, 0.0, 0.0};   // b0, b1, b2, a1, a2 as they glide
        double cible[5] = {1.0, 0.0, 0.0, 0.0, 0.0};  // the last design
    };

    void Filtrage(Bande& bande);
    // True when the block is all zeros and no running band still rings.
    bool Silencieux() const;
    float Bruit();

    float frequenceEch_ = 0.0f;
    double glissement_ = 0.0;  // coefficient glide per sample
    float* bloc_ = nullptr;
    long longueurBloc_ = 0;
    Bande bandes_[kNbrBandes];
    ParamResonnateur reglages_[kNbrBandes];  // each band's last settings
    uint32_t etatBruit_ = 1;

    // Design scratch: the last band designed.
    float frequence_ = 0.0f;  // Hz
    float q_ = 0.0f;
    float gainScratch_ = 0.0f;  // dB
    long type_ = kTypePic;
    // Analog numerator and denominator (s^2, s, 1) before the bilinear step;
    // b0, b1, b2, 1, a1, a2 after it.
    double scratch_[6] = {};
};

static_assert(ContratModule<CResonnateur, ParamResonnateur>::kSuivi);
