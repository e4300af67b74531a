#pragma once
#include <cstdint>

// One spare band of a parametric equaliser (low-pass, high-pass, band-pass,
// peak, low shelf, high shelf) for one or two channels, whose gain, frequency
// and bandwidth glide towards the values set. Not created by the engine.
class EQBand
{
public:
    static constexpr int kPasseBas = 0;
    static constexpr int kPasseHaut = 1;
    static constexpr int kPasseBande = 2;
    static constexpr int kPic = 4;
    static constexpr int kPlateauGrave = 5;
    static constexpr int kPlateauAigu = 6;

    void Initialize(float period);
    void SetType(int type) { type_ = type; }
    void SetGainDb(float gainDb) { gainCible_ = gainDb; }
    void SetQ(float bandwidth);  // octaves, held within 0.7 .. 4
    void SetFreq(float hz);      // held within 10 .. 20000
    void ReComputeCoefs(bool gain, bool frequency, bool bandwidth);

    void Process(float* inL, float* inR, float* outL, float* outR, int n);
    void Process(float* in, float* out, int n);

private:
    struct Historique
    {
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
    };

    void Glisse();
    float Filtre(Historique& h, float x);

    int type_ = kPic;
    float gainCible_ = 0.0f, gain_ = 0.0f;        // dB
    float largeurCible_ = 0.0f, largeur_ = 0.0f;  // octaves
    float freqCible_ = 0.0f, freq_ = 0.0f;        // Hz
    // The values the coefficients were last computed from.
    float gainCalcule_ = 0.0f, largeurCalculee_ = 0.0f, freqCalculee_ = 0.0f;
    Historique canaux_[2];
    float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
    float periode_ = 0.0f;  // T, s
    uint32_t etatDither_ = 0;
    float a_ = 1.0f, omega_ = 0.0f, sinOmega_ = 0.0f, cosOmega_ = 1.0f, alpha_ = 0.0f;
};
