#include "CDelai.h"

#include <cmath>
#include <initializer_list>

namespace
{
constexpr long kFrequenceEchDefaut = 44100;   // a rate of 0 is taken as this
constexpr double kConstanteLissage = 0.003;   // s: 3 ms glide of the gains
// Times glide by a fixed fraction per sample, a 10000-sample time constant at
// every rate, so that a change bends the echoes' pitch rather than clicking.
constexpr double kGlissementTemps = 0.0001;
// A time this close to its target takes it: a target of 0 ms would otherwise
// be approached for ever, down into the subnormal range.
constexpr double kEcartTempsMinMs = 1e-6;
// Gains this close to their targets all take them at once.
constexpr double kToleranceGains = 0.0001;
// Each line's total feedback stays at or below this, so the echoes decay.
constexpr float kReinjectionMax = 0.99f;
constexpr float kMsParMinute = 60000.0f;
constexpr double kTempsInitialMs = 1000.0;
constexpr float kAntiDenormal = 1e-25f;

enum Gain
{
    kDirect,
    kEffet,
    kGaucheGauche,
    kDroiteDroite,
    kDroiteGauche,
    kGaucheDroite,
    kNbrGains
};

// Gains below this (-240 dB) are silence. Kept as such, a tiny gain times a
// tiny echo would land among the subnormal numbers.
constexpr float kGainSilence = 1e-12f;

float DbVersGain(float db)
{
    const float g = static_cast<float>(std::pow(10.0, static_cast<double>(db) / 20.0));
    return g < kGainSilence ? 0.0f : g;
}

// Holds x at or below limite; NaN takes the limit too.
float Plafonne(float x, float limite)
{
    return (x <= limite) ? x : limite;
}

float TempsCible(float tempsMs, long diviseur, bool synchro, float tempo)
{
    float t = tempsMs;
    if (synchro && tempo != 0.0f)
    {
        const float temps = kMsParMinute / tempo;
        t = diviseur >= 0 ? static_cast<float>(diviseur) * temps : temps / static_cast<float>(-diviseur);
    }
    // Negative times (a negative tempo) have no meaning and read the newest
    // sample; NaN is taken as 0 so that it cannot lodge in the glide.
    if (!(t > 0.0f))
        t = 0.0f;
    return Plafonne(t, CDelai::kTempsMaxMs);
}
}

long CDelai::Init(long sampleRate)
{
    const float fe = static_cast<float>(sampleRate != 0 ? sampleRate : kFrequenceEchDefaut);
    for (CGestionFifo* l : {&ligneG_, &ligneD_})
        l->Init(fe, kTempsMaxMs);
    for (Lisse& g : gains_)
        g = {0.0, 0.0};
    // Feedback starts silent: at 1.0 the loops could reach a gain of 2 before
    // the first command limits them.
    gains_[kEffet] = {1.0, 1.0};
    tempsG_ = {kTempsInitialMs, kTempsInitialMs};
    tempsD_ = {kTempsInitialMs, kTempsInitialMs};
    ChgtFreq(fe);
    return 0;
}

long CDelai::Parametrage(const ParamDelaiSte* param, long code)
{
    if (code != kCodeDelai)
        return 0;
    const float gg = Plafonne(DbVersGain(param->reinjectionGauche), kReinjectionMax);
    const float dd = Plafonne(DbVersGain(param->reinjectionDroite), kReinjectionMax);
    const float dg = Plafonne(DbVersGain(param->croiseeDroite), kReinjectionMax - gg);
    const float gd = Plafonne(DbVersGain(param->croiseeGauche), kReinjectionMax - dd);
    gains_[kDirect].cible = DbVersGain(param->niveauDirect);
    gains_[kEffet].cible = DbVersGain(param->niveauEffet);
    gains_[kGaucheGauche].cible = gg;
    gains_[kDroiteDroite].cible = dd;
    gains_[kDroiteGauche].cible = dg;
    gains_[kGaucheDroite].cible = gd;

    const bool synchro = param->synchroTempo != 0;
    tempsG_.cible = TempsCible(param->tempsGauche, param->diviseurGauche, synchro, param->tempo);
    tempsD_.cible = TempsCible(param->tempsDroit, param->diviseurDroit, synchro, param->tempo);
    return 0;
}

void CDelai::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    glissement_ = 1.0 - std::exp(-1.0 / (kConstanteLissage * static_cast<double>(sampleRate)));
    ligneG_.ChgtFreq(sampleRate);
    ligneD_.ChgtFreq(sampleRate);
}

void CDelai::ReStart()
{
    ligneG_.ReInitFifo();
    ligneD_.ReInitFifo();
}

void CDelai::Fin()
{
    ligneG_.Fin();
    ligneD_.Fin();
}

void CDelai::Glisse()
{
    GlisseEnsemble(gains_, glissement_, kToleranceGains);

    for (Lisse* t : {&tempsG_, &tempsD_})
    {
        const double ecart = t->cible - t->courant;
        t->courant = std::fabs(ecart) < kEcartTempsMinMs ? t->cible : t->courant + ecart * kGlissementTemps;
    }
}

void CDelai::Echo(float entreeG, float entreeD, float& v, float& w)
{
    v = ligneG_.SortieFifo(static_cast<float>(tempsG_.courant));
    w = ligneD_.SortieFifo(static_cast<float>(tempsD_.courant));
    const float gg = static_cast<float>(gains_[kGaucheGauche].courant);
    const float dd = static_cast<float>(gains_[kDroiteDroite].courant);
    const float dg = static_cast<float>(gains_[kDroiteGauche].courant);
    const float gd = static_cast<float>(gains_[kGaucheDroite].courant);
    ligneG_.EntreeFifo(((entreeG + gg * v + dg * w) + kAntiDenormal) - kAntiDenormal);
    ligneD_.EntreeFifo(((entreeD + dd * w + gd * v) + kAntiDenormal) - kAntiDenormal);
}

void CDelai::TraitementStereo(float* inLeft, float* inRight, float* outLeft, float* outRight, long n)
{
    for (long i = 0; i < n; ++i)
    {
        Glisse();
        float v, w;
        Echo(inLeft[i], inRight[i], v, w);
        const float dry = static_cast<float>(gains_[kDirect].courant);
        const float wet = static_cast<float>(gains_[kEffet].courant);
        outLeft[i] = outLeft[i] * dry + v * wet;
        outRight[i] = outRight[i] * dry + w * wet;
    }
}

void CDelai::TraitementMono(float* in, float* outLeft, float* outRight, long n)
{
    for (long i = 0; i < n; ++i)
    {
        Glisse();
        float v, w;
        Echo(in[i], in[i], v, w);
        const float wet = static_cast<float>(gains_[kEffet].courant);
        outLeft[i] += v * wet;
        outRight[i] += w * wet;
    }
}
