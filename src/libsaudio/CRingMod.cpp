/*
 * Mixes each voice's audio input, by a depth D between 0 and 1, with its product by either a
 * patched multiplier input or an internal sine table oscillator: out = (1 − D)·audio +
 * D·audio·carrier. Init builds the per-voice resampling histories and the sine table, the
 * connection calls count the output's users, and GestionRingMod runs Traitement on each sounding
 * voice once per block. Traitement reads the block-rate frequency and depth modulation, glides the
 * depth, then picks the multiplier or sine path. Each path works either at the sample rate or at
 * twice it, going through the voice's three histories.
 */
#include "CRingMod.h"

#include <algorithm>
#include <cmath>

#include "GeometrieModule.h"
#include "TablesPartagees.h"

namespace
{
constexpr float kFrequenceMin = 0.01f;   // Hz
constexpr float kFrequenceMax = 5000.0f;  // Hz
constexpr float kEcartProfondeurFige = 0.0001f;
constexpr float kDecalageProfondeur = 0.01f;  // lets depth modulation open a channel whose base depth is 0
constexpr float kTempsProfondeur = 0.03f * 0.0001f;  // seconds: the depth follows within about a block
constexpr float kLn64 = 4.1588830833596715f;
constexpr float kDeuxLn10 = 4.605170185988091f;
constexpr long kPort = 0;  // output 4 in the output store
constexpr long kHistoriquesParVoix = 3;
}  // namespace

long CRingMod::Init(ParamRingMod* param, long code, float sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    if (param != nullptr && param->tableSinus != nullptr && param->nbrPointsSinus > 1)
    {
        sinusPropre_.clear();
        sinus_ = param->tableSinus;
        nbrPointsSinus_ = param->nbrPointsSinus;
    }
    else
    {
        sinusPropre_ = TablesPartagees::ConstruitSinus();
        sinus_ = sinusPropre_.data();
        nbrPointsSinus_ = TablesPartagees::kTailleSinus;
    }

    sorties_.Init({{kFluxFlottant, 0, 0}}, geometrie.nbrEchGarde, nbrEchSynthese_);
    // Each history keeps a pointer into this vector, so it must not be resized while they are
    // attached. Fin detaches them before it frees the vector.
    memoire_.assign(kHistoriquesParVoix * kNbrVoiesMax * HistoriqueRechantillonnage::kLongueur, 0.0f);
    float* p = memoire_.data();
    for (Voix& v : voix_)
    {
        v.etat = kEtatVoieRepos;
        v.actif = true;
        v.phase = 0.0f;
        v.profondeur = 1.0f;
        // The voice's three histories take consecutive slices of the shared memory, in the order
        // audio, multiplier, product.
        for (HistoriqueRechantillonnage* h : {&v.audio, &v.multiplicateur, &v.produit})
        {
            h->Attache(p);
            p += HistoriqueRechantillonnage::kLongueur;
        }
    }
    audio_.DebrancheTout();
    fm_.DebrancheTout();
    profondeur_.DebrancheTout();
    multiplicateur_.DebrancheTout();

    surEchantillonnage_ = 0;
    frequenceBase_ = 100.0f;
    profondeurBase_ = 1.0f;
    amountFM_ = amountProfondeur_ = 1.0f;
    utilisateurs_ = utilisateursSortie_ = 0;
    onOff_ = effacementEnAttente_ = false;
    ChgtFreq(sampleRate > 0.0f ? sampleRate : 44100.0f);
    return 0;
}

void CRingMod::Fin()
{
    sorties_.Fin();
    for (Voix& v : voix_)
    {
        v.audio.Detache();
        v.multiplicateur.Detache();
        v.produit.Detache();
    }
    memoire_ = std::vector<float>();
    sinusPropre_ = std::vector<float>();
    sinus_ = nullptr;
    nbrPointsSinus_ = 0;
    audio_.DebrancheTout();
    fm_.DebrancheTout();
    profondeur_.DebrancheTout();
    multiplicateur_.DebrancheTout();
    onOff_ = false;
}

void CRingMod::ChgtFreq(float sampleRate)
{
    if (sampleRate > 0.0f)
        frequenceEch_ = sampleRate;
    // The depth moves toward its target by this fraction once per block. At 44100 Hz,
    // kTempsProfondeur·44100 ≈ 0.132, so the coefficient is 1 − e^(−7.56) ≈ 0.9995, and the depth
    // nearly reaches its target within one block.
    coefProfondeur_ = static_cast<float>(1.0 - std::exp(-1.0 / static_cast<double>(kTempsProfondeur * frequenceEch_)));
}

long CRingMod::Parametrage(ParamRingMod* param, long code)
{
    if (param == nullptr)
        return 0;
    switch (code)
    {
    case kCodeReglages:
        frequenceBase_ = param->frequence;
        // A negative depth is raised to 0. Depths above 1 are only capped later, in
        // CibleProfondeur.
        profondeurBase_ = std::max(0.0f, param->valeur);
        surEchantillonnage_ = param->mode;
        break;
    case kCodeNbrVoies:
        nbrVoies_ = BorneNbrVoies(param->nbrVoies);
        break;
    case kCodeEtatVoie:
        voix_[BorneVoie(param->voie, nbrVoies_)].etat = param->mode;
        break;
    case kCodeAmountFM:
        amountFM_ = param->valeur;
        break;
    case kCodeAmountProfondeur:
        amountProfondeur_ = param->valeur;
        break;
    default:
        break;
    }
    return 0;
}

EntreeModule* CRingMod::Entree(long port)
{
    switch (port)
    {
    case kEntreeAudio:
        return &audio_;
    case kEntreeFM:
        return &fm_;
    case kEntreeProfondeur:
        return &profondeur_;
    case kEntreeMultiplicateur:
        return &multiplicateur_;
    default:
        return nullptr;
    }
}

BufferAudio* CRingMod::GetAdrOutput(long port, long voie)
{
    if (sorties_.NbrPorts() == 0)
        return nullptr;
    // Any request counts as a user and turns the module on, even one for a port other than the
    // output, which then gets null back.
    ++utilisateurs_;
    onOff_ = effacementEnAttente_ = true;
    if (port != kSortie)
        return nullptr;
    ++utilisateursSortie_;
    return sorties_.Buffer(kPort, BorneVoie(voie, kNbrVoiesMax));
}

void CRingMod::LibereAdrOutput(long port, long /*voie*/)
{
    if (port == kSortie && utilisateursSortie_ > 0)
        --utilisateursSortie_;
    // The module turns off when the last user lets go. The count is tested before it is
    // decremented.
    if (utilisateurs_ <= 1)
        onOff_ = false;
    if (utilisateurs_ > 0)
        --utilisateurs_;
}

void CRingMod::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CRingMod::LibereAdrInput(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

void CRingMod::Efface(long voie)
{
    sorties_.Efface(kPort, voie);
}

void CRingMod::GestionRingMod()
{
    if (sorties_.NbrPorts() == 0)
        return;
    // The actif flag clears a silent voice's buffer only once, not on every block.
    if (onOff_)
    {
        for (long v = 0; v < nbrVoies_; ++v)
        {
            Voix& voix = voix_[v];
            if (voix.etat == kEtatVoieSonne)
            {
                Traitement(v);
            }
            else if (voix.actif)
            {
                Efface(v);
                voix.actif = false;
            }
        }
    }
    else if (effacementEnAttente_)
    {
        effacementEnAttente_ = false;
        for (long v = 0; v < nbrVoies_; ++v)
        {
            voix_[v].actif = false;
            Efface(v);
        }
    }
}

float CRingMod::Sinus(float& phase, float increment) const
{
    // Increments are always positive, because the frequency is clamped to at least 0.01 Hz, so the
    // phase only wraps upward. It then reads between two neighbouring table points. Example: 4096
    // points, 100 Hz at 48000 Hz gives a step of about 8.53 points per call.
    phase += increment;
    const float limite = static_cast<float>(nbrPointsSinus_ - 1);
    const float n = static_cast<float>(nbrPointsSinus_);
    while (phase > limite)
        phase -= n;
    const long i = static_cast<long>(phase);
    const float f = phase - static_cast<float>(i);
    return (1.0f - f) * sinus_[i] + f * sinus_[i + 1];
}

void CRingMod::Traitement(long voie)
{
    Voix& voix = voix_[voie];

    // Both modulation inputs are read once per block, whatever their rate.
    const float increment = IncrementPhase(voie);
    const float cible = CibleProfondeur(voie);

    const BufferAudio* audio = audio_.Lit(voie);
    if (utilisateursSortie_ == 0 || audio == nullptr || audio->adrEch == nullptr)
    {
        // Only the audio and product histories are reset here. The multiplier history keeps its
        // samples.
        if (voix.actif)
        {
            voix.actif = false;
            Efface(voie);
            voix.audio.Efface();
            voix.produit.Efface();
        }
        return;
    }
    voix.actif = true;
    // The output history is moved before the new block is written into the buffer.
    sorties_.DeplaceHistorique(kPort, voie);
    const float d = AvanceProfondeur(voix, cible);

    const float* a = audio->adrEch;
    float* sortie = sorties_.Buffer(kPort, voie)->adrEch;
    const BufferAudio* mul = multiplicateur_.Lit(voie);
    const float* m = mul != nullptr ? mul->adrEch : nullptr;
    // The sine phase advances only on the sine path, so it holds still while a multiplier input is
    // plugged.
    if (m != nullptr)
        MultiplieParEntree(voix, a, m, d, sortie);
    else
        MultiplieParSinus(voix, a, d, increment, sortie);
}

float CRingMod::IncrementPhase(long voie) const
{
    float frequence = frequenceBase_;
    if (const BufferAudio* fm = fm_.Lit(voie); fm != nullptr && fm->adrEch != nullptr)
    {
        const float m = fm->adrEch[0] * amountFM_;
        if (m != 0.0f)
            frequence = frequenceBase_ * std::exp(kLn64 * m);
    }
    frequence = frequence >= kFrequenceMin ? std::min(frequence, kFrequenceMax) : kFrequenceMin;
    float increment = static_cast<float>(nbrPointsSinus_) * frequence / frequenceEch_;
    if (surEchantillonnage_ != 0)
        increment *= 0.5f;  // the phase then advances twice per input sample
    return increment;
}

float CRingMod::CibleProfondeur(long voie) const
{
    float cible = profondeurBase_;
    if (const BufferAudio* dm = profondeur_.Lit(voie); dm != nullptr && dm->adrEch != nullptr)
    {
        const float d = dm->adrEch[0] * amountProfondeur_;
        if (d != 0.0f)
            cible = (profondeurBase_ + kDecalageProfondeur) * std::exp(kDeuxLn10 * d);
    }
    return cible >= 0.0f ? std::min(cible, 1.0f) : 0.0f;
}

float CRingMod::AvanceProfondeur(Voix& voix, float cible) const
{
    float d = voix.profondeur;
    // Once the depth is within 0.0001 of its target it snaps onto it, so it stops creeping by ever
    // smaller steps.
    if (std::fabs(d - cible) > kEcartProfondeurFige)
        d -= (d - cible) * coefProfondeur_;
    else
        d = cible;
    voix.profondeur = d;
    return d;
}

void CRingMod::MultiplieParEntree(Voix& voix, const float* a, const float* m, float d, float* sortie)
{
    const float sec = 1.0f - d;
    const long n = nbrEchSynthese_;
    if (surEchantillonnage_ == 0)
    {
        for (long i = 0; i < n; ++i)
            sortie[i] = sec * a[i] + d * m[i] * a[i];
        return;
    }
    for (long i = 0; i < n; ++i)
    {
        float a2[2], m2[2];
        // Both inputs are interpolated to two samples per input sample. The two products are then
        // decimated back to one, while the dry part uses the input sample as it stands.
        voix.audio.SurEchantillonnage2(a[i], a2);
        voix.multiplicateur.SurEchantillonnage2(m[i], m2);
        const float p0 = m2[0] * d * a2[0];
        const float p1 = d * m2[1] * a2[1];
        sortie[i] = sec * a[i] + voix.produit.SousEchantillonnage2(p0, p1);
    }
}

void CRingMod::MultiplieParSinus(Voix& voix, const float* a, float d, float increment, float* sortie)
{
    const float sec = 1.0f - d;
    const long n = nbrEchSynthese_;
    float phase = voix.phase;
    if (surEchantillonnage_ != 0)
    {
        for (long i = 0; i < n; ++i)
        {
            float a2[2];
            voix.audio.SurEchantillonnage2(a[i], a2);
            // Two table reads per input sample, each with the halved increment, keep the sine at
            // its set frequency at the doubled rate.
            const float p0 = Sinus(phase, increment) * d * a2[0];
            const float p1 = Sinus(phase, increment) * d * a2[1];
            sortie[i] = sec * a[i] + voix.produit.SousEchantillonnage2(p0, p1);
        }
    }
    else
    {
        for (long i = 0; i < n; ++i)
            sortie[i] = sec * a[i] + a[i] * (Sinus(phase, increment) * d);
    }
    voix.phase = phase;
}
