#include "CBodshift.h"

#include <algorithm>
#include <cmath>

#include "GeometrieModule.h"
#include "TablesPartagees.h"

namespace
{
// Smoothing time constant of the base and current shift, s, at the Init rate.
constexpr double kTempsLissage = 0.6 * 0.0001;
constexpr double kDecalageMax = 5000.0;  // Hz, limit of a modulated shift
constexpr double kDecalageInitial = 100.0;  // Hz, smoothed base after Init
// Hz per unit of modulation, ranges 2..5; range 1 multiplies by 1024 per unit.
constexpr double kHzParUnite[6] = {0.0, 0.0, 5.0, 50.0, 500.0, 5000.0};
constexpr double kOctavesParUnite = 10.0;  // 1024 = 2^10
constexpr double kSeuilNul = 1e-25;  // states and outputs below this count as silence
// A smoothed shift this close to its target (Hz) takes it: a shift set to 0
// then really reaches 0 instead of creeping down through subnormals.
constexpr double kEcartNegligeable = 1e-9;

// Eighth-order elliptic low-pass: flat within 0.001 dB to 0.36 fs, -3 dB near
// 0.38 fs, 90 dB down from 0.434 fs, so that nothing near Nyquist folds back
// when shifted. y = sum b_k x[n-k] + sum a_k y[n-k].
constexpr double kB[CBodshift::kOrdreEntree + 1] = {
    0.12585454542618, 0.96438553867531, 3.27376253816944, 6.42909361229117, 7.98772505773017,
    6.42909361229206, 3.27376253817034, 0.96438553867572, 0.12585454542625,
};
constexpr double kA[CBodshift::kOrdreEntree + 1] = {
    0.0,
    -3.73624766712143,
    -6.95177686799015,
    -7.87430358996077,
    -5.90571152388477,
    -2.94899084252242,
    -0.96072046450491,
    -0.18299484906156,
    -0.01657674088905,
};

// All-pass chains of first-order sections, out = g (in + previous out) -
// previous in. Chain 2 leads chain 1 by 90 degrees within 0.6 degree from
// 0.001 fs to about 0.363 fs; the unwanted sideband is then 45 dB down.
constexpr double kG[2][CBodshift::kNbrSections] = {
    {0.99817381160891, 0.98333711008047, 0.91392681893966, 0.61566869469273, -0.15356607944091},
    {-0.67135003610339, 0.28765342430573, 0.81266412430605, 0.96167174674846, 0.99320251668884},
};

// What voice v of an input reads; a source without float samples (a trigger
// stream) counts as unplugged rather than being dereferenced.
const BufferAudio* LitEntree(const EntreeModule& e, long voie)
{
    const BufferAudio* b = e.Lit(voie);
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}

// Output samples this small become 0: in single precision they would reach
// the subnormal range and slow down every module downstream.
inline float VersSortie(double x)
{
    return std::fabs(x) < kSeuilNul ? 0.0f : static_cast<float>(x);
}

// One sample of the input low-pass on a state held in plain scalars, so
// that a block keeps it in registers.
inline double PasFiltre(double x, CBodshift::EtatFiltre& f)
{
    // The feedback terms come last, newest last: the sum for the next sample
    // then waits on this output for one product and one addition only.
    double y = kB[0] * x + kB[1] * f.x1 + kB[2] * f.x2 + kB[3] * f.x3 + kB[4] * f.x4 + kB[5] * f.x5 +
               kB[6] * f.x6 + kB[7] * f.x7 + kB[8] * f.x8;
    y += kA[8] * f.y8 + kA[7] * f.y7 + kA[6] * f.y6 + kA[5] * f.y5 + kA[4] * f.y4 + kA[3] * f.y3;
    y += kA[2] * f.y2;
    y += kA[1] * f.y1;
    f.x8 = f.x7;
    f.x7 = f.x6;
    f.x6 = f.x5;
    f.x5 = f.x4;
    f.x4 = f.x3;
    f.x3 = f.x2;
    f.x2 = f.x1;
    f.x1 = x;
    f.y8 = f.y7;
    f.y7 = f.y6;
    f.y6 = f.y5;
    f.y5 = f.y4;
    f.y4 = f.y3;
    f.y3 = f.y2;
    f.y2 = f.y1;
    f.y1 = y;
    return y;
}

inline double Section(double g, double x, double& entree, double& sortie)
{
    const double y = g * (x + sortie) - entree;
    entree = x;
    sortie = y;
    return y;
}

inline double PasPasseTout(const double* g, CBodshift::EtatPasseTout& c, double x)
{
    x = Section(g[0], x, c.e1, c.s1);
    x = Section(g[1], x, c.e2, c.s2);
    x = Section(g[2], x, c.e3, c.s3);
    x = Section(g[3], x, c.e4, c.s4);
    return Section(g[4], x, c.e5, c.s5);
}

bool Infime(double x)
{
    return std::fabs(x) < kSeuilNul;
}

// Zeroes a state once every value in it is tiny. Zeroing single values would
// disturb the decay and can keep a slow resonance ringing at that level.
void EteintSiInfime(CBodshift::EtatFiltre& f)
{
    if (Infime(f.x1) && Infime(f.x2) && Infime(f.x3) && Infime(f.x4) && Infime(f.x5) && Infime(f.x6) &&
        Infime(f.x7) && Infime(f.x8) && Infime(f.y1) && Infime(f.y2) && Infime(f.y3) && Infime(f.y4) &&
        Infime(f.y5) && Infime(f.y6) && Infime(f.y7) && Infime(f.y8))
        f = CBodshift::EtatFiltre{};
}

void EteintSiInfime(CBodshift::EtatPasseTout& c)
{
    if (Infime(c.e1) && Infime(c.e2) && Infime(c.e3) && Infime(c.e4) && Infime(c.e5) && Infime(c.s1) &&
        Infime(c.s2) && Infime(c.s3) && Infime(c.s4) && Infime(c.s5))
        c = CBodshift::EtatPasseTout{};
}
}  // namespace

long CBodshift::Init(ParamBodshift* param, long code, float sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    nbrEchGarde_ = geometrie.nbrEchGarde;

    if (param->sinus.adr != nullptr)
    {
        sinusPropre_.clear();
        sinusPropre_.shrink_to_fit();
        sinus_ = param->sinus.adr;
        nbrPoints_ = param->sinus.nbrPoints;
    }
    else
    {
        sinusPropre_ = TablesPartagees::ConstruitSinus();
        sinus_ = sinusPropre_.data();
        nbrPoints_ = TablesPartagees::kTailleSinus;
    }

    modulation_.assign(static_cast<std::size_t>(nbrEchGarde_ + nbrEchSynthese_), 0.0f);
    memoireRechantillonnage_.assign(kNbrVoiesMax * kNbrHistoriques * HistoriqueRechantillonnage::kLongueur, 0.0f);
    float* memoire = memoireRechantillonnage_.data();
    for (auto& voie : historiques_)
        for (HistoriqueRechantillonnage& h : voie)
        {
            h.Attache(memoire);
            memoire += HistoriqueRechantillonnage::kLongueur;
        }
    sorties_.Init({{kFluxFlottant, 0, 0}, {kFluxFlottant, 0, 0}, {kFluxFlottant, 0, 0}}, nbrEchGarde_,
                  nbrEchSynthese_);
    entreeAudio_.DebrancheTout();
    for (EntreeModule& e : entreesMod_)
        e.DebrancheTout();

    frequence_ = 0.0f;
    std::fill(quantites_, quantites_ + kNbrMods, 1.0f);
    gamme_ = 1;
    mixage_ = 0.5f;
    base_ = kDecalageInitial;
    for (Voix& vx : voix_)
    {
        vx = Voix{};
        vx.phaseCos = static_cast<float>(nbrPoints_ / 4);
    }

    ChgtFreq(sampleRate);
    return 0;
}

void CBodshift::Fin()
{
    sorties_.Fin();
    modulation_.clear();
    modulation_.shrink_to_fit();
    for (auto& voie : historiques_)
        for (HistoriqueRechantillonnage& h : voie)
            h.Detache();
    memoireRechantillonnage_.clear();
    memoireRechantillonnage_.shrink_to_fit();
    sinusPropre_.clear();
    sinusPropre_.shrink_to_fit();
    sinus_ = nullptr;
    nbrPoints_ = 0;
    entreeAudio_.DebrancheTout();
    for (EntreeModule& e : entreesMod_)
        e.DebrancheTout();
}

void CBodshift::ChgtFreq(float sampleRate)
{
    // The smoothing keeps its time constant and the phase increments follow
    // the new rate from the next block on.
    frequenceEch_ = sampleRate;
    lissage_ = 1.0 - std::exp(-1.0 / (kTempsLissage * static_cast<double>(sampleRate)));
    pointsParHz_ = static_cast<double>(nbrPoints_) / static_cast<double>(sampleRate);
}

long CBodshift::Parametrage(ParamBodshift* param, long code)
{
    switch (code)
    {
    case kCodeReglage:
        // A non-finite shift would stay in the smoothed base for good.
        frequence_ = std::isfinite(param->frequence) ? param->frequence : 0.0f;
        gamme_ = param->gamme;
        mixage_ = param->mixage;
        break;
    case kCodeNbrVoies:
        nbrVoies_ = std::clamp(param->nbrVoies, 0L, kNbrVoiesMax);
        break;
    case kCodeEtatVoie:
        voix_[BorneVoie(param->voie, nbrVoies_)].etat = param->etatVoie;
        break;
    case kCodeQuantites:
        quantites_[0] = param->quantiteMod1;
        quantites_[1] = param->quantiteMod2;
        quantites_[2] = param->quantiteMod3;
        break;
    default:
        break;
    }
    return 0;
}

BufferAudio* CBodshift::GetAdrOutput(long port, long voie)
{
    if (port < kPortA || port > kPortM)
        return nullptr;
    return sorties_.Prend(port - kPortA, BorneVoie(voie, kNbrVoiesMax));
}

void CBodshift::LibereAdrOutput(long port, long voie)
{
    if (port < kPortA || port > kPortM)
        return;
    sorties_.Libere(port - kPortA, BorneVoie(voie, kNbrVoiesMax));
}

EntreeModule* CBodshift::Entree(long port)
{
    if (port == kPortAudio)
        return &entreeAudio_;
    if (port >= kPortMod1 && port < kPortMod1 + kNbrMods)
        return &entreesMod_[port - kPortMod1];
    return nullptr;
}

void CBodshift::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CBodshift::LibereAdrInput(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

bool CBodshift::TraitBufferModulationFm(long voie)
{
    const BufferAudio* mods[kNbrMods];
    bool rapide = false;
    for (long k = 0; k < kNbrMods; ++k)
    {
        mods[k] = LitEntree(entreesMod_[k], voie);
        rapide |= mods[k] != nullptr && mods[k]->lente == 0;
    }
    if (!rapide)
    {
        TraitBufferModulationFmLente(voie);
        return true;
    }
    float* m = modulation_.data();
    std::fill(m, m + nbrEchSynthese_, 0.0f);
    for (long k = 0; k < kNbrMods; ++k)
    {
        if (mods[k] == nullptr)
            continue;
        const float q = quantites_[k];
        const float* x = mods[k]->adrEch;
        for (long i = 0; i < nbrEchSynthese_; ++i)
            m[i] += q * x[i];
    }
    return false;
}

float CBodshift::TraitBufferModulationFmLente(long voie)
{
    float somme = 0.0f;
    for (long k = 0; k < kNbrMods; ++k)
        if (const BufferAudio* b = LitEntree(entreesMod_[k], BorneVoie(voie, kNbrVoiesMax)))
            somme += quantites_[k] * b->adrEch[0];
    modulation_[0] = somme;
    return somme;
}

inline double CBodshift::Cible(float modulation, double precedente) const
{
    // NaN from a broken source reads as no modulation.
    if (modulation == 0.0f || std::isnan(modulation))
        return base_;
    const double v = modulation;
    double cible;
    if (gamme_ == 1)
        cible = base_ * std::exp2(kOctavesParUnite * v);
    else if (gamme_ >= 2 && gamme_ <= 5)
        cible = base_ + kHzParUnite[gamme_] * v;
    else if (gamme_ == 0)
        cible = 0.0;
    else
        return precedente;
    // 0 Hz times an overflowing power gives NaN; its limit is 0.
    if (std::isnan(cible))
        return 0.0;
    return std::clamp(cible, -kDecalageMax, kDecalageMax);
}

inline void CBodshift::Lisse(Voix& vx, double cible) const
{
    vx.cible = cible;
    vx.decalage -= (vx.decalage - cible) * lissage_;
    if (std::fabs(vx.decalage - cible) < kEcartNegligeable)
        vx.decalage = cible;
    vx.increment = static_cast<float>(vx.decalage * pointsParHz_);
}

inline float CBodshift::Avance(float phase, float increment) const
{
    const float n = static_cast<float>(nbrPoints_);
    phase += increment;
    if (phase >= n)
        phase -= n;
    else if (phase < 0.0f)
        phase += n;
    if (phase >= 0.0f && phase < n)
        return phase;
    return Replie(phase);
}

float CBodshift::Replie(float phase) const
{
    // An increment of a period or more, or a non-finite one: wrapping by
    // repeated steps could take for ever (or never end), so fold directly.
    if (!std::isfinite(phase))
        return 0.0f;
    const double n = static_cast<double>(nbrPoints_);
    const double p = static_cast<double>(phase);
    const float r = static_cast<float>(p - n * std::floor(p / n));
    return (r >= 0.0f && r < static_cast<float>(nbrPoints_)) ? r : 0.0f;
}

inline float CBodshift::LitSinus(float phase) const
{
    // phase lies in [0, N): i + 1 reaches at most the closing point N.
    const long i = static_cast<long>(phase);
    const float f = phase - static_cast<float>(i);
    return (1.0f - f) * sinus_[i] + f * sinus_[i + 1];
}

float CBodshift::Filtrage_Entree(float x, long voie)
{
    return static_cast<float>(PasFiltre(x, voix_[BorneVoie(voie, kNbrVoiesMax)].filtre));
}

float CBodshift::Multiplication1(float entree, long voie)
{
    Voix& vx = voix_[BorneVoie(voie, kNbrVoiesMax)];
    vx.phaseCos = Avance(vx.phaseCos, vx.increment);
    return entree * LitSinus(vx.phaseCos);
}

float CBodshift::Multiplication2(float entree, long voie)
{
    Voix& vx = voix_[BorneVoie(voie, kNbrVoiesMax)];
    vx.phaseSin = Avance(vx.phaseSin, vx.increment);
    return entree * LitSinus(vx.phaseSin);
}

void CBodshift::SurEchantillonnage2_1(float x, float* sortie, long voie)
{
    historiques_[BorneVoie(voie, kNbrVoiesMax)][kSur1].SurEchantillonnage2(x, sortie);
}

void CBodshift::SurEchantillonnage2_2(float x, float* sortie, long voie)
{
    historiques_[BorneVoie(voie, kNbrVoiesMax)][kSur2].SurEchantillonnage2(x, sortie);
}

float CBodshift::SousEchantillonnage2_1(const float* paire, long voie)
{
    return historiques_[BorneVoie(voie, kNbrVoiesMax)][kSous1].SousEchantillonnage2(paire[0], paire[1]);
}

float CBodshift::SousEchantillonnage2_2(const float* paire, long voie)
{
    return historiques_[BorneVoie(voie, kNbrVoiesMax)][kSous2].SousEchantillonnage2(paire[0], paire[1]);
}

void CBodshift::EteintVoie(long voie)
{
    voix_[voie].actif = false;
    for (long port = 0; port < 3; ++port)
        sorties_.Efface(port, voie);
    for (HistoriqueRechantillonnage& h : historiques_[voie])
        h.Efface();
}

void CBodshift::GestionBodshift()
{
    if (!sorties_.OnOff())
    {
        // Clears every buffer of the voices in use once, after the last user went.
        sorties_.EffaceSiEteint(nbrVoies_);
        for (long v = 0; v < nbrVoies_; ++v)
        {
            if (voix_[v].actif)
                for (HistoriqueRechantillonnage& h : historiques_[v])
                    h.Efface();
            voix_[v].actif = false;
        }
        return;
    }
    for (long v = 0; v < nbrVoies_; ++v)
    {
        if (voix_[v].etat == kEtatVoieSonne)
            Traitement(v);
        else if (voix_[v].actif)
            EteintVoie(v);
    }
}

void CBodshift::Traitement(long v)
{
    Voix& vx = voix_[v];
    const bool parBloc = TraitBufferModulationFm(v);
    base_ -= (base_ - static_cast<double>(frequence_)) * lissage_;
    if (std::fabs(base_ - frequence_) < kEcartNegligeable)
        base_ = frequence_;
    if (parBloc)
        Lisse(vx, Cible(modulation_[0], vx.cible));

    const BufferAudio* entree = LitEntree(entreeAudio_, v);
    const bool pris = sorties_.PortPris(0) || sorties_.PortPris(1) || sorties_.PortPris(2);
    if (!pris || entree == nullptr)
    {
        if (vx.actif)
            EteintVoie(v);
        return;
    }
    vx.actif = true;
    for (long port = 0; port < 3; ++port)
        sorties_.DeplaceHistorique(port, v);

    const float* x = entree->adrEch;
    float* a = sorties_.Buffer(0, v)->adrEch;
    float* b = sorties_.Buffer(1, v)->adrEch;
    float* m = sorties_.Buffer(2, v)->adrEch;
    const float* mod = modulation_.data();
    const float mixA = 1.0f - mixage_;
    const float mixB = mixage_;

    EtatFiltre filtre = vx.filtre;
    EtatPasseTout chaine1 = vx.passeTout[0];
    EtatPasseTout chaine2 = vx.passeTout[1];
    float phaseCos = vx.phaseCos;
    float phaseSin = vx.phaseSin;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        if (!parBloc)
            Lisse(vx, Cible(mod[i], vx.cible));
        const double y = static_cast<float>(PasFiltre(x[i], filtre));
        double in = PasPasseTout(kG[0], chaine1, y);
        double quad = PasPasseTout(kG[1], chaine2, y);
        if (vx.decalage != 0.0)
        {
            phaseCos = Avance(phaseCos, vx.increment);
            in *= LitSinus(phaseCos);
            phaseSin = Avance(phaseSin, vx.increment);
            quad *= LitSinus(phaseSin);
        }
        else
        {
            quad = 0.0;
        }
        const float sa = VersSortie(in + quad);
        const float sb = VersSortie(in - quad);
        a[i] = sa;
        b[i] = sb;
        m[i] = VersSortie(mixA * sa + mixB * sb);
    }
    EteintSiInfime(filtre);
    EteintSiInfime(chaine1);
    EteintSiInfime(chaine2);
    vx.filtre = filtre;
    vx.passeTout[0] = chaine1;
    vx.passeTout[1] = chaine2;
    vx.phaseCos = phaseCos;
    vx.phaseSin = phaseSin;
}
