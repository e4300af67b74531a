/*
 * Per-voice VCA: each sounding voice's audio goes through a one-pole DC blocker, is multiplied by
 * an amplitude block and by a smoothed master gain, and may then pass through the saturator. The
 * amplitude block is the envelope input, optionally times a smoothed exponential gain taken from
 * the modulation input. GestionVca writes each sounding voice's amplitude block into a slot of
 * amplitude_ and collects the voices with an audio input into groups of kGroupe, which RendGroupe
 * renders side by side. Init sizes the scratch vectors that Fin releases, so processing needs Init
 * first.
 */
#include "CVca.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "GeometrieModule.h"

namespace
{
constexpr double kTempsModulationS = 0.001;  // glide of the modulation gain
constexpr double kTempsVolumeS = 0.01;       // glide of the master gain
constexpr double kDecadesPoleDc = 16.0;      // pole 10^(-16 / rate): 1 - a = 8.35e-4 at 44.1 kHz, about 5.86 Hz
constexpr float kAntiSubnormal = 1e-25f;     // added and removed to flush a decaying DC state
constexpr float kGainNegligeable = 1e-20f;   // a master gain gliding to 0 stops here rather than in subnormals
constexpr float kLn10 = 2.302585093f;
// The modulation exponent 2 * depth * m stays within +/-8 decades (+/-160 dB):
// beyond that the gain would overflow to infinity, and its glide would then
// compute inf - inf and hold NaN for the rest of the voice's life.
constexpr float kExposantMax = 8.0f;

// The gain is 10^(2 * depth * m): depth 0.5 and m = 1 give exponent 1, a gain of 10 (+20 dB). A
// NaN exponent fails e == e and falls back to 0, a gain of 1.
float GainModulation(float profondeur, float m)
{
    float e = 2.0f * profondeur * m;
    if (!(e == e))
        e = 0.0f;
    e = std::clamp(e, -kExposantMax, kExposantMax);
    return std::exp(kLn10 * e);
}
}  // namespace

void CVca::CalculeCoefficients()
{
    const double r = freqEch_;
    // One-pole coefficient for a 1 ms time constant per sample: at 44.1 kHz that is 44.1 samples,
    // so c1_ = 1 - exp(-1/44.1), about 0.0224.
    c1_ = static_cast<float>(1.0 - std::exp(-1.0 / (kTempsModulationS * r)));
    // k1_ and k10_ are the same glides applied once per block of nbrEchSynthese_ samples, for
    // block-rate modulation and for the 10 ms master gain.
    k1_ = static_cast<float>(1.0 - std::exp(-static_cast<double>(nbrEchSynthese_) / (kTempsModulationS * r)));
    k10_ = static_cast<float>(1.0 - std::exp(-static_cast<double>(nbrEchSynthese_) / (kTempsVolumeS * r)));
    const double a = std::pow(10.0, -kDecadesPoleDc / r);
    poleDc_ = static_cast<float>(a);
    unMoinsPoleDc_ = static_cast<float>(1.0 - a);
}

long CVca::Init(ParamVca* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeVcaNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    // A rate of zero or less falls back to 44.1 kHz, so the coefficients never divide by zero.
    freqEch_ = sampleRate > 0 ? static_cast<float>(sampleRate) : 44100.0f;

    sorties_.Init({{kFluxFlottant, 0, 0}}, geometrie.nbrEchGarde, nbrEchSynthese_);
    // One block per place in a render group, each with room for the guard samples plus the
    // synthesis block.
    amplitude_.assign(kGroupe * (geometrie.nbrEchGarde + nbrEchSynthese_), 0.0f);
    silence_.assign(geometrie.nbrEchGarde + nbrEchSynthese_, 0.0f);
    brouillon_.assign(geometrie.nbrEchGarde + nbrEchSynthese_, 0.0f);
    audio_.DebrancheTout();
    enveloppe_.DebrancheTout();
    modulation_.DebrancheTout();
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        etatVoie_[v] = kEtatVoieRepos;
        gainModulation_[v] = 0.0f;
        etatDc_[v] = 0.0f;
    }
    profondeur_ = 0.0f;
    // The master gain starts from 0 and glides up to its target once a volume is set.
    gainCible_ = gainLisse_ = 0.0f;
    clip_ = mono_ = 0;
    entreesBranchees_ = 0;
    effacementEnAttente_ = false;
    CalculeCoefficients();
    saturateur_.Init(static_cast<long>(freqEch_));
    return 0;
}

void CVca::InscritVoies(EngagementVoies& engagement) const
{
    sorties_.InscritVoies(engagement);
    saturateur_.InscritVoies(engagement);
}

void CVca::Fin()
{
    sorties_.Fin();
    for (std::vector<float>* t : {&amplitude_, &silence_, &brouillon_})
    {
        t->clear();
        t->shrink_to_fit();
    }
    saturateur_.Fin();
}

void CVca::RepareNonFinis()
{
    for (long v = 0; v < kNbrVoiesMax; ++v)
    {
        if (!std::isfinite(gainModulation_[v]))
            gainModulation_[v] = 0.0f;
        if (!std::isfinite(etatDc_[v]))
            etatDc_[v] = 0.0f;
    }
    // A non-finite master gain restarts from 0 and glides back to gainCible_.
    if (!std::isfinite(gainLisse_))
        gainLisse_ = 0.0f;
    saturateur_.RepareNonFinis();
}

void CVca::ChgtFreq(float sampleRate)
{
    if (!(sampleRate > 0.0f))
        return;
    freqEch_ = sampleRate;
    CalculeCoefficients();
    saturateur_.ChgtFreq(sampleRate);
}

long CVca::Parametrage(ParamVca* param, long code)
{
    if (param == nullptr)
        return 0;
    switch (code)
    {
    case kCodeVcaNbrVoies:
        nbrVoies_ = BorneNbrVoies(param->nbrVoies);
        break;
    case kCodeVcaEtatVoie:
        etatVoie_[BorneVoie(param->voie, nbrVoies_)] = param->etat;
        break;
    case kCodeVcaAmountAM:
        profondeur_ = param->amountAM;
        break;
    case kCodeVcaClip:
        clip_ = param->clip;
        break;
    case kCodeVcaMonoOn:
        mono_ = 1;
        break;
    case kCodeVcaMonoOff:
        mono_ = 0;
        break;
    case kCodeVcaVolume:
        // Decibels to linear: -6 dB gives 10^(-0.3), about 0.501.
        gainCible_ = static_cast<float>(std::pow(10.0, 0.05 * param->volume));
        break;
    default:
        break;
    }
    return 0;
}

BufferAudio* CVca::GetAdrOutput(long, long voie)
{
    // Every port number gives the voice's output; the engine asks for 3.
    if (entreesBranchees_ > 0)
        effacementEnAttente_ = true;
    return sorties_.Prend(0, BorneVoie(voie, kNbrVoiesMax));
}

void CVca::LibereAdrOutput(long, long voie)
{
    sorties_.Libere(0, BorneVoie(voie, kNbrVoiesMax));
}

void CVca::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kPortVcaAudio)
        audio_.Branche(source, voie);
    // Counted for every port, while only the audio port is actually plugged here.
    ++entreesBranchees_;
    if (sorties_.OnOff())
        effacementEnAttente_ = true;
}

void CVca::LibereAdrInput(long port, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kPortVcaAudio)
        audio_.Debranche(voie);
    if (entreesBranchees_ > 0)
        --entreesBranchees_;
}

void CVca::SetAdrModulation(long port, BufferAudio* source, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kPortVcaEnveloppe)
        enveloppe_.Branche(source, voie);
    else if (port == kPortVcaModulation)
        modulation_.Branche(source, voie);
}

void CVca::LibereAdrModulation(long port, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kPortVcaEnveloppe)
        enveloppe_.Debranche(voie);
    else if (port == kPortVcaModulation)
        modulation_.Debranche(voie);
}

void CVca::TraitBufferModulation(long voie) { TraitBufferModulation(voie, amplitude_.data()); }

void CVca::TraitBufferModulation(long voie, float* amp)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    const long n = nbrEchSynthese_;
    const BufferAudio* env = enveloppe_.Lit(voie);
    // With no envelope the amplitude is zero, so the voice renders silence.
    if (env == nullptr || env->adrEch == nullptr)
    {
        std::fill(amp, amp + n, 0.0f);
        return;
    }
    const float* e = env->adrEch;
    const BufferAudio* mod = modulation_.Lit(voie);
    // With no modulation the envelope is used unchanged.
    if (mod == nullptr || mod->adrEch == nullptr)
    {
        std::copy(e, e + n, amp);
        return;
    }
    const float* m = mod->adrEch;
    float g = gainModulation_[voie];
    // Audio-rate modulation glides per sample with c1_; a block-rate one (lente set) takes one k1_
    // step toward the gain of its first sample and holds it over the block.
    if (mod->lente == 0)
    {
        const float c = c1_;
        for (long i = 0; i < n; ++i)
        {
            g += (GainModulation(profondeur_, m[i]) - g) * c;
            amp[i] = g * e[i];
        }
    }
    else
    {
        g += (GainModulation(profondeur_, m[0]) - g) * k1_;
        for (long i = 0; i < n; ++i)
            amp[i] = e[i] * g;
    }
    // The glided gain is kept per voice so that the next block continues from it without a step.
    gainModulation_[voie] = g;
}

void CVca::GestionVca()
{
    if (!OnOff())
    {
        // The output blocks are cleared only once after the module goes off, not on every block.
        if (effacementEnAttente_)
        {
            effacementEnAttente_ = false;
            for (long v = 0; v < nbrVoies_; ++v)
            {
                sorties_.Efface(0, v);
                if (clip_ != 0)
                    saturateur_.ReInit(v);
                etatDc_[v] = 0.0f;
            }
        }
        return;
    }

    gainLisse_ += (gainCible_ - gainLisse_) * k10_;
    // Snapping to zero keeps a gain gliding toward 0 out of subnormal arithmetic.
    if (std::fabs(gainLisse_) < kGainNegligeable)
        gainLisse_ = 0.0f;

    long groupe[kGroupe];
    long taille = 0;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        if (mono_ == 0 && etatVoie_[v] != kEtatVoieSonne)
        {
            // A free voice keeps its last block; it starts its next note
            // with fresh DC and saturator states.
            if (clip_ != 0)
                saturateur_.ReInit(v);
            etatDc_[v] = 0.0f;
            continue;
        }
        // The amplitude goes into the slot matching this voice's place in the current group; a
        // voice skipped for lacking audio leaves taille unchanged, so the next voice overwrites
        // that slot.
        TraitBufferModulation(v, amplitude_.data() + taille * nbrEchSynthese_);
        sorties_.DeplaceHistorique(0, v);
        const BufferAudio* entree = audio_.Lit(v);
        if (entree == nullptr || entree->adrEch == nullptr)
            continue;
        // Only voices with an audio input are rendered; the others keep their output untouched
        // apart from the history shift.
        groupe[taille] = v;
        if (++taille == kGroupe)
        {
            RendGroupe(groupe, taille);
            taille = 0;
        }
    }
    // The last, partial group is rendered with its unused places filled by silence.
    if (taille > 0)
        RendGroupe(groupe, taille);
}

void CVca::RendGroupe(const long* groupe, long taille)
{
    // The DC blocker's recurrence waits a multiply and an add per sample;
    // the voices of a group run side by side so that their chains overlap.
    // Unused places read silence into a scratch block.
    const float gain = gainLisse_;
    const float a = poleDc_;
    const float b = unMoinsPoleDc_;
    const long n = nbrEchSynthese_;
    const float* s[kGroupe];
    const float* amp[kGroupe];
    float* out[kGroupe];
    float d[kGroupe];
    for (long k = 0; k < kGroupe; ++k)
    {
        const bool voix = k < taille;
        // Unused places read the silent block and write into brouillon_, so the inner loop always
        // runs kGroupe wide.
        s[k] = voix ? audio_.Lit(groupe[k])->adrEch : silence_.data();
        // Group place k reads amplitude slot k, the slot GestionVca filled at offset taille * n
        // for the same place.
        amp[k] = voix ? amplitude_.data() + k * n : silence_.data();
        out[k] = voix ? sorties_.Buffer(0, groupe[k])->adrEch : brouillon_.data();
        // The DC state is loaded into a local array for the block and stored back afterward.
        d[k] = voix ? etatDc_[groupe[k]] : 0.0f;
    }
    for (long i = 0; i < n; ++i)
    {
        for (long k = 0; k < kGroupe; ++k)
        {
            // d tracks the input's low-frequency part through the pole a; subtracting it from the
            // input leaves the signal high-passed before the amplitude and master gain are
            // applied.
            d[k] = a * d[k] + b * s[k][i];
            out[k][i] = (s[k][i] - d[k]) * amp[k][i] * gain;
        }
    }
    for (long k = 0; k < taille; ++k)
    {
        // The state loses under 4 % per block (a pole at 0.99916), so a guard
        // once per block keeps it as far from the subnormal range as one per
        // sample did.
        float e = d[k];
        e += kAntiSubnormal;
        e -= kAntiSubnormal;
        etatDc_[groupe[k]] = e;
        // The saturator runs on the finished block, after the gain, and only for real voices.
        if (clip_ != 0)
            saturateur_.Traitement(out[k], n, groupe[k]);
    }
}
