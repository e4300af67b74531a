#include "CFiltrage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "NonFini.h"
#include "TablesPartagees.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// Cutoff range of every type: 30 Hz up to 0.45 x rate, below which the
// prewarping tangent and the ladder's tuning polynomial stay well behaved.
constexpr float kCoupureMin = 30.0f;
constexpr float kPlafondRelatif = 0.45f;

// Input history per slot: the sample before the block, then 40 pending samples.
constexpr long kHistoriqueAvant = 41;

// Cutoff path shared by the biquads.
constexpr float kLissageCoupure = 0.05f;   // per block towards the drifted cutoff
constexpr double kGlisseCoef = 0.001;      // per sample towards the block's target coefficients

// Drift generator: the logistic map at 4 is chaotic on (0, 1); its ends are
// fixed points, so a result that reaches them is pushed back inside.
constexpr double kFacteurDerive = 1.0;
constexpr double kDeriveMin = 1e-6;
constexpr double kDeriveMax = 0.999999;
constexpr double kDeriveInit = 0.1;
constexpr float kLissageDeriveInit = 2e-6f;

// Biquad resonance: the offsets keep a knob at 0 from giving a degenerate Q;
// band-pass, bell and notch may go down to 0, the others keep Butterworth Q.
constexpr float kDecalageQBande = 0.01f;
constexpr float kDecalageQ = 0.707f;
constexpr float kQModulation = 40.0f;
constexpr float kQMax = 40.0f;
constexpr float kQMinBande = 0.0f;
constexpr float kQMinAutres = 0.707f;
constexpr double kQPlancher = 0.001;
constexpr double kOmegaPlancher = 2.0 * kPi;  // 1 Hz

// Ladder.
constexpr float kQzMax = 4.0f;
constexpr float kQzParResonance = 0.2f;
constexpr float kQzSalve = 3.99f;            // above: a restart gets the start-up burst
constexpr float kDiviseurPlafondQz = 64.0f;  // ceiling x (1 - Qz/64) at a restart
constexpr float kToleranceBas = 0.1f;        // type 12: f1/c within 0.9..1.1 stays block-rate
constexpr float kToleranceHaut = 0.05f;      // types 13 to 15
constexpr float kToleranceSansLargeur = 0.01f;
constexpr float kLissageFz = 0.08f;
constexpr float kLissageR = 0.1f;
constexpr float kPlafondSurEch = 0.225f;     // h ceiling, x rate: 0.45 of the base rate at 2x
constexpr float kPlancherSurEch = 15.0f;
constexpr float kSeuilCompensation = 5000.0f;
constexpr float kPenteCompensation = 0.00001f;
constexpr float kRetour = 0.52f;
// Each stage's input passes through a one-zero pre-filter (0.77 in + 0.23
// previous in) that evens out the phase so four stages ring at the cutoff.
constexpr float kPoidsEntree = 0.7692308f;
constexpr float kPoidsPrecedente = 0.23076923f;
// Tuning: stage coefficient from the angular frequency at the doubled rate.
constexpr float kAccord1 = 0.9892f;
constexpr float kAccord2 = -0.4342f;
constexpr float kAccord3 = 0.1381f;
constexpr float kAccord4 = -0.0202f;
// Half-band decimator back to the base rate; unity gain at DC.
constexpr float kDecimB = 0.34450814f;
constexpr float kDecimA1 = 0.3139685f;
constexpr float kDecimA2 = 0.064064056f;
// Above the ceiling the one-pole high-pass fades by 24 dB over the next 0.45 x rate.
constexpr double kAttenuationPlafondDb = 24.0;

constexpr float kIndexTanhMax = 48.99999f;

// Added and taken away again in every state that decays towards zero: a float
// below about 6e-33 rounds to 0, so a silent tail ends at 0 instead of lingering
// in (slow) subnormal arithmetic.
constexpr float kAntiSubnormal = 1e-25f;

inline float Garde(float v)
{
    v += kAntiSubnormal;
    v -= kAntiSubnormal;
    return v;
}

inline float Garde(double v) { return Garde(static_cast<float>(v)); }

// Clamp that sends NaN to the lower bound.
inline float Borne(float x, float lo, float hi)
{
    if (!(x > lo))
        return lo;
    if (x > hi)
        return hi;
    return x;
}

// tanh(0.1 i) for i = 0..49 and two closing zeros; the saturator of the
// ladder's feedback reads it instead of calling tanh per sample.
std::array<float, 52> ConstruitTableTanh()
{
    std::array<float, 52> t{};
    for (int i = 0; i < 50; ++i)
        t[i] = static_cast<float>(std::tanh(0.1 * i));
    return t;
}
const std::array<float, 52> TANH_TABLE = ConstruitTableTanh();

[[maybe_unused]] inline float Sature(float x)
{
    float index = 10.0f * std::fabs(x);
    if (!(index >= 0.0f))
        index = 0.0f;
    if (index > kIndexTanhMax)
        index = kIndexTanhMax;
    const int i = static_cast<int>(index);
    const float u = index - static_cast<float>(i);
    const float t = TANH_TABLE[i] + (TANH_TABLE[i + 1] - TANH_TABLE[i]) * u;
    return x < 0.0f ? -t : t;
}

inline double AvanceDerive(double x)
{
    x = 4.0 * kFacteurDerive * x * (1.0 - x);
    if (!(x > 0.0))
        return kDeriveMin;
    if (x >= 1.0)
        return kDeriveMax;
    return x;
}

// Reads a cable: null when nothing (or a stream without float samples) is plugged.
inline const BufferAudio* LitEntree(const EntreeModule& e, long voie)
{
    const BufferAudio* b = e.Lit(voie);
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}

DescripteurTable PrendOuConstruit(const DescripteurTable& donnee, std::vector<float>& propre,
                                  std::vector<float> (*construit)(), long nbrPoints, float borneInf,
                                  float borneSup)
{
    if (donnee.adr != nullptr && donnee.nbrPoints > 1)
        return donnee;
    propre = construit();
    return {nbrPoints, propre.data(), borneInf, borneSup};
}

std::vector<float> ConstruitPuissance512() { return TablesPartagees::ConstruitPuissance(512.0); }
std::vector<float> ConstruitPuissance8() { return TablesPartagees::ConstruitPuissance(8.0); }
std::vector<float> ConstruitPuissance10() { return TablesPartagees::ConstruitPuissance(10.0); }
}  // namespace

long CFiltrage::Init(ParamFiltrage* record, long, long sampleRate)
{
    Fin();
    nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
    synthese_ = std::max(record->nbrEchSynthese, 1L);
    garde_ = std::clamp(record->nbrEchGarde, 0L, synthese_);
    longueurHistorique_ = synthese_ + kHistoriqueAvant;

    sorties_.Init({{kFluxFlottant, 1, 0}}, garde_, synthese_);
    historique_.assign(static_cast<size_t>(kNbrVoiesMax * longueurHistorique_), 0.0f);
    modulation_.assign(static_cast<size_t>(synthese_), 0.0f);
    travail_.assign(static_cast<size_t>(2 * kLanes * synthese_), 0.0f);
    facteurs_.assign(static_cast<size_t>(kLanes * synthese_), 0.0f);
    index512_.assign(static_cast<size_t>(synthese_), 0.0);
    lotTaille_ = 0;
    avx_ = __builtin_cpu_supports("avx");

    const float demiPi = static_cast<float>(kPi / 2.0);
    const float deuxPi = static_cast<float>(2.0 * kPi);
    const float pMin = TablesPartagees::kPuissanceMin;
    const float pMax = TablesPartagees::kPuissanceMax;
    const long nP = TablesPartagees::kTaillePuissance;
    tables_.puissance512 = PrendOuConstruit(record->tablePuissance512, propre512_, ConstruitPuissance512, nP, pMin, pMax);
    tables_.puissance8 = PrendOuConstruit(record->tablePuissance8, propre8_, ConstruitPuissance8, nP, pMin, pMax);
    tables_.puissance10 = PrendOuConstruit(record->tablePuissance10, propre10_, ConstruitPuissance10, nP, pMin, pMax);
    tables_.tangente = PrendOuConstruit(record->tableTangente, propreTangente_, TablesPartagees::ConstruitTangente,
                                        TablesPartagees::kTailleTangente, 0.0f, demiPi);
    tables_.sinus = PrendOuConstruit(record->tableSinus, propreSinus_, TablesPartagees::ConstruitSinus,
                                     TablesPartagees::kTailleSinus, 0.0f, deuxPi);

    ChgtFreq(static_cast<float>(sampleRate > 0 ? sampleRate : 44100));
    // The per-sample edge smoothing starts at 0.5 ms; a later rate change sets 0.1 ms.
    cs_ = static_cast<float>(1.0 - std::exp(-1.0 / (0.5 * echParMs_)));

    for (EtatVoie& vo : voies_)
        VoieAuRepos(vo);
    toutesVoies_ = false;
    blocLent_ = true;
    derive_ = kDeriveInit;
    valeurDerive_ = 0.0f;
    lissageDerive_ = kLissageDeriveInit;
    profondeurDerive_ = 1.0f;
    for (float& p : profondeurs_)
        p = 1.0f;
    largeurBande_ = 0.0f;
    return 0;
}

void CFiltrage::Fin()
{
    sorties_.Fin();
    std::vector<float>().swap(historique_);
    std::vector<float>().swap(modulation_);
    std::vector<float>().swap(travail_);
    std::vector<float>().swap(facteurs_);
    std::vector<double>().swap(index512_);
    lotTaille_ = 0;
    tables_ = Tables{};
    std::vector<float>().swap(propre512_);
    std::vector<float>().swap(propre8_);
    std::vector<float>().swap(propre10_);
    std::vector<float>().swap(propreTangente_);
    std::vector<float>().swap(propreSinus_);
}

void CFiltrage::VoieAuRepos(EtatVoie& vo)
{
    vo = EtatVoie{};
    vo.type = vo.typeRendu = kTypePasseBas;
    vo.famille = vo.familleRendue = kFamilleBiquad;
    vo.etat = vo.rendu = kEtatVoieRepos;
    vo.consigne = vo.lissee = 20000.0f;
    vo.resonance = 1.0f;
    vo.coef[0] = vo.cible[0] = 1.0;
}

bool CFiltrage::EtatNonFini(const EtatVoie& vo)
{
    // A sum in double precision of finite floats stays finite.
    double somme = static_cast<double>(vo.consigne) + vo.lissee + vo.resonance + vo.gain + vo.x1 + vo.x2 + vo.y1 +
                   vo.y2 + vo.f1 + vo.f2 + vo.p + vo.g + vo.q + vo.fz + vo.r + vo.t + vo.xp + vo.decU1 + vo.decU2 +
                   vo.decY1 + vo.decY2;
    for (int i = 0; i < 5; ++i)
        somme += vo.coef[i] + vo.cible[i];
    for (int i = 0; i < 4; ++i)
        somme += static_cast<double>(vo.s[i]) + vo.entreePrec[i] + vo.hpEntree[i] + vo.hpSortie[i] + vo.pb[i];
    return !std::isfinite(somme);
}

void CFiltrage::RepareNonFinis()
{
    if (historique_.empty())
        return;
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        float* h = historique_.data() + v * longueurHistorique_;
        if (!EtatNonFini(voies_[v]) && !ContientNonFini(h, longueurHistorique_))
            continue;
        // Back to the state Init leaves; the next voice pass brings the
        // voice's settings again.
        const long etat = voies_[v].etat;
        VoieAuRepos(voies_[v]);
        voies_[v].etat = etat;
        std::fill(h, h + longueurHistorique_, 0.0f);
    }
}

void CFiltrage::ChgtFreq(float sampleRate)
{
    // A zero or negative rate would divide by zero in every coefficient.
    if (!(sampleRate > 0.0f))
        return;
    rate_ = sampleRate;
    periode_ = 1.0 / rate_;
    echParMs_ = rate_ / 1000.0;
    plafond_ = kPlafondRelatif * sampleRate;
    inversePlafond_ = 1.0f / plafond_;
    cs_ = static_cast<float>(1.0 - std::exp(-1.0 / (0.1 * echParMs_)));
}

long CFiltrage::Parametrage(ParamFiltrage* record, long code)
{
    switch (code)
    {
    case kCmdReglageVoie:
    {
        EtatVoie& vo = voies_[BorneVoie(record->voie, nbrVoies_)];
        const long type = record->type;
        vo.consigne = record->frequence;
        vo.gain = record->gain;
        largeurBande_ = record->largeurBande;
        if (type >= kTypeZelkBas && type <= kTypeZelkCoupe)
        {
            vo.famille = kFamilleZelk;
            vo.resonance = std::min(kQzMax, kQzParResonance * record->resonance);
        }
        else
        {
            vo.famille = kFamilleBiquad;
            const bool bande = type == kTypeCloche || type == kTypePasseBande || type == kTypeCoupeBande;
            vo.resonance = record->resonance + (bande ? kDecalageQBande : kDecalageQ);
        }
        vo.type = type;
        break;
    }
    case kCmdEtatVoie:
        voies_[BorneVoie(record->voie, nbrVoies_)].etat = record->etat;
        break;
    case kCmdProfondeurs:
        for (int i = 0; i < 5; ++i)
            profondeurs_[i] = record->profondeurFm[i];
        break;
    case kCmdNbrVoies:
        nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
        break;
    case kCmdToutesVoies:
        toutesVoies_ = true;
        break;
    case kCmdVoiesActives:
        toutesVoies_ = false;
        break;
    case kCmdDerive:
        lissageDerive_ = record->lissageDerive;
        profondeurDerive_ = record->profondeurDerive;
        break;
    default:
        break;
    }
    return 0;
}

BufferAudio* CFiltrage::GetAdrOutput(long voie)
{
    return sorties_.Prend(0, BorneVoie(voie, kNbrVoiesMax));
}

void CFiltrage::LibereAdrOutput(long voie)
{
    sorties_.Libere(0, BorneVoie(voie, kNbrVoiesMax));
}

void CFiltrage::SetAdrBufferInput(BufferAudio* source, long voie)
{
    entree_.Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CFiltrage::SetAdrBufferModulation(long port, BufferAudio* source, long voie)
{
    if (port >= kPortFm1 && port <= kPortResonance)
        modulations_[port - kPortFm1].Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CFiltrage::LibereAdrInput(long port, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kPortEntree)
        entree_.Debranche(voie);
    else if (port >= kPortFm1 && port <= kPortResonance)
        modulations_[port - kPortFm1].Debranche(voie);
}

float CFiltrage::Tan(double x) const
{
    const DescripteurTable& t = tables_.tangente;
    const double index = (x - t.borneInf) * static_cast<double>(t.nbrPoints) / (t.borneSup - t.borneInf);
    return LitTableIndex(t.adr, t.nbrPoints, index);
}

float CFiltrage::Sinus(double x) const
{
    // The table closes the cycle with one more point than it counts.
    const DescripteurTable& t = tables_.sinus;
    const double index = (x - t.borneInf) * static_cast<double>(t.nbrPoints) / (t.borneSup - t.borneInf);
    return LitTableIndex(t.adr, t.nbrPoints + 1, index);
}

double CFiltrage::TransformationFrequence(float cutoffHz) const
{
    const float analogique = static_cast<float>(rate_ * Tan(kPi * cutoffHz * periode_) / kPi);
    return 2.0 * kPi * analogique;
}

void CFiltrage::TransformationBilineaire(const double num[3], const double den[3], double k, double coef[5])
{
    const double k2 = k * k;
    const double a0 = den[0] + den[1] * k + den[2] * k2;
    coef[0] = (num[0] + num[1] * k + num[2] * k2) / a0;
    coef[1] = 2.0 * (num[2] * k2 - num[0]) / a0;
    coef[2] = (num[0] - num[1] * k + num[2] * k2) / a0;
    coef[3] = 2.0 * (den[2] * k2 - den[0]) / a0;
    coef[4] = (den[0] - den[1] * k + den[2] * k2) / a0;
}

void CFiltrage::CalculCoefficient(float cutoffHz, float qFloat, float gainDb, long type, double coef[5]) const
{
    double q = qFloat;
    if (!(q >= kQPlancher))
        q = kQPlancher;
    double w = TransformationFrequence(cutoffHz);
    // Prototypes as (s^2, s, 1) coefficients of numerator and denominator.
    double num[3] = {0.0, 0.0, 0.0};
    double den[3] = {1.0, w / q, w * w};
    bool fil = false;
    switch (type)
    {
    case kTypePasseBas:
    case kTypePasseHaut:
        w = std::max(w, kOmegaPlancher);
        den[0] = 1.0 / (w * w);
        den[1] = 1.0 / (q * w);
        den[2] = 1.0;
        if (type == kTypePasseBas)
            num[2] = 1.0;
        else
            num[0] = 1.0 / (w * w);
        break;
    case kTypePasseBande:
        num[1] = w / q;
        break;
    case kTypeCoupeBande:
        num[0] = 1.0;
        num[2] = w * w;
        break;
    case kTypeCloche:
    case kTypePlateauHaut:
    case kTypePlateauBas:
    {
        if (gainDb == 0.0f)
        {
            fil = true;
            break;
        }
        const double a = std::pow(10.0, gainDb / 20.0);
        const double ap = a >= 1.0 ? a : 1.0 / a;
        if (type == kTypeCloche)
        {
            num[0] = 1.0;
            num[1] = ap * w / q;
            num[2] = w * w;
        }
        else if (type == kTypePlateauHaut)
        {
            num[0] = ap;
            num[1] = std::sqrt(ap) * w / q;
            num[2] = w * w;
        }
        else
        {
            num[0] = 1.0;
            num[1] = std::sqrt(ap) * w / q;
            num[2] = ap * w * w;
        }
        // A cut is the boost turned upside down.
        if (a < 1.0)
            std::swap(num, den);
        break;
    }
    default:
        fil = true;
        break;
    }
    if (fil)
    {
        coef[0] = 1.0;
        coef[1] = coef[2] = coef[3] = coef[4] = 0.0;
        return;
    }
    TransformationBilineaire(num, den, 0.5 * periode_, coef);
}

void CFiltrage::Filtrage()
{
    if (sorties_.EffaceSiEteint(nbrVoies_))
        return;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        EtatVoie& vo = voies_[v];
        if (vo.etat == kEtatVoieSonne || toutesVoies_)
        {
            FiltrageVoie(v);
            vo.rendu = kEtatVoieSonne;
        }
        else
        {
            vo.rendu = kEtatVoieRepos;
        }
    }
    if (lotTaille_ > 0)
        RendLotZelk();
}

void CFiltrage::TraitBufferModulationFm(long v)
{
    // The rate test looks at each input's own slot; the values follow the
    // shared-source reading rule.
    bool rapide = false;
    for (int i = 0; i < 3; ++i)
    {
        const BufferAudio* b = modulations_[i].Slot(v);
        if (b != nullptr && b->adrEch != nullptr && b->lente == 0)
            rapide = true;
    }
    if (rapide)
    {
        TraitBufferModulationFmRapide(v);
        return;
    }
    blocLent_ = true;
    float* m = modulation_.data();
    const BufferAudio* b13 = LitEntree(modulations_[0], v);
    if (b13 != nullptr)
        m[0] = profondeurs_[0] * b13->adrEch[0];
    else
        std::fill(m, m + synthese_, 0.0f);
    for (int i = 1; i < 3; ++i)
        if (const BufferAudio* b = LitEntree(modulations_[i], v))
            m[0] += profondeurs_[i] * b->adrEch[0];
}

void CFiltrage::TraitBufferModulationFmRapide(long v)
{
    blocLent_ = false;
    float* m = modulation_.data();
    std::fill(m, m + synthese_, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        const BufferAudio* b = LitEntree(modulations_[i], v);
        if (b == nullptr)
            continue;
        const float p = profondeurs_[i];
        for (long n = 0; n < synthese_; ++n)
            m[n] += p * b->adrEch[n];
    }
}

void CFiltrage::PasseAudio()
{
    // A ladder type that must follow the modulation sample by sample; a
    // block-rate buffer holds its value in sample 0 only.
    if (blocLent_)
    {
        blocLent_ = false;
        std::fill(modulation_.begin() + 1, modulation_.end(), modulation_[0]);
    }
}

void CFiltrage::FiltrageVoie(long v)
{
    EtatVoie& vo = voies_[v];

    // 1. Input delayed by 40 samples: keep the sample before the block and
    // the 40 pending ones, append the new block, filter history[1 .. block].
    float* h = historique_.data() + v * longueurHistorique_;
    std::memmove(h, h + synthese_, kHistoriqueAvant * sizeof(float));
    if (const BufferAudio* src = LitEntree(entree_, v))
        std::memcpy(h + kHistoriqueAvant, src->adrEch, static_cast<size_t>(synthese_) * sizeof(float));
    else
        std::fill(h + kHistoriqueAvant, h + longueurHistorique_, 0.0f);
    const float* x = h + 1;

    // 2. Output history.
    sorties_.DeplaceHistorique(0, v);
    float* y = sorties_.Buffer(0, v)->adrEch;

    // 3. Cutoff modulation.
    TraitBufferModulationFm(v);

    // 4. Drift: one step of the generator per rendered voice and block.
    derive_ = AvanceDerive(derive_);
    valeurDerive_ -= (valeurDerive_ - static_cast<float>(1.0 - 2.0 * derive_)) * lissageDerive_;
    vo.lissee += kLissageCoupure * ((1.0f + valeurDerive_ * profondeurDerive_) * vo.consigne - vo.lissee);

    // 5. A new type restarts the filter instead of gliding into it.
    const long type = vo.type;
    if (type != vo.typeRendu)
    {
        vo.typeRendu = type;
        vo.rendu = kEtatVoieRepos;
    }

    if (vo.famille == kFamilleBiquad)
    {
        FiltrageBiquad(v, vo, x, y);
        return;
    }

    // Ladder set-up: no drift and no block smoothing of the cutoff.
    vo.lissee = vo.consigne;
    const bool redemarre = vo.familleRendue == kFamilleBiquad ||
                           (type != kTypeZelkBas && vo.rendu == kEtatVoieRepos);
    bool salve = false;
    if (redemarre)
    {
        RedemarreZelk(vo, type);
        salve = type == kTypeZelkBas && vo.resonance > kQzSalve;
    }
    switch (type)
    {
    case kTypeZelkBas:
        PrepareLowZelk(vo, x, y, salve);
        break;
    case kTypeZelkHaut:
        FiltrageHightZelk(vo, x, y);
        break;
    case kTypeZelkBande:
        FiltrageBandeCoupeZelk(v, vo, x, y, false);
        break;
    default:
        FiltrageBandeCoupeZelk(v, vo, x, y, true);
        break;
    }
}

void CFiltrage::FiltrageBiquad(long v, EtatVoie& vo, const float* x, float* y)
{
    const long type = vo.type;
    float q = vo.resonance;
    if (const BufferAudio* b16 = LitEntree(modulations_[3], v))
    {
        const bool bande = type == kTypeCloche || type == kTypePasseBande || type == kTypeCoupeBande;
        q = Borne(b16->adrEch[0] * kQModulation * profondeurs_[3] + q, bande ? kQMinBande : kQMinAutres, kQMax);
    }
    const float facteur = Multiplicateur512(modulation_[0]);

    if (vo.familleRendue == kFamilleZelk || vo.rendu == kEtatVoieRepos)
    {
        vo.lissee = vo.consigne;
        CalculCoefficient(Borne(vo.consigne * facteur, kCoupureMin, plafond_), q, vo.gain, type, vo.coef);
        std::copy(vo.coef, vo.coef + 5, vo.cible);
        vo.x1 = vo.x2 = vo.y1 = vo.y2 = 0.0f;
        vo.typeRendu = type;
        vo.familleRendue = kFamilleBiquad;
    }
    CalculCoefficient(Borne(vo.lissee * facteur, kCoupureMin, plafond_), q, vo.gain, type, vo.cible);

    double b0 = vo.coef[0], b1 = vo.coef[1], b2 = vo.coef[2], a1 = vo.coef[3], a2 = vo.coef[4];
    const double c0 = vo.cible[0], c1 = vo.cible[1], c2 = vo.cible[2], c3 = vo.cible[3], c4 = vo.cible[4];
    double x1 = vo.x1, x2 = vo.x2, y1 = vo.y1, y2 = vo.y2;
    for (long n = 0; n < synthese_; ++n)
    {
        b0 -= (b0 - c0) * kGlisseCoef;
        b1 -= (b1 - c1) * kGlisseCoef;
        b2 -= (b2 - c2) * kGlisseCoef;
        a1 -= (a1 - c3) * kGlisseCoef;
        a2 -= (a2 - c4) * kGlisseCoef;
        const double xn = x[n];
        const double yn = b0 * xn + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = xn;
        y2 = y1;
        y1 = yn;
        // A fast-decaying tail can pass through the float subnormal range
        // within one block even when the stored states are clean.
        y[n] = Garde(yn);
    }
    vo.coef[0] = b0;
    vo.coef[1] = b1;
    vo.coef[2] = b2;
    vo.coef[3] = a1;
    vo.coef[4] = a2;
    vo.x1 = Garde(x1);
    vo.x2 = Garde(x2);
    vo.y1 = Garde(y1);
    vo.y2 = Garde(y2);
}

void CFiltrage::CoefficientsPasseHaut(float f, double& p, double& g) const
{
    double j = 1.0;
    // A cutoff glided past the ceiling fades the high-pass out instead of
    // pushing its pole past the unit circle.
    if (f >= plafond_)
    {
        j = std::pow(10.0, (kAttenuationPlafondDb - kAttenuationPlafondDb * f * inversePlafond_) / 20.0);
        f = plafond_;
    }
    // Below 0 Hz (or NaN) the pole would leave the unit circle too.
    if (!(f > 0.0f))
        f = 0.0f;
    const double a = 2.0 * f * periode_ - 1.0;
    p = a * a * j;
    g = j / (2.0 - p);
}

double CFiltrage::PolePasseBas(float f) const
{
    const double a = 2.0 * f * periode_ - 1.0;
    return a * a;
}

void CFiltrage::RedemarreZelk(EtatVoie& vo, long type)
{
    const float qz = vo.resonance;
    const float c = vo.consigne * Multiplicateur512(modulation_[0]);
    vo.f1 = Borne(c, kCoupureMin, plafond_ * (1.0f - qz / kDiviseurPlafondQz));
    if (type == kTypeZelkBande || type == kTypeZelkCoupe)
    {
        const float bas = vo.consigne * Puissance8(-largeurBande_);
        const float haut = vo.consigne * Puissance8(largeurBande_);
        vo.f1 = Borne(type == kTypeZelkBande ? bas : haut, kCoupureMin, plafond_);
        vo.f2 = Borne(type == kTypeZelkBande ? haut : bas, kCoupureMin, plafond_);
    }
    // The high-pass stages and the biquad history start clean; the low-pass
    // ladder and the low-pass stages of 14 and 15 carry on from where they were.
    for (int i = 0; i < 4; ++i)
        vo.hpEntree[i] = vo.hpSortie[i] = 0.0f;
    vo.x1 = vo.x2 = vo.y1 = vo.y2 = 0.0f;
    vo.typeRendu = type;
    vo.familleRendue = kFamilleZelk;
    if (type != kTypeZelkBas)
    {
        CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
        vo.q = PolePasseBas(vo.f2);
    }
}

void CFiltrage::PrepareLowZelk(EtatVoie& vo, const float* x, float* y, bool salve)
{
    const float qz = vo.resonance;
    float* m = modulation_.data();
    if (blocLent_)
    {
        const float c = Borne(vo.consigne * Multiplicateur512(m[0]), kCoupureMin,
                              plafond_ * (1.0f - qz / kDiviseurPlafondQz));
        const float rapport = vo.f1 / c;
        if (!(rapport >= 1.0f - kToleranceBas && rapport <= 1.0f + kToleranceBas))
            PasseAudio();
        else
            vo.f1 = c;
    }

    // 2x upsampling by linear interpolation; a restart at full resonance adds
    // a one-block noise burst that starts the self-oscillation.
    const long l = lotTaille_;
    float* u = travail_.data() + l;
    float xp = vo.xp;
    for (long n = 0; n < synthese_; ++n)
    {
        float xn = x[n];
        if (salve)
        {
            derive_ = AvanceDerive(derive_);
            xn += static_cast<float>(2.0 * (2.0 * derive_ - 1.0));
        }
        u[2 * n * kLanes] = 0.5f * (xp + xn);
        u[(2 * n + 1) * kLanes] = xn;
        xp = xn;
    }
    vo.xp = xp;

    // The cutoff factor of each output sample (both upsampled values).
    float* f = facteurs_.data() + l;
    if (blocLent_)
    {
        const float facteur = Multiplicateur512(m[0]);
        for (long n = 0; n < synthese_; ++n)
            f[n * kLanes] = facteur;
    }
    else
    {
        // Multiplicateur512 per sample, with the table's step taken once;
        // the indices first, in a loop the compiler vectorises.
        const DescripteurTable& t = tables_.puissance512;
        const double pas = (static_cast<double>(t.borneSup) - t.borneInf) / static_cast<double>(t.nbrPoints);
        const double borneInf = t.borneInf;
        double* index = index512_.data();
        for (long n = 0; n < synthese_; ++n)
            index[n] = (static_cast<double>(m[n]) - borneInf) / pas;
        for (long n = 0; n < synthese_; ++n)
            f[n * kLanes] = m[n] == 0.0f ? 1.0f : LitTableIndex(t.adr, t.nbrPoints, index[n]);
    }

    lotVoies_[l] = &vo;
    lotSorties_[l] = y;
    if (++lotTaille_ == kLanes)
        RendLotZelk();
}

namespace
{
// The ladder's arithmetic on several voices at once, one per lane of one of
// the compiler's generic vectors, operation for operation the same as on one
// voice, so every lane's result is the one-voice result: 4 lanes with SSE2,
// 8 where the processor has AVX. No fused multiply-add is ever formed, so
// both widths round alike.
typedef float Vecteur4 __attribute__((vector_size(16)));
typedef int32_t Entiers4 __attribute__((vector_size(16)));
typedef float Vecteur8 __attribute__((vector_size(32)));
typedef int32_t Entiers8 __attribute__((vector_size(32)));

template <class V>
struct Lanes;
template <>
struct Lanes<Vecteur4>
{
    using Entiers = Entiers4;
    static constexpr long kNbr = 4;
};
template <>
struct Lanes<Vecteur8>
{
    using Entiers = Entiers8;
    static constexpr long kNbr = 8;
};

// Vectors pass by reference only: an AVX vector passed by value in code
// compiled for SSE2 would change the calling convention.
template <class V>
[[gnu::always_inline]] inline void Gv(V& v)
{
    v += kAntiSubnormal;
    v -= kAntiSubnormal;
}

template <class V>
[[gnu::always_inline]] inline void Charge(V& v, const float* p)
{
    std::memcpy(&v, p, sizeof(V));
}

// Sature on every lane: the table index per lane, then two loads per lane.
template <class V>
[[gnu::always_inline]] inline void SatureLanes(V& r, const V& x)
{
    using E = typename Lanes<V>::Entiers;
    const E signe = E{} + static_cast<int32_t>(0x80000000u);
    const V zero{};
    V index = (V)((E)x & ~signe) * 10.0f;
    index = index >= zero ? index : zero;  // NaN reads entry 0
    const V plafond = zero + kIndexTanhMax;
    index = plafond < index ? plafond : index;
    const E i = __builtin_convertvector(index, E);
    const V u = index - __builtin_convertvector(i, V);
    const float* t = TANH_TABLE.data();
    V bas, haut;
    for (long l = 0; l < Lanes<V>::kNbr; ++l)
    {
        bas[l] = t[i[l]];
        haut[l] = t[i[l] + 1];
    }
    r = bas + (haut - bas) * u;
    r = (V)((E)r ^ ((x < zero) & signe));
}

// The running state of one vector of voices of the ladder.
template <class V>
struct EtatLadder
{
    V consigne, cibleR;
    V fz, r, t, s0, s1, s2, s3, e0, e1, e2, e3;
};

// Constants of the upsampled loop, the same for every voice.
template <class V>
struct ConstantesLadder
{
    V hMax, hMin, deuxPiSurRate;
};

// One upsampled sample of one vector of voices: u holds their inputs and
// gets their outputs, f their cutoff factors.
template <class V>
[[gnu::always_inline]] inline void PasLadder(EtatLadder<V>& e, const ConstantesLadder<V>& c, float* u, const float* f)
{
    const V zero{};
    const V un = zero + 1.0f;
    e.fz = e.fz + (e.consigne - e.fz) * kLissageFz;
    Gv(e.fz);
    V facteur;
    Charge(facteur, f);
    V hz = e.fz * facteur * 0.5f;
    hz = c.hMax < hz ? c.hMax : hz;  // above the ceiling: the ceiling; NaN stays
    hz = hz > c.hMin ? hz : c.hMin;  // below the floor, or NaN: the floor
    // Past 5 kHz the stages' own phase lag grows, so less feedback keeps the
    // resonance at the same height.
    const V kHaut = (zero + 1.05f) - hz * kPenteCompensation;
    const V k = hz <= (zero + kSeuilCompensation) ? un : kHaut;
    const V w = hz * c.deuxPiSurRate;
    V gs = w * kAccord4 + kAccord3;
    gs = w * gs + kAccord2;
    gs = w * gs + kAccord1;
    gs = w * gs;
    e.r = e.r + (e.cibleR - e.r) * kLissageR;
    Gv(e.r);

    // s + (a - s) G with a = 0.77 in + 0.23 in_prev, arranged so that only
    // one multiply and one add wait for the previous stage.
    const V g1 = un - gs;
    const V ga = gs * kPoidsEntree;
    const V gb = gs * kPoidsPrecedente;
    const V retour = k * kRetour * e.r;
    V in;
    Charge(in, u);
    in = in - retour * e.t;
    V reste = e.s0 * g1 + gb * e.e0;
    e.e0 = in;
    e.s0 = reste + ga * in;
    Gv(e.s0);
    reste = e.s1 * g1 + gb * e.e1;
    e.e1 = e.s0;
    e.s1 = reste + ga * e.s0;
    Gv(e.s1);
    reste = e.s2 * g1 + gb * e.e2;
    e.e2 = e.s1;
    e.s2 = reste + ga * e.s1;
    Gv(e.s2);
    reste = e.s3 * g1 + gb * e.e3;
    e.e3 = e.s2;
    e.s3 = reste + ga * e.s2;
    Gv(e.s3);
    SatureLanes(e.t, e.s3);
    const V sortie = e.s3 * 2.0f;
    std::memcpy(u, &sortie, sizeof(V));
}
}  // namespace

template <class V>
[[gnu::always_inline]] inline void CFiltrage::RendLot()
{
    // Each vector of lanes is one group; the groups are independent, so the
    // processor overlaps their chains of dependent operations. Only the
    // groups that hold a voice run; their lanes past the batch's size compute
    // on zeros and are not stored.
    constexpr long kLargeur = Lanes<V>::kNbr;
    constexpr long kGroupesMax = kLanes / kLargeur;
    const long groupes = (lotTaille_ + kLargeur - 1) / kLargeur;
    static const EtatVoie kVide{};
    const EtatVoie* e[kLanes];
    for (long l = 0; l < kLanes; ++l)
        e[l] = l < lotTaille_ ? lotVoies_[l] : &kVide;
    for (long l = lotTaille_; l < groupes * kLargeur; ++l)
        for (long j = 0; j < 2 * synthese_; ++j)
        {
            travail_[static_cast<size_t>(j * kLanes + l)] = 0.0f;
            if ((j & 1) == 0)
                facteurs_[static_cast<size_t>((j >> 1) * kLanes + l)] = 1.0f;
        }

    const auto charge = [&](V& x, long g, auto lit) {
        const EtatVoie* const* q = e + g * kLargeur;
        for (long l = 0; l < kLargeur; ++l)
            x[l] = lit(*q[l]);
    };
    const V zero{};
    const float rate = static_cast<float>(rate_);
    const ConstantesLadder<V> c{zero + kPlafondSurEch * rate, zero + kPlancherSurEch,
                                zero + static_cast<float>(2.0 * kPi * periode_)};
    EtatLadder<V> etats[kGroupesMax];
    for (long g = 0; g < groupes; ++g)
    {
        EtatLadder<V>& x = etats[g];
        charge(x.consigne, g, [](const EtatVoie& v) { return v.consigne; });
        charge(x.cibleR, g, [](const EtatVoie& v) { return v.resonance; });
        x.cibleR = x.cibleR * 2.0f;
        charge(x.fz, g, [](const EtatVoie& v) { return v.fz; });
        charge(x.r, g, [](const EtatVoie& v) { return v.r; });
        charge(x.t, g, [](const EtatVoie& v) { return v.t; });
        charge(x.s0, g, [](const EtatVoie& v) { return v.s[0]; });
        charge(x.s1, g, [](const EtatVoie& v) { return v.s[1]; });
        charge(x.s2, g, [](const EtatVoie& v) { return v.s[2]; });
        charge(x.s3, g, [](const EtatVoie& v) { return v.s[3]; });
        charge(x.e0, g, [](const EtatVoie& v) { return v.entreePrec[0]; });
        charge(x.e1, g, [](const EtatVoie& v) { return v.entreePrec[1]; });
        charge(x.e2, g, [](const EtatVoie& v) { return v.entreePrec[2]; });
        charge(x.e3, g, [](const EtatVoie& v) { return v.entreePrec[3]; });
    }
    float* u = travail_.data();
    const float* facteurs = facteurs_.data();
    for (long j = 0; j < 2 * synthese_; ++j)
        for (long g = 0; g < groupes; ++g)
            PasLadder(etats[g], c, u + j * kLanes + g * kLargeur, facteurs + (j >> 1) * kLanes + g * kLargeur);

    // Back to the base rate: each output sample feeds both upsampled values.
    // The groups' decimators step side by side, their chains overlapping.
    V u1[kGroupesMax], u2[kGroupesMax], y1[kGroupesMax], y2[kGroupesMax];
    for (long g = 0; g < groupes; ++g)
    {
        charge(u1[g], g, [](const EtatVoie& v) { return v.decU1; });
        charge(u2[g], g, [](const EtatVoie& v) { return v.decU2; });
        charge(y1[g], g, [](const EtatVoie& v) { return v.decY1; });
        charge(y2[g], g, [](const EtatVoie& v) { return v.decY2; });
    }
    for (long n = 0; n < synthese_; ++n)
    {
        for (long g = 0; g < groupes; ++g)
        {
            const long premiere = g * kLargeur;
            for (long i = 0; i < 2; ++i)
            {
                V u0;
                Charge(u0, u + (2 * n + i) * kLanes + premiere);
                const V somme = u0 + u1[g] * 2.0f + u2[g];
                V yn = somme * kDecimB - y1[g] * kDecimA1 - y2[g] * kDecimA2;
                Gv(yn);
                u2[g] = u1[g];
                u1[g] = u0;
                y2[g] = y1[g];
                y1[g] = yn;
            }
            const long nbr = std::min(kLargeur, lotTaille_ - premiere);
            for (long l = 0; l < nbr; ++l)
                lotSorties_[premiere + l][n] = y1[g][l];
        }
    }

    for (long g = 0; g < groupes; ++g)
    {
        const long premiere = g * kLargeur;
        const long nbr = std::min(kLargeur, lotTaille_ - premiere);
        const EtatLadder<V>& x = etats[g];
        for (long l = 0; l < nbr; ++l)
        {
            EtatVoie& vo = *lotVoies_[premiere + l];
            vo.fz = x.fz[l];
            vo.r = x.r[l];
            vo.t = x.t[l];
            const V* s[4] = {&x.s0, &x.s1, &x.s2, &x.s3};
            const V* p[4] = {&x.e0, &x.e1, &x.e2, &x.e3};
            for (int i = 0; i < 4; ++i)
            {
                vo.s[i] = (*s[i])[l];
                vo.entreePrec[i] = (*p[i])[l];
            }
            vo.decU1 = u1[g][l];
            vo.decU2 = u2[g][l];
            vo.decY1 = y1[g][l];
            vo.decY2 = y2[g][l];
        }
    }
}

void CFiltrage::RendLotZelk()
{
    if (avx_)
        RendLotAvx();
    else
        RendLot<Vecteur4>();
    lotTaille_ = 0;
}

[[gnu::target("avx")]] void CFiltrage::RendLotAvx() { RendLot<Vecteur8>(); }

void CFiltrage::FiltrageHightZelk(EtatVoie& vo, const float* x, float* y)
{
    const float* m = modulation_.data();
    if (blocLent_)
    {
        const float c = Borne(vo.lissee * Multiplicateur512(m[0]), kCoupureMin, plafond_);
        if (std::fabs(vo.f1 - c) > kToleranceHaut * c)
        {
            PasseAudio();
        }
        else
        {
            vo.f1 = c;
            CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
        }
    }

    double e[4], s[4];
    for (int i = 0; i < 4; ++i)
    {
        e[i] = vo.hpEntree[i];
        s[i] = vo.hpSortie[i];
    }
    double p = vo.p, g = vo.g;
    float f1 = vo.f1;
    const float cs = cs_;
    for (long n = 0; n < synthese_; ++n)
    {
        if (!blocLent_)
        {
            // Glides towards the modulated cutoff, unclamped: past the
            // ceiling the stages fade out rather than stop.
            f1 -= (f1 - vo.lissee * Multiplicateur512(m[n])) * cs;
            CoefficientsPasseHaut(f1, p, g);
        }
        double v = x[n];
        for (int i = 0; i < 4; ++i)
        {
            s[i] = s[i] * p + (v - e[i]) * g;
            e[i] = v;
            v = s[i];
        }
        y[n] = Garde(v);
    }
    vo.f1 = f1;
    vo.p = p;
    vo.g = g;
    for (int i = 0; i < 4; ++i)
    {
        vo.hpEntree[i] = Garde(e[i]);
        vo.hpSortie[i] = Garde(s[i]);
    }
}

void CFiltrage::FiltrageBandeCoupeZelk(long v, EtatVoie& vo, const float* x, float* y, bool coupe)
{
    const float* m = modulation_.data();
    const BufferAudio* b16 = LitEntree(modulations_[3], v);
    const float profondeur = profondeurs_[3];
    const float sens = coupe ? -1.0f : 1.0f;  // input 16 widens a band-pass, narrows a band-reject
    const float consigne = vo.lissee;

    // Edges for a modulation m and an input-16 value: the band-pass's
    // high-pass edge sits below the cutoff, the band-reject's above it.
    auto bords = [&](float mod, float i16, float& f1c, float& f2c) {
        const float e = Multiplicateur512(mod);
        const float w = largeurBande_ + sens * profondeur * i16;
        const float bas = consigne * Puissance8(-w) * e;
        const float haut = consigne * Puissance8(w) * e;
        f1c = Borne(coupe ? haut : bas, kCoupureMin, plafond_);
        f2c = Borne(coupe ? bas : haut, kCoupureMin, plafond_);
    };

    float f1c, f2c;
    bords(m[0], b16 != nullptr ? b16->adrEch[0] : 0.0f, f1c, f2c);
    const float tolerance2 = b16 != nullptr ? kToleranceHaut : kToleranceSansLargeur;
    const bool fixe = blocLent_ && (b16 == nullptr || b16->lente == 1) &&
                      std::fabs(vo.f1 - f1c) <= kToleranceHaut * f1c &&
                      std::fabs(vo.f2 - f2c) <= tolerance2 * f2c;
    if (fixe)
    {
        vo.f1 = f1c;
        vo.f2 = f2c;
        CoefficientsPasseHaut(vo.f1, vo.p, vo.g);
        vo.q = PolePasseBas(vo.f2);
    }
    else
    {
        PasseAudio();
    }
    // A block-rate input 16 holds its value in sample 0 only.
    const bool i16Rapide = b16 != nullptr && b16->lente == 0;

    double he[4], hs[4], pb[4];
    for (int i = 0; i < 4; ++i)
    {
        he[i] = vo.hpEntree[i];
        hs[i] = vo.hpSortie[i];
        pb[i] = vo.pb[i];
    }
    double p = vo.p, g = vo.g, q = vo.q;
    float f1 = vo.f1, f2 = vo.f2;
    const float cs = cs_;
    for (long n = 0; n < synthese_; ++n)
    {
        if (!fixe)
        {
            const float i16 = b16 == nullptr ? 0.0f : b16->adrEch[i16Rapide ? n : 0];
            bords(m[n], i16, f1c, f2c);
            f1 -= (f1 - f1c) * cs;
            f2 -= (f2 - f2c) * cs;
            CoefficientsPasseHaut(f1, p, g);
            q = PolePasseBas(f2);
        }
        const double xn = x[n];
        double out;
        if (!coupe)
        {
            double v = xn;
            for (int i = 0; i < 4; ++i)
            {
                pb[i] = v - (v - pb[i]) * q;
                hs[i] = hs[i] * p + (pb[i] - he[i]) * g;
                he[i] = pb[i];
                v = hs[i];
            }
            out = v;
        }
        else
        {
            double bas = xn;
            double haut = xn;
            for (int i = 0; i < 4; ++i)
            {
                pb[i] = bas - (bas - pb[i]) * q;
                bas = pb[i];
                hs[i] = hs[i] * p + (haut - he[i]) * g;
                he[i] = haut;
                haut = hs[i];
            }
            out = bas + haut;
        }
        y[n] = Garde(out);
    }
    vo.f1 = f1;
    vo.f2 = f2;
    vo.p = p;
    vo.g = g;
    vo.q = q;
    for (int i = 0; i < 4; ++i)
    {
        vo.hpEntree[i] = Garde(he[i]);
        vo.hpSortie[i] = Garde(hs[i]);
        vo.pb[i] = Garde(pb[i]);
    }
}
