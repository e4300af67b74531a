#include "CPhaser.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr float kFrequenceEchDefaut = 44100.0f;  // taken when the record holds no rate
constexpr double kConstanteLissage = 0.003;      // s: 3 ms glide of every setting
constexpr double kToleranceLissage = 0.0001;     // all settings this close take their targets
constexpr long kEtagesCourts = 6;
// The loop runs through a one-sample delay and sections of gain at most 1,
// so a feedback of magnitude 0.99 or less always decays; beyond -1 it grows.
constexpr float kReinjectionMax = 0.99f;
constexpr float kFrequenceMin = 20.0f;     // Hz, sweep limits
constexpr float kFrequenceMax = 22000.0f;
constexpr float kVitesseLfoInitiale = 0.015f;  // Hz until the first command
// Values after Init, before the first command.
constexpr double kFrequenceInitiale = 100.0;
constexpr double kProfondeurInitiale = 0.5;
// Section states below this are set to 0. In silence the states decay
// towards the subnormal range within a second or so. Adding and taking away
// 1e-25 would only flush doubles below about 1e-41, and the rounding it
// brings sustains tiny oscillations near 1e-40, which the single-precision
// output then carries as subnormal numbers.
constexpr double kSeuilNul = 1e-25;

double DbVersGain(float db)
{
    return std::pow(10.0, static_cast<double>(db) / 20.0);
}

double Garde(double x)
{
    return std::fabs(x) < kSeuilNul ? 0.0 : x;
}
}

long CPhaser::Init(const ParamPhaser* param)
{
    const float fe = param->frequenceEch > 0.0f ? param->frequenceEch : kFrequenceEchDefaut;
    effet_ = {1.0, 1.0};
    direct_ = {0.0, 0.0};
    frequence_ = {kFrequenceInitiale, kFrequenceInitiale};
    reinjection_ = {0.0, 0.0};
    profondeur_ = {kProfondeurInitiale, kProfondeurInitiale};
    gauche_ = Cote{};
    droite_ = Cote{};
    frequenceG_ = frequenceD_ = 0.0f;

    ParamLfoSinDephas lfo;
    lfo.frequenceEch = fe;
    lfo.vitesse = kVitesseLfoInitiale;
    lfo.dephasage = 0.0f;
    lfo_.Init(&lfo, CLfoSinDephas::kCodeVitesse);
    lfo_.Parametrage(&lfo, CLfoSinDephas::kCodeVitesse);
    ChgtFreq(fe);
    return 0;
}

long CPhaser::Parametrage(const ParamPhaser* param, long code)
{
    if (code != kCodePhaser)
        return 0;
    effet_.cible = DbVersGain(param->niveauEffet);
    direct_.cible = DbVersGain(param->niveauDirect);
    frequence_.cible = param->frequence;
    profondeur_.cible = param->profondeur;
    // Held on the target rather than on the gliding value, so that the glide
    // can settle and every setting reach its target.
    const float r = param->reinjection;
    reinjection_.cible = std::isnan(r) ? 0.0f : std::clamp(r, -kReinjectionMax, kReinjectionMax);
    nbrEtages_ = param->nbrEtages;

    ParamLfoSinDephas lfo;
    lfo.vitesse = param->vitesse;
    lfo.dephasage = param->largeurStereo;
    lfo_.Parametrage(&lfo, CLfoSinDephas::kCodeVitesse);
    return 0;
}

void CPhaser::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    glissement_ = 1.0 - std::exp(-1.0 / (kConstanteLissage * static_cast<double>(sampleRate)));
    lfo_.ChgtFreq(sampleRate);
    deuxPiSurFe_ = 2.0 * kPi / static_cast<double>(sampleRate);
    feSurPi_ = static_cast<double>(sampleRate) / kPi;
}

void CPhaser::ReStart()
{
    gauche_ = Cote{};
    droite_ = Cote{};
    deuxPiSurFe_ = 2.0 * kPi / static_cast<double>(frequenceEch_);
    feSurPi_ = static_cast<double>(frequenceEch_) / kPi;
}

void CPhaser::Fin()
{
    lfo_.Fin();
}

void CPhaser::Glisse()
{
    Lisse* const tous[] = {&effet_, &direct_, &frequence_, &reinjection_, &profondeur_};
    GlisseEnsemble(tous, glissement_, kToleranceLissage);
}

float CPhaser::FiltrageCote(Cote& c, long etages, float frequence, float x)
{
    const double f = frequence;
    const double wf = deuxPiSurFe_ * f;
    const double a = (2.0 - wf) / (2.0 + wf);
    const double k = (etages == kEtagesCourts) ? feSurPi_ / f : feSurPi_ / (2.0 * f);

    // Feedback: the chain's last output of the previous sample, low-passed.
    // One division serves the five sections.
    const double unSur1PlusK = 1.0 / (1.0 + k);
    const double unMoinsK = 1.0 - k;
    double e = c.apSortie[etages - 1];
    for (long j = 0; j < kNbrPasseBas; ++j)
    {
        const double s = Garde((c.pbEntree[j] + e - c.pbSortie[j] * unMoinsK) * unSur1PlusK);
        c.pbEntree[j] = e;
        c.pbSortie[j] = s;
        e = s;
    }

    double u = reinjection_.courant * e + static_cast<double>(x);
    for (long j = 0; j < etages; ++j)
    {
        const double s = Garde((c.apSortie[j] + u) * a - c.apEntree[j]);
        c.apEntree[j] = u;
        c.apSortie[j] = s;
        u = s;
    }
    return (static_cast<float>(u) + x) * 0.5f;
}

void CPhaser::Traitement(float* mono, float* left, float* right, long n)
{
    const long etages = (nbrEtages_ == kEtagesCourts) ? kEtagesCourts : kEtagesMax;
    for (long i = 0; i < n; ++i)
    {
        Glisse();

        lfo_.GestionLfo();
        const float prof = static_cast<float>(profondeur_.courant);
        const float centre = static_cast<float>(frequence_.courant);
        float fg = centre * lfo_.SortieLfoPuissanceL(prof);
        float fd = centre * lfo_.SortieLfoPuissanceR(prof);
        fg = (fg >= kFrequenceMin) ? (fg <= kFrequenceMax ? fg : kFrequenceMax) : kFrequenceMin;
        fd = (fd >= kFrequenceMin) ? (fd <= kFrequenceMax ? fd : kFrequenceMax) : kFrequenceMin;
        frequenceG_ = fg;
        frequenceD_ = fd;

        const float x = mono[i];
        const float sg = FiltrageCote(gauche_, etages, fg, x);
        const float sd = FiltrageCote(droite_, etages, fd, x);

        const float dry = static_cast<float>(direct_.courant);
        const float wet = static_cast<float>(effet_.courant);
        left[i] = left[i] * dry + sg * wet;
        right[i] = right[i] * dry + sd * wet;
    }
}
