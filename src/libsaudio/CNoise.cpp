#include "CNoise.h"

#include <algorithm>
#include <cmath>

#include "GeometrieModule.h"

namespace
{
constexpr double kConstanteTempsCoef = 0.005;  // cutoff changes settle with a 5 ms time constant

// Seeds and factors of the logistic maps: each voice slot, and A against B,
// start from different points with slightly different factors, so that no two
// sequences ever lock together.
constexpr double kGraineA = 0.1, kGraineB = 0.6, kPasGraine = 0.01;
constexpr double kFacteurA = 0.9999999, kFacteurB = 0.9999998, kPasFacteur = 1e-10;

// Pink filter (a refined three-decibel-per-octave shaper) with b0 taking a
// tenth of the usual input weight and the sum scaled by a quarter.
constexpr double kPoleRose[6] = {0.99886, 0.99332, 0.969, 0.8665, 0.55, -0.7616};
constexpr double kGainRose[6] = {0.00555179, 0.0750759, 0.153852, 0.3104856, 0.5329522, -0.016898};
constexpr double kDirectRose = 0.5362;
constexpr double kRetardRose = 0.115926;
constexpr float kEchelleRose = 0.25f;

// The one-pole filter states decay geometrically towards zero once their input
// stops; below this they are set to zero so that no subnormal is ever produced.
constexpr double kPlancherEtat = 1e-25;
constexpr float kAntiSubnormal = 1e-25f;

// Coefficient of a one-pole filter at cutoff f. The mapping folds back above
// f = rate/2 (still a stable filter) and exceeds 1 (an unstable pole) above
// f = rate, which a high cutoff reaches at low sample rates: the cutoff is
// held within 0..rate, so the coefficient never exceeds 1.
float Coefficient(float frequence, double frequenceEch)
{
    double f = static_cast<double>(frequence);
    if (!(f > 0.0))
        f = 0.0;
    f = std::min(f, frequenceEch);
    const double u = 2.0 * f / frequenceEch - 1.0;
    return static_cast<float>(u * u);
}

inline double Plancher(double x)
{
    return std::fabs(x) < kPlancherEtat ? 0.0 : x;
}
}  // namespace

long CNoise::Init(ParamNoise* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    const std::vector<SortiesModule::Port> ports(kSortiePasseBas - kSortieBlancA + 1,
                                                 SortiesModule::Port{kFluxFlottant, 0, 0});
    sorties_.Init(ports, geometrie.nbrEchGarde, nbrEchSynthese_);
    entreePasseHaut_.DebrancheTout();
    entreePasseBas_.DebrancheTout();

    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        Voix& voix = voix_[v];
        voix = Voix{};
        voix.blancA = kGraineA + kPasGraine * v;
        voix.facteurA = kFacteurA + kPasFacteur * v;
        voix.blancB = kGraineB + kPasGraine * v;
        voix.facteurB = kFacteurB + kPasFacteur * v;
    }
    coefBas_ = cibleBas_ = coefHaut_ = cibleHaut_ = 1.0f;
    frequenceBas_ = frequenceHaut_ = 0.0f;
    ChgtFreq(static_cast<float>(sampleRate));
    return 0;
}

void CNoise::Fin()
{
    sorties_.Fin();
    entreePasseHaut_.DebrancheTout();
    entreePasseBas_.DebrancheTout();
}

void CNoise::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate > 0.0f ? static_cast<double>(sampleRate) : 44100.0;
    lissage_ = static_cast<float>(
        1.0 - std::exp(-static_cast<double>(nbrEchSynthese_) / (kConstanteTempsCoef * frequenceEch_)));
    CalculeCibles();
}

void CNoise::CalculeCibles()
{
    cibleBas_ = Coefficient(frequenceBas_, frequenceEch_);
    cibleHaut_ = Coefficient(frequenceHaut_, frequenceEch_);
}

long CNoise::Parametrage(ParamNoise* param, long code)
{
    if (param == nullptr || CommandeVoix<CNoise>(*param, code, nbrVoies_, voix_) || code != kCodeCoupures)
        return 0;
    if (param->frequenceBas != frequenceBas_)
    {
        frequenceBas_ = param->frequenceBas;
        cibleBas_ = Coefficient(frequenceBas_, frequenceEch_);
    }
    if (param->frequenceHaut != frequenceHaut_)
    {
        frequenceHaut_ = param->frequenceHaut;
        cibleHaut_ = Coefficient(frequenceHaut_, frequenceEch_);
    }
    return 0;
}

EntreeModule* CNoise::Entree(long port)
{
    if (port == kEntreePasseHaut)
        return &entreePasseHaut_;
    if (port == kEntreePasseBas)
        return &entreePasseBas_;
    return nullptr;
}

BufferAudio* CNoise::GetAdrOutput(long port, long voie)
{
    if (port < kSortieBlancA || port > kSortiePasseBas || sorties_.NbrPorts() == 0)
        return nullptr;
    return sorties_.Prend(port - kSortieBlancA, BorneVoie(voie, kNbrVoiesMax));
}

void CNoise::LibereAdrOutput(long port, long voie)
{
    if (port < kSortieBlancA || port > kSortiePasseBas || sorties_.NbrPorts() == 0)
        return;
    sorties_.Libere(port - kSortieBlancA, BorneVoie(voie, kNbrVoiesMax));
}

void CNoise::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CNoise::LibereAdrInput(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

void CNoise::GestionNoise()
{
    if (sorties_.NbrPorts() == 0 || sorties_.EffaceSiEteint(nbrVoies_))
        return;

    // The coefficients glide once per block towards their targets.
    coefBas_ -= (coefBas_ - cibleBas_) * lissage_;
    coefBas_ = (coefBas_ + kAntiSubnormal) - kAntiSubnormal;
    coefHaut_ -= (coefHaut_ - cibleHaut_) * lissage_;
    coefHaut_ = (coefHaut_ + kAntiSubnormal) - kAntiSubnormal;

    const long a = kSortieBlancA - kSortieBlancA, b = kSortieBlancB - kSortieBlancA;
    const long roseA = kSortieRoseA - kSortieBlancA, roseB = kSortieRoseB - kSortieBlancA;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        Voix& voix = voix_[v];
        if (voix.etat != kEtatVoieSonne)
            continue;
        // A pink output is shaped from its white block, which is generated
        // (and written) even when nobody takes the white output itself.
        if (sorties_.PortPris(a) || sorties_.PortPris(roseA))
            GenereBlanc(a, voix.blancA, voix.facteurA, v);
        if (sorties_.PortPris(b) || sorties_.PortPris(roseB))
            GenereBlanc(b, voix.blancB, voix.facteurB, v);
        if (sorties_.PortPris(roseA))
            GenereRose(a, roseA, voix.roseA, v);
        if (sorties_.PortPris(roseB))
            GenereRose(b, roseB, voix.roseB, v);
        FiltrePasseBas(voix, v);
        FiltrePasseHaut(voix, v);
    }
}

void CNoise::GenereBlanc(long port, double& x, double facteur, long voie)
{
    sorties_.DeplaceHistorique(port, voie);
    float* sortie = sorties_.Buffer(port, voie)->adrEch;
    const double r = 4.0 * facteur;
    double valeur = x;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        valeur = r * valeur * (1.0 - valeur);
        sortie[i] = static_cast<float>(2.0 * valeur - 1.0);
    }
    x = valeur;
}

void CNoise::GenereRose(long portBlanc, long portRose, double* b, long voie)
{
    sorties_.DeplaceHistorique(portRose, voie);
    const float* blanc = sorties_.Buffer(portBlanc, voie)->adrEch;
    float* sortie = sorties_.Buffer(portRose, voie)->adrEch;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        const double w = blanc[i];
        double somme = 0.0;
        for (int k = 0; k < 6; ++k)
        {
            b[k] = kPoleRose[k] * b[k] + kGainRose[k] * w;
            somme += b[k];
        }
        somme += b[6] + kDirectRose * w;
        sortie[i] = kEchelleRose * static_cast<float>(somme);
        b[6] = kRetardRose * w;
    }
}

void CNoise::FiltrePasseBas(Voix& voix, long voie)
{
    const long port = kSortiePasseBas - kSortieBlancA;
    // The filter reads the voice's own slot: a shared source is not followed here.
    const BufferAudio* entree = entreePasseBas_.Slot(voie);
    if (!sorties_.PortPris(port) || entree == nullptr || entree->adrEch == nullptr)
        return;
    sorties_.DeplaceHistorique(port, voie);
    float* sortie = sorties_.Buffer(port, voie)->adrEch;
    const double coef = coefBas_;
    double y = voix.passeBas;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        const double x = entree->adrEch[i];
        y = Plancher(x - (x - y) * coef);
        sortie[i] = static_cast<float>(y);
    }
    voix.passeBas = y;
}

void CNoise::FiltrePasseHaut(Voix& voix, long voie)
{
    const long port = kSortiePasseHaut - kSortieBlancA;
    const BufferAudio* entree = entreePasseHaut_.Slot(voie);
    if (!sorties_.PortPris(port) || entree == nullptr || entree->adrEch == nullptr)
        return;
    sorties_.DeplaceHistorique(port, voie);
    float* sortie = sorties_.Buffer(port, voie)->adrEch;
    const double coef = coefHaut_;
    double y = voix.passeHaut;
    double precedente = voix.entreePrecedente;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        const double x = entree->adrEch[i];
        y = Plancher((x - precedente + y) * coef);
        precedente = x;
        sortie[i] = static_cast<float>(y);
    }
    voix.passeHaut = y;
    voix.entreePrecedente = precedente;
}
