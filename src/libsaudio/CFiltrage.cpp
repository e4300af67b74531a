/*
 * Runs the per-voice filter. Init sizes the history, modulation and batch buffers and takes each
 * lookup table from the record or builds its own. Parametrage stores voice settings that Filtrage
 * renders once per block. For each sounding voice, or every voice while toutesVoies_ is set,
 * FiltrageVoie shifts the delayed input history, gathers the cutoff modulation, advances the drift
 * and hands over to the biquad or ladder path. Type-12 voices are gathered into lanes and rendered
 * together after the voice loop, and RepareNonFinis returns any voice whose state or history went
 * non-finite to rest.
 */
#include "CFiltrage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ConstantesFiltrage.h"
#include "NonFini.h"
#include "TablesPartagees.h"

using namespace ConstantesFiltrage;

namespace
{
// The record's table is used when it has an address and at least two points; otherwise one is
// built into `propre`, whose storage backs the returned descriptor, so that vector must outlive
// every use of the descriptor (Fin clears both together).
DescripteurTable PrendOuConstruit(const DescripteurTable& donnee, std::vector<float>& propre,
                                  std::vector<float> (*construit)(), long nbrPoints, float borneInf,
                                  float borneSup)
{
    if (donnee.adr != nullptr && donnee.nbrPoints > 1)
        return donnee;
    propre = construit();
    return {nbrPoints, propre.data(), borneInf, borneSup};
}

// The three builders differ only in the base given to ConstruitPuissance, matching the
// Puissance512, Puissance8 and Puissance10 lookups; size and bounds come from the call in Init.
std::vector<float> ConstruitPuissance512() { return TablesPartagees::ConstruitPuissance(512.0); }
std::vector<float> ConstruitPuissance8() { return TablesPartagees::ConstruitPuissance(8.0); }
std::vector<float> ConstruitPuissance10() { return TablesPartagees::ConstruitPuissance(10.0); }
}  // namespace

long CFiltrage::Init(ParamFiltrage* record, long, long sampleRate)
{
    // Releasing first lets Init run again on a module that was already initialised.
    Fin();
    nbrVoies_ = std::clamp(record->nbrVoies, 1L, kNbrVoiesMax);
    synthese_ = std::max(record->nbrEchSynthese, 1L);
    // The guard length can never exceed the block, and the block is at least one sample.
    garde_ = std::clamp(record->nbrEchGarde, 0L, synthese_);
    longueurHistorique_ = synthese_ + kHistoriqueAvant;

    sorties_.Init({{kFluxFlottant, 1, 0}}, garde_, synthese_);
    // History is allocated for every slot, not just nbrVoies_, so a later kCmdNbrVoies raising the
    // count needs no reallocation.
    historique_.assign(static_cast<size_t>(kNbrVoiesMax * longueurHistorique_), 0.0f);
    modulation_.assign(static_cast<size_t>(synthese_), 0.0f);
    // Twice the block per lane: the type-12 batch holds 2x upsampled samples, lane-interleaved.
    travail_.assign(static_cast<size_t>(2 * kLanes * synthese_), 0.0f);
    facteurs_.assign(static_cast<size_t>(kLanes * synthese_), 0.0f);
    index512_.assign(static_cast<size_t>(synthese_), 0.0);
    lotTaille_ = 0;
    // GCC/Clang builtin; selects the 8-lane batch path, which SansAvx can still turn off after
    // Init.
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

    // A non-positive rate falls back to 44100, because ChgtFreq would ignore it and leave the
    // period and ceiling unset from this Init.
    ChgtFreq(static_cast<float>(sampleRate > 0 ? sampleRate : 44100));
    // The per-sample edge smoothing starts at 0.5 ms; a later rate change sets 0.1 ms.
    cs_ = static_cast<float>(1.0 - std::exp(-1.0 / (0.5 * echParMs_)));

    // Every slot is reset, including those beyond nbrVoies_.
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

// Swapping with empty vectors frees the capacity, which clear would keep; tables_ is reset with
// the owned vectors so no descriptor points into freed storage.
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

// A voice at rest is a 20 kHz low-pass biquad with Q 1 whose current coefficients are b0 = 1 and
// the rest 0, a plain wire until the first rendered block computes real ones.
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

// Any NaN or infinity in a term makes the double sum non-finite, while finite floats (at most
// about 3.4e38) cannot overflow a double in a sum of this size, so one test covers every field.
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
    // With the factor of 0.45 used in the member defaults, 44100 Hz gives a ceiling of 19845 Hz.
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
        // The band width is module-wide, so the last voice set decides it for all.
        largeurBande_ = record->largeurBande;
        // Types 12 to 15 are the ladders; their resonance is scaled into Qz and capped at kQzMax.
        if (type >= kTypeZelkBas && type <= kTypeZelkCoupe)
        {
            vo.famille = kFamilleZelk;
            vo.resonance = std::min(kQzMax, kQzParResonance * record->resonance);
        }
        else
        {
            vo.famille = kFamilleBiquad;
            const bool bande = type == kTypeCloche || type == kTypePasseBande || type == kTypeCoupeBande;
            // The biquads offset Q by one amount for bell, band-pass and notch and by another for
            // the rest.
            vo.resonance = record->resonance + (bande ? kDecalageQBande : kDecalageQ);
        }
        // Stored after the family so FiltrageVoie can compare it with typeRendu and restart the
        // voice on a change.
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
    // Output, input and modulation connections clamp against kNbrVoiesMax, not nbrVoies_, so slots
    // above the current count can still be wired.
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
    // x across [borneInf, borneSup] maps onto 0 .. nbrPoints; for the tangent table over [0,
    // pi/2], x = pi/4 lands at index nbrPoints/2.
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
    // Prewarping gives 2 fs tan(pi fc / fs) rad/s; at 1000 Hz and 44100 Hz that is about 6294
    // rad/s against 6283 unwarped, the intermediate rounded to float.
    const float analogique = static_cast<float>(rate_ * Tan(kPi * cutoffHz * periode_) / kPi);
    return 2.0 * kPi * analogique;
}

void CFiltrage::TransformationBilineaire(const double num[3], const double den[3], double k, double coef[5])
{
    // Index 0 holds the s^2 coefficient; every result is divided by a0 so the recursion's leading
    // denominator term is 1, and coef[3], coef[4] are subtracted in the difference equation.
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
    // Written as a negated test so a NaN Q also takes the floor.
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
        // The floor keeps the 1/(w*w) terms finite; scaling by 1/w^2 makes the constant term 1, so
        // the low-pass passes DC at unit gain and the high-pass passes the top at unit gain.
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
        // Zero gain on a bell or shelf gives the wire directly.
        if (gainDb == 0.0f)
        {
            fil = true;
            break;
        }
        const double a = std::pow(10.0, gainDb / 20.0);
        // ap is always at least 1; -6 dB gives a of about 0.501 and ap of about 1.995, a +6 dB
        // boost that the swap below inverts.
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
    // kTypeFil and any unknown code pass the signal unchanged.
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
    // When EffaceSiEteint reports true, no voice is rendered this block.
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
    // Type-12 voices gathered during the loop are rendered here, including a last batch that is
    // not full.
    if (lotTaille_ > 0)
        RendLotZelk();
}

// If any of the three FM slots carries a per-sample buffer, the whole block is summed per sample;
// otherwise only modulation_[0] is meaningful, a depth-weighted sum of each input's sample 0, and
// blocLent_ records that.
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

// Spreads sample 0 over the block once; clearing the flag keeps a second call in the same block
// from repeating it.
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
    // The regions overlap, hence memmove; x = h + 1 then makes x[n] the input 40 samples before
    // new sample n, with h[0] still holding the sample before x[0].
    std::memmove(h, h + synthese_, kHistoriqueAvant * sizeof(float));
    // With no input the new block is zeros, so the delayed tail still drains out.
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
    // derive_ in (0, 1) maps to 1 - 2 derive_ in (-1, 1), and valeurDerive_ moves toward it by the
    // lissageDerive_ fraction.
    valeurDerive_ -= (valeurDerive_ - static_cast<float>(1.0 - 2.0 * derive_)) * lissageDerive_;
    // The smoothed cutoff moves toward the drifted target; a drift of 0.1 at depth 0.5 aims at
    // 1.05 times the set cutoff.
    vo.lissee += kLissageCoupure * ((1.0f + valeurDerive_ * profondeurDerive_) * vo.consigne - vo.lissee);

    // 5. A new type restarts the filter instead of gliding into it.
    const long type = vo.type;
    if (type != vo.typeRendu)
    {
        vo.typeRendu = type;
        // Marking the voice at rest makes FiltrageBiquad recompute from scratch and clear its
        // histories, and makes the ladder path restart.
        vo.rendu = kEtatVoieRepos;
    }

    if (vo.famille == kFamilleBiquad)
    {
        FiltrageBiquad(v, vo, x, y);
        return;
    }

    // Ladder set-up: no drift and no block smoothing of the cutoff.
    vo.lissee = vo.consigne;
    // Coming from a biquad always restarts; otherwise only ladder types other than 12 restart
    // after a rest.
    const bool redemarre = vo.familleRendue == kFamilleBiquad ||
                           (type != kTypeZelkBas && vo.rendu == kEtatVoieRepos);
    bool salve = false;
    if (redemarre)
    {
        RedemarreZelk(vo, type);
        // The flag is only decided at a restart of type 12 whose resonance exceeds kQzSalve.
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
    // Input 16 adds its sample 0, scaled by kQModulation and depth 3, to Q, clamped with a lower
    // bound that depends on whether the type is a band type.
    if (const BufferAudio* b16 = LitEntree(modulations_[3], v))
    {
        const bool bande = type == kTypeCloche || type == kTypePasseBande || type == kTypeCoupeBande;
        q = Borne(b16->adrEch[0] * kQModulation * profondeurs_[3] + q, bande ? kQMinBande : kQMinAutres, kQMax);
    }
    // The biquads take one cutoff factor per block, from sample 0; a zero modulation gives exactly
    // 1 without a table read.
    const float facteur = Multiplicateur512(modulation_[0]);

    // After a rest or a ladder, coefficients come straight from the set cutoff and are copied to
    // the target with histories zeroed, so nothing glides from stale values.
    if (vo.familleRendue == kFamilleZelk || vo.rendu == kEtatVoieRepos)
    {
        vo.lissee = vo.consigne;
        CalculCoefficient(Borne(vo.consigne * facteur, kCoupureMin, plafond_), q, vo.gain, type, vo.coef);
        std::copy(vo.coef, vo.coef + 5, vo.cible);
        vo.x1 = vo.x2 = vo.y1 = vo.y2 = 0.0f;
        vo.typeRendu = type;
        vo.familleRendue = kFamilleBiquad;
    }
    // The target follows the smoothed cutoff every block, clamped between kCoupureMin and the rate
    // ceiling.
    CalculCoefficient(Borne(vo.lissee * facteur, kCoupureMin, plafond_), q, vo.gain, type, vo.cible);

    double b0 = vo.coef[0], b1 = vo.coef[1], b2 = vo.coef[2], a1 = vo.coef[3], a2 = vo.coef[4];
    const double c0 = vo.cible[0], c1 = vo.cible[1], c2 = vo.cible[2], c3 = vo.cible[3], c4 = vo.cible[4];
    double x1 = vo.x1, x2 = vo.x2, y1 = vo.y1, y2 = vo.y2;
    // Each coefficient moves the kGlisseCoef fraction of its distance to the target every sample;
    // states stay in double inside the block.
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
    // The glided coefficients are kept, so the next block continues from where this one stopped.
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
