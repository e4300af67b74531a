#include "CLfo.h"

#include <algorithm>
#include <cmath>

#include "TablesPartagees.h"

namespace
{
// Internal port indices of SortiesModule.
constexpr long kSinus = 0;
constexpr long kCarre = 1;
constexpr long kScie = 2;
constexpr long kTriangle = 3;
constexpr long kSample = 4;
constexpr long kTrigg = 5;
constexpr long kNbrSorties = 6;

constexpr long kNbrVoiesDefaut = 32;    // an LFO not given the engine's geometry serves every slot
constexpr double kFrequenceInit = 0.1;  // Hz, until the first settings arrive
constexpr double kFrequenceMin = 1e-5;  // Hz
// An exponential rate modulation overflows to infinity for large inputs
// (64^m beyond m ~ 170); the phases would turn to NaN. Far above anything a
// block-rate signal can show, yet finite.
constexpr double kFrequenceMax = 1e6;
constexpr double kLargeurMin = 1e-6;
// At a symmetry of 1 the falling slope 2f/(1-b) divides by zero, and above it
// the phase machine runs backwards; mirror the lower bound.
constexpr double kLargeurMax = 1.0 - 1e-6;
// The logistic map x <- 4ax(1-x) stays inside (0, 1) only for a < 1. The
// factor 0.5b + 0.749999 reaches 0.999999 at the top of the parameter range
// (b = 0.5); a wider base width would push x out and let it run off to
// -infinity, so the factor stops growing there.
constexpr double kLargeurMaxSample = 0.5;
constexpr double kValeurSampleInit = 0.10000000149011612;  // 0.1f
constexpr double kFacteurSampleInit = 0.74;
constexpr float kPeriodeSampleInit = 0.1f;
constexpr double kBaseModulationFm = 64.0;  // +1 of rate modulation = six octaves
// After whole periods are skipped, the rest of a block crosses at most two
// turns; the margin covers a threshold moved by new settings.
constexpr int kToursMax = 8;

double BorneFrequence(double f)
{
    if (!(f >= kFrequenceMin))  // NaN too
        return kFrequenceMin;
    return std::min(f, kFrequenceMax);
}

double BorneLargeur(double b)
{
    if (!(b >= kLargeurMin))
        return kLargeurMin;
    return std::min(b, kLargeurMax);
}

long PortInterne(long port)
{
    switch (port)
    {
    case CLfo::kPortSinus: return kSinus;
    case CLfo::kPortCarre: return kCarre;
    case CLfo::kPortScie: return kScie;
    case CLfo::kPortTriangle: return kTriangle;
    case CLfo::kPortSample: return kSample;
    case CLfo::kPortTrigg: return kTrigg;
    default: return -1;
    }
}
}  // namespace

long CLfo::Init(ParamLfo* param, long code, long sampleRate)
{
    long garde = kNbrEchGardeDefaut;
    nbrVoies_ = kNbrVoiesDefaut;
    nbrEchSynthese_ = kNbrEchSynthese;
    if (code == kCodeNbrVoies)
    {
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        nbrEchSynthese_ = param->nbrEchSynthese;
        garde = param->nbrEchGarde;
    }

    if (param->tableSinus != nullptr)
    {
        tablePropre_.clear();
        tableSinus_ = param->tableSinus;
        tailleSinus_ = param->tailleSinus;
    }
    else
    {
        tablePropre_ = TablesPartagees::ConstruitSinus();
        tableSinus_ = tablePropre_.data();
        tailleSinus_ = TablesPartagees::kTailleSinus;
    }

    ChgtFreq(static_cast<float>(sampleRate));

    f_ = fCourant_ = kFrequenceInit;
    periode_ = 1.0 / fCourant_;
    forme_ = 0;
    largeur_ = largeurCourante_ = largeurAttente_ = 0.0;
    largeurEnAttente_ = false;
    rampe_ = triangle_ = 0.0;
    montee_ = 0;
    penteDescente_ = penteMontee_ = seuilHaut_ = 0.0;
    seuilBas_ = -1.0;
    phaseSinus_ = 0.0f;
    valeurSample_ = kValeurSampleInit;
    facteurSample_ = kFacteurSampleInit;
    tempsSample_ = 0.0f;
    periodeSample_ = kPeriodeSampleInit;
    delaiMs_ = fonduMs_ = 0.0f;
    CalculeDelaiFondu();
    amountFM_ = amountPWM_ = 0.0f;
    pulse_ = 0;
    noteZero_ = 0;

    // The trigger output is one record for all voices, read from slot 0.
    sorties_.Init({{kFluxFlottant, 1, 0},
                   {kFluxFlottant, 1, 0},
                   {kFluxFlottant, 1, 0},
                   {kFluxFlottant, 1, 0},
                   {kFluxFlottant, 1, 0},
                   {kFluxTrigger, 1, 1}},
                  garde, nbrEchSynthese_);
    entreeFm_.DebrancheTout();
    entreePwm_.DebrancheTout();
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        etat_[v] = kEtatVoieRepos;
        compteurDelai_[v] = 0;
        fondu_[v] = 0.0f;
    }
    return 0;
}

void CLfo::Fin()
{
    sorties_.Fin();
    tablePropre_ = std::vector<float>();
    tableSinus_ = nullptr;
    tailleSinus_ = 0;
}

void CLfo::ChgtFreq(float sampleRate)
{
    frequenceEch_ = sampleRate;
    periodeEch_ = 1.0 / frequenceEch_;
    blocsParMs_ = frequenceEch_ / (static_cast<double>(nbrEchSynthese_) * 1000.0);
    dtBloc_ = static_cast<double>(nbrEchSynthese_) * periodeEch_;
    // The delay counts blocks and the fade works per block: both follow the
    // rate from the times of the last command 1.
    CalculeDelaiFondu();
}

void CLfo::CalculeDelaiFondu()
{
    const double delai = static_cast<double>(delaiMs_) * blocsParMs_;
    delaiBlocs_ = delai > 0.0 ? static_cast<long>(std::min(delai, 1e15)) : 0;
    coefFondu_ = fonduMs_ > 0.0f ? 1.0 - std::exp(-1.0 / (fonduMs_ * frequenceEch_ / 1000.0)) : 1.0;
}

long CLfo::Parametrage(ParamLfo* param, long code)
{
    switch (code)
    {
    case kCodeReglages:
    {
        double f = param->rate;
        if (param->syncTempo != 0)
        {
            const double n = static_cast<double>(param->rapportTempo);
            f = param->rapportTempo >= 0 ? param->tempo / 60.0 * n : param->tempo / 60.0 / -n;
        }
        f_ = fCourant_ = BorneFrequence(f);
        periode_ = 1.0 / fCourant_;
        forme_ = param->forme;
        largeur_ = largeurCourante_ = BorneLargeur(param->width);
        facteurSample_ = 0.5 * std::min(largeur_, kLargeurMaxSample) + 0.749999;
        periodeSample_ = static_cast<float>(periode_);
        CalculePentes();
        delaiMs_ = param->delai;
        fonduMs_ = param->fade;
        CalculeDelaiFondu();
        amountFM_ = param->amountFM;
        amountPWM_ = param->amountPWM;
        break;
    }
    case kCodeEtatVoie:
    {
        const long v = BorneVoie(param->voie, nbrVoies_);
        etat_[v] = param->etat;
        if (param->etat == kEtatVoieRepos)
        {
            compteurDelai_[v] = 0;
            fondu_[v] = 0.0f;
        }
        break;
    }
    case kCodeNbrVoies:
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        break;
    case kCodeRetrigg:
    {
        const long v = BorneVoie(param->voie, nbrVoies_);
        compteurDelai_[v] = 0;
        fondu_[v] = 0.0f;
        break;
    }
    default:
        break;
    }
    return 0;
}

BufferAudio* CLfo::GetAdrOutput(long port, long voie)
{
    const long p = PortInterne(port);
    if (p < 0 || voie < 0 || voie >= kNbrVoiesMax)
        return nullptr;
    return sorties_.Prend(p, voie);
}

void CLfo::LibereAdrOutput(long port, long voie)
{
    const long p = PortInterne(port);
    if (p < 0 || voie < 0 || voie >= kNbrVoiesMax)
        return;
    sorties_.Libere(p, voie);
}

void CLfo::SetAdrBufferModulation(long port, BufferAudio* source, long voie)
{
    if (voie < 0 || voie >= kNbrVoiesMax)
        return;
    if (port == kPortModulationFm)
        entreeFm_.Branche(source, voie);
    else if (port == kPortModulationPwm)
        entreePwm_.Branche(source, voie);
}

void CLfo::LibereAdrInput(long port, long voie)
{
    SetAdrBufferModulation(port, nullptr, voie);
}

long CLfo::GetEtat()
{
    const long etat = pulse_;
    pulse_ = 0;
    return etat;
}

void CLfo::SetNoteZero(long voie)
{
    if (voie < 0 || voie >= kNbrVoiesMax || voie == noteZero_)
        return;
    if (sorties_.NbrPorts() == kNbrSorties)
        sorties_.Buffer(kTrigg, noteZero_)->adrFlux[kMotGate] = 0;
    noteZero_ = voie;
}

void CLfo::CalculePentes()
{
    const double b = largeurCourante_;
    penteDescente_ = 2.0 * fCourant_ / (1.0 - b);
    penteMontee_ = 2.0 * fCourant_ / b;
    seuilBas_ = -1.0;
    seuilHaut_ = 1.0 - 2.0 * b / (1.0 - b);
}

// The modulation counts only when slots 0 and 1 are both plugged. From a
// per-voice source the first two voices add; from a shared one, slot 0 alone.
double CLfo::LitModulation(const EntreeModule& entree) const
{
    const BufferAudio* b0 = entree.Slot(0);
    const BufferAudio* b1 = entree.Slot(1);
    if (b0 == nullptr || b1 == nullptr)
        return 0.0;
    // A trigger plugged here carries no samples; it reads as no modulation.
    double m = b0->adrEch != nullptr ? b0->adrEch[0] : 0.0;
    if (b1->sourceCommune != 1 && b1->adrEch != nullptr)
        m += b1->adrEch[0];
    return m;
}

// p falls at sd all the time and is lifted at both turns; q climbs at su while
// rising and follows p while falling.
void CLfo::AvanceMachinePhase(double dt)
{
    // A block may span many periods at high rates. Every whole period lowers p
    // by exactly what its two turns lift it (sd/f = 2/(1-b)), so whole periods
    // are dropped and only the rest is walked through the turns; taking one
    // turn per block instead lets p drift away for good above ~500 Hz.
    const double periodes = fCourant_ * dt;
    if (periodes >= 1.0)
    {
        dt = (periodes - std::floor(periodes)) / fCourant_;
        pulse_ = 1;
        if (largeurEnAttente_)
        {
            largeurCourante_ = largeurAttente_;
            largeurEnAttente_ = false;
            CalculePentes();
        }
    }
    rampe_ -= penteDescente_ * dt;
    if (montee_ != 0)
        triangle_ += penteMontee_ * dt;
    for (int tour = 0; tour < kToursMax; ++tour)
    {
        if (montee_ != 0)
        {
            if (!(seuilHaut_ > rampe_))
                break;
            montee_ = 0;
            rampe_ += 1.0 - seuilHaut_;
            triangle_ = rampe_;
        }
        else
        {
            triangle_ = rampe_;
            if (!(seuilBas_ > rampe_))
                break;
            pulse_ = 1;
            montee_ = 1;
            rampe_ += 2.0;
            if (largeurEnAttente_)
            {
                largeurCourante_ = largeurAttente_;
                largeurEnAttente_ = false;
                CalculePentes();
            }
        }
    }
}

void CLfo::EcritBloc(long port, long voie, float valeur)
{
    sorties_.DeplaceHistorique(port, voie);
    float* ech = sorties_.Buffer(port, voie)->adrEch;
    std::fill(ech, ech + nbrEchSynthese_, valeur);
}

void CLfo::GestionLfo()
{
    if (sorties_.EffaceSiEteint(nbrVoies_))
        return;
    const double dt = dtBloc_;
    ModulationBloc();

    PortsPris pris;
    pris.sinus = sorties_.PortPris(kSinus);
    pris.sample = sorties_.PortPris(kSample);
    pris.carre = sorties_.PortPris(kCarre);
    pris.scie = sorties_.PortPris(kScie);
    pris.triangle = sorties_.PortPris(kTriangle);
    pris.trigg = sorties_.PortPris(kTrigg);

    const float valeurSinus = pris.sinus ? PasSinus(dt) : 0.0f;
    if (pris.sample)
        PasSample(dt);
    if (pris.carre || pris.scie || pris.triangle || pris.trigg)
        AvanceMachinePhase(dt);
    if (pris.trigg)
        EcritTrigg();
    EcritVoies(pris, valeurSinus);
}

void CLfo::ModulationBloc()
{
    // Modulation, once per block.
    const double m = LitModulation(entreeFm_) * amountFM_;
    const double w = LitModulation(entreePwm_) * amountPWM_;

    // Rate.
    fCourant_ = BorneFrequence(m != 0.0 ? f_ * std::pow(kBaseModulationFm, m) : f_);
    periode_ = 1.0 / fCourant_;
    CalculePentes();
    periodeSample_ = static_cast<float>(periode_);

    // Width: applied at the next bottom of the phase machine.
    largeurAttente_ = BorneLargeur(largeur_ + 0.5 * w);
    largeurEnAttente_ = true;
}

float CLfo::PasSinus(double dt)
{
    const float n = static_cast<float>(tailleSinus_);
    phaseSinus_ = static_cast<float>(phaseSinus_ + dt * tailleSinus_ * fCourant_);
    if (phaseSinus_ > n - 1.0f)
    {
        phaseSinus_ -= n;
        // Only rates of several cycles per block get here.
        if (phaseSinus_ > n - 1.0f)
            phaseSinus_ = std::fmod(phaseSinus_, n);
        if (phaseSinus_ > n - 1.0f)
            phaseSinus_ -= n;
        pulse_ = 1;
    }
    return LitTableIndex(tableSinus_, tailleSinus_ + 1, phaseSinus_);
}

void CLfo::PasSample(double dt)
{
    tempsSample_ = static_cast<float>(tempsSample_ + dt);
    if (tempsSample_ <= periodeSample_)
        return;
    pulse_ = 1;
    tempsSample_ = 0.0f;
    double x = 4.0 * facteurSample_ * valeurSample_ * (1.0 - valeurSample_);
    if (x == 0.0)
        x = 1e-6;
    else if (x == 1.0)
        x = 0.999999;
    valeurSample_ = x;
}

void CLfo::EcritTrigg()
{
    int64_t* record = sorties_.Buffer(kTrigg, noteZero_)->adrFlux;
    record[0] = montee_ == 0 ? 1 : 0;
    record[1] = montee_ != 0 ? 1 : 0;
    record[4] = 0;
}

void CLfo::EcritVoies(const PortsPris& pris, float valeurSinus)
{
    const float s = valeurSinus;
    const float x = static_cast<float>(valeurSample_);
    const float p = static_cast<float>(rampe_);
    const float u = static_cast<float>(montee_);
    const float q = static_cast<float>(triangle_);
    for (long v = 0; v < nbrVoies_; ++v)
    {
        if (etat_[v] != kEtatVoieSonne)
            continue;
        const float fondu = fondu_[v];
        if (pris.sinus)
            EcritBloc(kSinus, v, fondu * s);
        if (pris.sample)
            EcritBloc(kSample, v, fondu * x);
        if (pris.carre)
            EcritBloc(kCarre, v, fondu * u);
        if (pris.scie)
            EcritBloc(kScie, v, fondu * p);
        if (pris.triangle)
            EcritBloc(kTriangle, v, fondu * q);

        // The fade follows the outputs, so a block shows the previous block's
        // level. Its coefficient comes from a per-sample time constant but is
        // applied once per block, so the fade runs 44 times slower than its
        // nominal time.
        if (compteurDelai_[v] >= delaiBlocs_)
            fondu_[v] = static_cast<float>(fondu + (1.0 - fondu) * coefFondu_);
        else
            ++compteurDelai_[v];
    }
}
