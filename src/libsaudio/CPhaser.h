#pragma once
#include "CLfoSinDephas.h"
#include "ContratModule.h"
#include "Lisse.h"
#include "ParamPhaser.h"

// The stereo phaser of an output bus: per side a chain of six or twelve
// first-order all-pass sections at a common swept frequency, fed back from
// its end to its start through five low-pass sections, and averaged with its
// input to cut the notches. The right sweep lags the left by a set phase.
class CPhaser
{
public:
    static constexpr long kCodePhaser = 25;
    static constexpr long kEtagesMax = 12;
    static constexpr long kNbrPasseBas = 5;

    long Init(const ParamPhaser* param);
    long Parametrage(const ParamPhaser* param, long code);
    void Traitement(float* mono, float* left, float* right, long n);
    void ReStart();
    void ChgtFreq(float sampleRate);
    void Fin();

    // One sample of one side's chain at the given sweep frequency; the middle
    // argument is not read.
    float Filtrage6_L(float frequence, float, float x) { return FiltrageCote(gauche_, 6, frequence, x); }
    float Filtrage6_R(float frequence, float, float x) { return FiltrageCote(droite_, 6, frequence, x); }
    float Filtrage12_L(float frequence, float, float x) { return FiltrageCote(gauche_, 12, frequence, x); }
    float Filtrage12_R(float frequence, float, float x) { return FiltrageCote(droite_, 12, frequence, x); }

private:
    // The chains of one side. The six-section and twelve-section chains share
    // their first six sections, so switching continues from the same state.
    struct Cote
    {
        double apEntree[kEtagesMax] = {};
        double apSortie[kEtagesMax] = {};
        double pbEntree[kNbrPasseBas] = {};
        double pbSortie[kNbrPasseBas] = {};
    };

    float FiltrageCote(Cote& cote, long etages, float frequence, float x);
    void Glisse();

    float frequenceEch_ = 0.0f;
    double glissement_ = 0.0;
    double deuxPiSurFe_ = 0.0;  // 2 pi / rate
    double feSurPi_ = 0.0;      // rate / pi
    // Glided in double: in single precision the frequency stalls short of the
    // snap tolerance, and the others then never take their targets.
    Lisse effet_, direct_, frequence_, reinjection_, profondeur_;
    CLfoSinDephas lfo_;
    long nbrEtages_ = 0;
    Cote gauche_, droite_;
    float frequenceG_ = 0.0f, frequenceD_ = 0.0f;
};

static_assert(ContratModule<CPhaser, ParamPhaser>::kSuivi);
