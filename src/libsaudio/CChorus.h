#pragma once
#include "CLfoSin.h"
#include "ContratModule.h"
#include "LignesStereo.h"
#include "Lisse.h"
#include "ParamChorus.h"

// The chorus of an output bus: the bus's mono sum feeds a left and a right
// delay line, each read at one to three delays that sine LFOs sweep about a
// centre delay, while a slow fourth LFO pushes the two sides' read positions
// apart in opposite directions. The taps are mixed into the bus's stereo pair.
class CChorus : public LignesStereo
{
public:
    static constexpr long kCodeChorus = 25;

    long Init(const ParamChorus* param);
    long Parametrage(const ParamChorus* param, long code);
    void Traitement(float* mono, float* left, float* right, long n);
    void ReStart();
    void ChgtFreq(float sampleRate);
    void Fin();
    void AllocationFifo() {}
    void LiberationFifo() {}

private:
    void Glisse();

    float frequenceEch_ = 0.0f;
    double glissement_ = 0.0;
    CLfoSin lfo1_, lfo2_, lfo3_, lfoStereo_;
    Lisse direct_, effet_, profondeur_, largeur_, delai_;
    float f1_ = 0.0f, f2_ = 0.0f, f3_ = 0.0f;  // sweep factors of taps 1..3
    float decalageG_ = 0.0f, decalageD_ = 0.0f;  // ms
    long voix_ = 0;
};

static_assert(ContratModule<CChorus, ParamChorus>::kSuivi);
