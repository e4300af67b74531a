#pragma once
#include "ContratModule.h"
#include "LignesStereo.h"
#include "Lisse.h"
#include "ParamDelaiSte.h"

// The echo of an output bus: a left and a right delay line, each fed back
// into itself and into the other, with times in ms or locked to the tempo.
// Processes the bus's stereo pair in place.
class CDelai : public LignesStereo
{
public:
    static constexpr long kCodeDelai = 22;
    static constexpr float kTempsMaxMs = 3000.0f;

    long Init(long sampleRate);
    long Parametrage(const ParamDelaiSte* param, long code);
    void TraitementStereo(float* inLeft, float* inRight, float* outLeft, float* outRight, long n);
    // One input feeding both lines; the outputs receive the wet taps added to
    // what they hold.
    void TraitementMono(float* in, float* outLeft, float* outRight, long n);
    void ReStart();
    void ChgtFreq(float sampleRate);
    void Fin();
    void AllocationFifo() {}
    void LiberationFifo() {}

private:
    void Glisse();
    // Reads both lines before writing, writes them, and returns the taps.
    void Echo(float entreeG, float entreeD, float& v, float& w);

    float frequenceEch_ = 0.0f;
    double glissement_ = 0.0;
    // Gains in the order dry, wet, left->left, right->right, right->left,
    // left->right.
    Lisse gains_[6];
    // Delay times in ms. In single precision the slow glide stalls several
    // samples short of its target; in double it arrives.
    Lisse tempsG_, tempsD_;
};

static_assert(ContratModule<CDelai, ParamDelaiSte>::kSuivi);
