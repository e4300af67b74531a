#include "CSuperMixe.h"

#include <algorithm>
#include <cmath>

#include "GeometrieModule.h"

namespace
{
constexpr double kConstanteTempsMs = 0.3;   // gain and depth glides, ms
constexpr float kEcartGainFige = 0.0001f;  // closer than this at block start, the gain jumps to its target
constexpr float kFacteurProfondeur = 4.0f;  // command 120: depth = 4 x value
constexpr float kLn10 = 2.302585093f;
constexpr float kAntiSubnormal = 1e-25f;
// The exponent 2 * D * x stays within +/-8 decades (+/-160 dB): at depth 4 a
// modulation above about 4.8 (two linked channels at +12 dB) would otherwise
// overflow the gain to infinity, and its glide would then hold NaN.
constexpr float kExposantMax = 8.0f;

float GainExponentiel(float niveau, float profondeur, float m)
{
    float e = 2.0f * profondeur * m;
    if (!(e == e))
        e = 0.0f;
    e = std::clamp(e, -kExposantMax, kExposantMax);
    return niveau * std::exp(kLn10 * e);
}

long BorneMixe(long m)
{
    return std::clamp(m, 0L, CSuperMixe::kNbrMixes - 1);
}
}  // namespace

long CSuperMixe::Init(ParamSuperMixe* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    sorties_.Init(std::vector<SortiesModule::Port>(kNbrMixes, SortiesModule::Port{kFluxFlottant, 0, 0}),
                  geometrie.nbrEchGarde, nbrEchSynthese_);
    for (long m = 0; m < kNbrMixes; ++m)
    {
        Mixe& x = mixes_[m];
        x.utilisateurs = 0;
        x.effacementEnAttente = true;
        x.niveau = 1.0f;
        x.cibleProfondeur = x.profondeur = 1.0f;
        x.lien = x.clip = 0;
        x.loiLineaire = m >= kPremierMixeLineaire;
        std::fill(std::begin(x.etat), std::end(x.etat), kEtatVoieRepos);
        std::fill(std::begin(x.gain), std::end(x.gain), 1.0f);
        x.entree.DebrancheTout();
        x.modulation.DebrancheTout();
        x.saturateur.Init(sampleRate);
    }
    for (Tete& t : tetes_)
        t = Tete{};
    mono_ = 0;
    ChgtFreq(static_cast<float>(sampleRate));
    return 0;
}

void CSuperMixe::InscritVoies(EngagementVoies& engagement) const
{
    sorties_.InscritVoies(engagement);
    for (const Mixe& x : mixes_)
        x.saturateur.InscritVoies(engagement);
}

void CSuperMixe::Fin()
{
    sorties_.Fin();
    for (Mixe& x : mixes_)
    {
        x.saturateur.Fin();
        x.entree.DebrancheTout();
        x.modulation.DebrancheTout();
    }
    for (Tete& t : tetes_)
        t = Tete{};
}

void CSuperMixe::RepareNonFinis()
{
    for (Mixe& x : mixes_)
    {
        for (float& g : x.gain)
            if (!std::isfinite(g))
                g = 1.0f;
        if (!std::isfinite(x.profondeur))
            x.profondeur = x.cibleProfondeur;
        x.saturateur.RepareNonFinis();
    }
}

void CSuperMixe::ChgtFreq(float sampleRate)
{
    if (sampleRate > 0.0f)
        frequenceEch_ = sampleRate;
    const double echantillons = kConstanteTempsMs * 0.001 * static_cast<double>(frequenceEch_);
    coefEch_ = static_cast<float>(1.0 - std::exp(-1.0 / echantillons));
    coefBloc_ = static_cast<float>(1.0 - std::exp(-static_cast<double>(nbrEchSynthese_) / echantillons));
    for (Mixe& x : mixes_)
        x.saturateur.ChgtFreq(frequenceEch_);
}

long CSuperMixe::Parametrage(ParamSuperMixe* param, long code)
{
    if (param == nullptr)
        return 0;
    switch (code)
    {
    case kCodeNbrVoies:
        nbrVoies_ = BorneNbrVoies(param->nbrVoies);
        break;
    case kCodeEtatVoie:
    {
        const long v = BorneVoie(param->voie, nbrVoies_);
        for (Mixe& x : mixes_)
            x.etat[v] = param->etat;
        break;
    }
    case kCodeNiveau:
    {
        Mixe& x = mixes_[BorneMixe(param->numMixe)];
        const float gain = static_cast<float>(std::pow(10.0, 0.05 * static_cast<double>(param->valeur)));
        x.niveau = param->inverse != 0 ? -gain : gain;
        x.clip = param->clip;
        break;
    }
    case kCodeModulation:
        mixes_[BorneMixe(param->numMixe)].cibleProfondeur = kFacteurProfondeur * param->valeur;
        break;
    case kCodeLien:
    {
        // Channel 0 has no channel below it to link to.
        const long m = BorneMixe(param->numMixe);
        if (m != 0)
            mixes_[m].lien = param->lien;
        break;
    }
    case kCodeMono:
        mono_ = 1;
        break;
    case kCodePoly:
        mono_ = 0;
        break;
    default:
        break;
    }
    return 0;
}

BufferAudio* CSuperMixe::GetAdrOutput(long mixe, long voie)
{
    if (sorties_.NbrPorts() == 0)
        return nullptr;
    Mixe& x = mixes_[BorneMixe(mixe)];
    ++x.utilisateurs;
    x.effacementEnAttente = true;
    return sorties_.Buffer(BorneMixe(mixe), BorneVoie(voie, kNbrVoiesMax));
}

void CSuperMixe::LibereAdrOutput(long mixe, long /*voie*/)
{
    Mixe& x = mixes_[BorneMixe(mixe)];
    if (x.utilisateurs > 0)
        --x.utilisateurs;
}

void CSuperMixe::SetAdrBufferInput(long mixe, BufferAudio* source, long voie)
{
    mixes_[BorneMixe(mixe)].entree.Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CSuperMixe::SetAdrBufferModulation(long mixe, BufferAudio* source, long voie)
{
    mixes_[BorneMixe(mixe)].modulation.Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CSuperMixe::LibereAdrInput(long mixe, long voie)
{
    mixes_[BorneMixe(mixe)].entree.Debranche(BorneVoie(voie, kNbrVoiesMax));
}

void CSuperMixe::LibereAdrMod(long mixe, long voie)
{
    mixes_[BorneMixe(mixe)].modulation.Debranche(BorneVoie(voie, kNbrVoiesMax));
}

bool CSuperMixe::Actif(long m) const
{
    if (mixes_[m].utilisateurs > 0)
        return true;
    // A linked channel also runs for the users of any channel below it in its
    // chain, down to and including the chain's first (unlinked) channel.
    for (long k = m; k > 0 && mixes_[k].lien != 0; --k)
        if (mixes_[k - 1].utilisateurs > 0)
            return true;
    return false;
}

void CSuperMixe::GestionSuperMixe()
{
    if (sorties_.NbrPorts() == 0)
        return;
    for (long v = 0; v < nbrVoies_; ++v)
        tetes_[v] = Tete{};

    const long n = nbrEchSynthese_;
    for (long m = 0; m < kNbrMixes; ++m)
    {
        Mixe& x = mixes_[m];
        if (!Actif(m))
        {
            if (x.effacementEnAttente)
            {
                x.effacementEnAttente = false;
                for (long v = 0; v < nbrVoies_; ++v)
                {
                    sorties_.Efface(m, v);
                    if (x.clip != 0)
                        x.saturateur.ReInit(v);
                    x.gain[v] = x.niveau;
                }
            }
            // An inactive channel still heads its chain: a linked channel
            // with users of its own adds into it. Its block is cleared before
            // the first such addition of each block, so that the head never
            // accumulates from block to block and, once active again, carries
            // only the current block's sum.
            for (long v = 0; v < nbrVoies_; ++v)
            {
                BufferAudio* sortie = sorties_.Buffer(m, v);
                sortie->lente = 1;
                tetes_[v] = Tete{sortie, true};
            }
            continue;
        }

        x.profondeur += (x.cibleProfondeur - x.profondeur) * coefBloc_;
        x.profondeur = (x.profondeur + kAntiSubnormal) - kAntiSubnormal;
        for (long v = 0; v < nbrVoies_; ++v)
        {
            BufferAudio* sortie = sorties_.Buffer(m, v);
            if (mono_ == 0 && x.etat[v] != kEtatVoieSonne)
            {
                Silence(x, m, v);
                continue;
            }
            sorties_.DeplaceHistorique(m, v);
            const BufferAudio* propre = x.entree.Slot(v);
            const BufferAudio* entree = x.entree.Lit(v);
            if (propre == nullptr || entree == nullptr || entree->adrEch == nullptr)
            {
                std::fill(sortie->adrEch, sortie->adrEch + n, 0.0f);
                if (x.lien == 0)
                {
                    sortie->lente = 1;
                    tetes_[v] = Tete{sortie, false};
                }
                continue;
            }
            sortie->lente = propre->lente;
            if (x.lien == 0)
                tetes_[v] = Tete{sortie, false};
            else if (tetes_[v].sortie != nullptr && tetes_[v].sortie->lente == 1)
                tetes_[v].sortie->lente = propre->lente;

            TraitEntree(x, entree, x.modulation.Lit(v), sortie->adrEch, v);
            // The shaper only makes sense on audio: a block-rate input holds
            // one value per block, which the 2x filters would smear.
            if (x.clip != 0 && sortie->lente == 0)
                x.saturateur.Traitement(sortie->adrEch, n, v);
            if (x.lien != 0)
                TraitEntreeMixe(sortie->adrEch, v);
        }
    }
}

void CSuperMixe::Silence(Mixe& x, long m, long voie)
{
    BufferAudio* sortie = sorties_.Buffer(m, voie);
    sortie->lente = 1;
    // A block whose second sample is exactly zero is taken as already silent.
    if (sortie->adrEch[1] == 0.0f)
        return;
    if (x.clip != 0)
        x.saturateur.ReInit(voie);
    sorties_.Efface(m, voie);
    x.gain[voie] = x.niveau;
}

void CSuperMixe::TraitEntree(Mixe& x, const BufferAudio* entree, const BufferAudio* mod, float* sortie, long voie)
{
    const long n = nbrEchSynthese_;
    const float* e = entree->adrEch;
    const float c = coefEch_;
    const float niveau = x.niveau;
    const float d = x.profondeur;
    float g = x.gain[voie];
    if (mod == nullptr || mod->adrEch == nullptr || mod->lente == 1)
    {
        float cible = niveau;
        if (mod != nullptr && mod->adrEch != nullptr)
        {
            const float m = mod->adrEch[0];
            cible = x.loiLineaire ? niveau * (0.5f + 0.5f * d * m) : GainExponentiel(niveau, d, m);
        }
        if (std::fabs(g - cible) > kEcartGainFige)
        {
            for (long i = 0; i < n; ++i)
            {
                g += (cible - g) * c;
                sortie[i] = g * e[i];
            }
        }
        else
        {
            g = cible;
            for (long i = 0; i < n; ++i)
                sortie[i] = cible * e[i];
        }
    }
    else if (x.loiLineaire)
    {
        const float* xm = mod->adrEch;
        for (long i = 0; i < n; ++i)
        {
            const float cible = niveau * (0.5f + 0.5f * d * xm[i]);
            g += (cible - g) * c;
            g = (g + kAntiSubnormal) - kAntiSubnormal;
            sortie[i] = g * e[i];
        }
    }
    else
    {
        const float* xm = mod->adrEch;
        for (long i = 0; i < n; ++i)
        {
            const float cible = GainExponentiel(niveau, d, xm[i]);
            g += (cible - g) * c;
            // A level of -inf dB makes the target 0; keep the glide out of subnormals.
            g = (g + kAntiSubnormal) - kAntiSubnormal;
            sortie[i] = g * e[i];
        }
    }
    // Whatever this block met (a runaway modulation on a linear channel, an
    // infinite level), the gain carried on stays finite: a non-finite one
    // would turn every later glide step into inf - inf, and a voice that
    // never goes idle would stay NaN for good.
    if (!std::isfinite(g))
        g = 0.0f;
    x.gain[voie] = g;
}

void CSuperMixe::TraitEntreeMixe(const float* bloc, long voie)
{
    Tete& tete = tetes_[voie];
    if (tete.sortie == nullptr)
        return;
    float* somme = tete.sortie->adrEch;
    if (tete.aEffacer)
    {
        std::fill(somme, somme + nbrEchSynthese_, 0.0f);
        tete.aEffacer = false;
    }
    for (long i = 0; i < nbrEchSynthese_; ++i)
        somme[i] += bloc[i];
}
