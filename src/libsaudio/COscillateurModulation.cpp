// The oscillator's modulation inputs, read once per generator step.
#include "COscillateur.h"

#include <algorithm>

#include "ConstantesOscillateur.h"

using namespace ConstantesOscillateur;

void COscillateur::TraitBufferModulationFm(long v)
{
    bool rapide = false;
    for (long e = 0; e < 5; ++e)
    {
        const BufferAudio* b = Flottant(entrees_[e].Slot(v));
        if (b != nullptr && b->lente == 0)
            rapide = true;
    }
    fmLente_ = !rapide;
    if (rapide)
        LitModulationFm(v, -garde_, kNbrEchSynthese);
    else
        LitModulationFm(v, 0, 1);
}

// The five FM inputs summed over samples [debut, fin): inputs 1, 2, 4 and 5
// move the pitch exponentially, input 3 linearly. Slow inputs fill sample 0
// only, which is all the generator reads of them; a buffer no input feeds
// any more is cleared once, whole.
void COscillateur::LitModulationFm(long v, long debut, long fin)
{
    const long longueur = garde_ + kNbrEchSynthese;
    if (const BufferAudio* b = Flottant(entrees_[0].Lit(v)))
    {
        for (long i = debut; i < fin; ++i)
            expo_[i] = LitEch(b, i) * profondeurFm_[0];
        expoEcrit_ = true;
    }
    else if (expoEcrit_)
    {
        std::fill(expo_ - garde_, expo_ - garde_ + longueur, 0.0f);
        expoEcrit_ = false;
    }
    for (long e : {1L, 3L, 4L})
    {
        if (const BufferAudio* b = Flottant(entrees_[e].Lit(v)))
        {
            for (long i = debut; i < fin; ++i)
                expo_[i] += LitEch(b, i) * profondeurFm_[e];
            expoEcrit_ = true;
        }
    }
    if (const BufferAudio* b = Flottant(entrees_[2].Lit(v)))
    {
        for (long i = debut; i < fin; ++i)
            lineaire_[i] = LitEch(b, i) * profondeurFm_[2];
        lineaireEcrit_ = true;
    }
    else if (lineaireEcrit_)
    {
        std::fill(lineaire_ - garde_, lineaire_ - garde_ + longueur, 0.0f);
        lineaireEcrit_ = false;
    }
}

void COscillateur::TraitBufferModulationWidth(long v)
{
    const long longueur = garde_ + kNbrEchSynthese;
    if (const BufferAudio* b = Flottant(entrees_[kEntreePwm1 - kEntreeFm1].Lit(v)))
    {
        pwm_[0] = profondeurPwm_[0] * b->adrEch[0];
        pwmEcrit_ = true;
    }
    else if (pwmEcrit_)
    {
        std::fill(pwm_ - garde_, pwm_ - garde_ + longueur, 0.0f);
        pwmEcrit_ = false;
    }
    if (const BufferAudio* b = Flottant(entrees_[kEntreePwm2 - kEntreeFm1].Lit(v)))
    {
        pwm_[0] += profondeurPwm_[1] * b->adrEch[0];
        pwmEcrit_ = true;
    }
}
