#include "CChorus.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace
{
constexpr float kFrequenceEchDefaut = 44100.0f;  // taken when the record holds no rate
constexpr double kConstanteLissage = 0.003;      // s: 3 ms glide of every setting
constexpr float kVitesseLfoInitiale = 0.015f;    // Hz, all four LFOs until the first command
constexpr float kRapportLfo2 = 0.707106f;        // second sweep runs at rate / sqrt 2
constexpr float kRapportLfo3 = 0.5f;             // third at half the second
constexpr float kEchelleLargeur = 0.25f;         // record's width -> glided width
constexpr float kEchelleDecalage = 50.0f;        // glided width -> offset centre, ms
// The longest read: the centre delay swept up by the swing table's top, plus
// the stereo offset at its widest (twice its centre). The lines hold that
// and a margin for the rounding of the glides; reads beyond it, from values
// the parameters never send, hold at the line's end.
constexpr float kLectureMaxMs = CLfoSin::kBasePuissance * ParamChorus::kDelaiMaxMs +
                                2.0f * ParamChorus::kLargeurMax * kEchelleLargeur * kEchelleDecalage;
constexpr float kMargeLigneMs = 5.0f;
constexpr float kLongueurLigneMs = kLectureMaxMs + kMargeLigneMs;
// Once every setting is this close, all of them take their targets; without
// the snap a zero depth or width would never read the line at exactly the
// centre delay.
constexpr double kToleranceLissage = 0.0001;

// Values after Init, before the first command.
constexpr double kProfondeurInitiale = 0.5;
constexpr double kLargeurInitiale = 0.1;
constexpr double kDelaiInitialMs = 5.0;

double DbVersGain(float db)
{
    return std::pow(10.0, static_cast<double>(db) / 20.0);
}
}

long CChorus::Init(const ParamChorus* param)
{
    frequenceEch_ = param->frequenceEch > 0.0f ? param->frequenceEch : kFrequenceEchDefaut;
    direct_ = {0.0, 0.0};
    effet_ = {1.0, 1.0};
    profondeur_ = {kProfondeurInitiale, 0.0};
    largeur_ = {kLargeurInitiale, kLargeurInitiale};
    delai_ = {kDelaiInitialMs, 0.0};
    f1_ = f2_ = f3_ = 0.0f;
    decalageG_ = decalageD_ = 0.0f;
    voix_ = 0;

    for (CGestionFifo* l : {&ligneG_, &ligneD_})
        l->Init(frequenceEch_, kLongueurLigneMs);
    ParamLfoSin lfo;
    lfo.frequenceEch = frequenceEch_;
    lfo.nbrEchParAppel = 1;
    lfo.vitesse = kVitesseLfoInitiale;
    for (CLfoSin* l : {&lfo1_, &lfo2_, &lfo3_, &lfoStereo_})
    {
        l->Init(&lfo, CLfoSin::kCodeVitesse);
        l->Parametrage(&lfo, CLfoSin::kCodeVitesse);
    }
    ChgtFreq(frequenceEch_);
    return 0;
}

long CChorus::Parametrage(const ParamChorus* param, long code)
{
    if (code != kCodeChorus)
        return 0;
    direct_.cible = DbVersGain(param->niveauDirect);
    effet_.cible = DbVersGain(param->niveauEffet);
    voix_ = param->voix;
    delai_.cible = param->delai;
    profondeur_.cible = std::min(1.0f, param->profondeur);

    ParamLfoSin lfo;
    lfo.vitesse = param->vitesse;
    lfo1_.Parametrage(&lfo, CLfoSin::kCodeVitesse);
    lfo.vitesse = kRapportLfo2 * param->vitesse;
    lfo2_.Parametrage(&lfo, CLfoSin::kCodeVitesse);
    lfo.vitesse = kRapportLfo2 * param->vitesse * kRapportLfo3;
    lfo3_.Parametrage(&lfo, CLfoSin::kCodeVitesse);
    largeur_.cible = param->largeurStereo * kEchelleLargeur;
    lfo.vitesse = param->vitesseStereo;
    lfoStereo_.Parametrage(&lfo, CLfoSin::kCodeVitesse);
    return 0;
}

void CChorus::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    glissement_ = 1.0 - std::exp(-1.0 / (kConstanteLissage * static_cast<double>(sampleRate)));
    ligneG_.ChgtFreq(sampleRate);
    ligneD_.ChgtFreq(sampleRate);
    for (CLfoSin* l : {&lfo1_, &lfo2_, &lfo3_, &lfoStereo_})
        l->ChgtFreq(sampleRate);
}

void CChorus::ReStart()
{
    ligneG_.ReInitFifo();
    ligneD_.ReInitFifo();
}

void CChorus::Fin()
{
    ligneG_.Fin();
    ligneD_.Fin();
    for (CLfoSin* l : {&lfo1_, &lfo2_, &lfo3_, &lfoStereo_})
        l->Fin();
}

void CChorus::Glisse()
{
    Lisse* const tous[] = {&direct_, &effet_, &profondeur_, &largeur_, &delai_};
    GlisseEnsemble(tous, glissement_, kToleranceLissage);
}

void CChorus::Traitement(float* mono, float* left, float* right, long n)
{
    const bool deuxTaps = voix_ != 0;
    const bool troisTaps = voix_ != 0 && voix_ != 1;
    // The targets stay put within a block: settings that have arrived skip
    // their glide steps. The sweep factors and offsets live in locals.
    const Lisse* const tous[] = {&direct_, &effet_, &profondeur_, &largeur_, &delai_};
    const bool glisse = !EnsembleArrive(tous);
    float f1 = f1_, f2 = f2_, f3 = f3_;
    float decalageG = decalageG_, decalageD = decalageD_;
    for (long i = 0; i < n; ++i)
    {
        if (glisse)
            Glisse();

        const float x = mono[i];
        ligneG_.EntreeFifo(x);
        ligneD_.EntreeFifo(x);

        const float d = static_cast<float>(delai_.courant);
        float tapsG = ligneG_.SortieFifo(d * f1 + decalageG);
        float tapsD = ligneD_.SortieFifo(d * f1 + decalageD);
        if (deuxTaps)
        {
            tapsG += ligneG_.SortieFifo(d * f2 + decalageG);
            tapsD += ligneD_.SortieFifo(d * f2 + decalageD);
        }
        if (troisTaps)
        {
            tapsG += ligneG_.SortieFifo(d * f3 + decalageG);
            tapsD += ligneD_.SortieFifo(d * f3 + decalageD);
        }

        // The new sweep factors take effect from the next sample.
        const float prof = static_cast<float>(profondeur_.courant);
        if (troisTaps)
        {
            lfo3_.GestionLfo();
            f3 = lfo3_.SortieLfoPuissance(prof);
        }
        if (deuxTaps)
        {
            lfo2_.GestionLfo();
            f2 = lfo2_.SortieLfoPuissance(prof);
        }
        lfo1_.GestionLfo();
        f1 = lfo1_.SortieLfoPuissance(prof);

        const float dry = static_cast<float>(direct_.courant);
        const float wet = static_cast<float>(effet_.courant);
        left[i] = left[i] * dry + tapsG * wet;
        right[i] = right[i] * dry + tapsD * wet;

        const float s = lfoStereo_.GestionLfo();
        const float centre = static_cast<float>(largeur_.courant) * kEchelleDecalage;
        decalageG = centre + s * centre;
        decalageD = centre - s * centre;
    }
    f1_ = f1;
    f2_ = f2;
    f3_ = f3;
    decalageG_ = decalageG;
    decalageD_ = decalageD;
}
