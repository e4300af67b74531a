/*
 * Samples and holds a signal per voice, taking a new value either on a trigger gate or on an
 * internal clock whose rate a modulation input scales by powers of 64. The output glides toward
 * the held value with a one-pole step g. GestionSample visits each voice once per block and sends
 * it to RendTrigg or RendHorloge according to syncTrigg_. Both of these write through Glisse,
 * which carries each voice's current value and target across blocks. The glide step g is
 * recomputed by CalculeGlissement whenever the rate or the glide time changes.
 */
#include "CSample.h"

#include <cmath>

#include "GeometrieModule.h"
#include "TablesPartagees.h"

namespace
{
constexpr float kVitesseMin = 1e-6f;         // slowest clock, Hz
constexpr float kVitesseAudio = 250.0f;      // above this the output is marked audio-rate
constexpr float kAntiSubnormal = 1e-25f;     // keeps a glide towards zero out of the subnormal range
constexpr long kPort = 0;                    // output 4 in the output store
}  // namespace

long CSample::Init(ParamSample* param, long code, long sampleRate)
{
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    // A table lent in the record is used as is; otherwise the module builds and owns a table of
    // powers of 64.
    if (param != nullptr && param->tablePuissance64 != nullptr && param->nbrPointsPuissance64 > 1)
    {
        tablePropre_.clear();
        table_ = {param->nbrPointsPuissance64, param->tablePuissance64, param->minPuissance64,
                  param->maxPuissance64};
    }
    else
    {
        tablePropre_ = TablesPartagees::ConstruitPuissance(64.0);
        table_ = {static_cast<long>(tablePropre_.size()), tablePropre_.data(), TablesPartagees::kPuissanceMin,
                  TablesPartagees::kPuissanceMax};
    }
    sorties_.Init({{kFluxFlottant, 1, 0}}, geometrie.nbrEchGarde, nbrEchSynthese_);
    signal_.DebrancheTout();
    trigg_.DebrancheTout();
    modulation_.DebrancheTout();
    for (Voix& v : voix_)
        v = Voix{};

    frequenceEch_ = sampleRate > 0 ? static_cast<float>(sampleRate) : 44100.0f;
    echParMs_ = frequenceEch_ / 1000.0f;
    vitesseBase_ = 1.0f;
    tempsGlissement_ = 0.01f;
    glissement_ = 0.0f;
    amountFM_ = 0.0f;
    syncTrigg_ = 0;
    return 0;
}

void CSample::Fin()
{
    sorties_.Fin();
    tablePropre_ = std::vector<float>();
    table_ = DescripteurTable{};
    signal_.DebrancheTout();
    trigg_.DebrancheTout();
    modulation_.DebrancheTout();
}

void CSample::ChgtFreq(float sampleRate)
{
    if (sampleRate > 0.0f)
    {
        frequenceEch_ = sampleRate;
        echParMs_ = sampleRate / 1000.0f;
    }
    CalculeGlissement();
}

void CSample::CalculeGlissement()
{
    // A glide time of 0 jumps; a negative or undefined one would put g outside
    // 0..1 and make the output diverge, so it jumps as well.
    const double t = tempsGlissement_;
    // The glide time is in milliseconds. Example: 10 ms at 48000 Hz gives t·48 = 480 samples and g
    // = 1 − e^(−1/480) ≈ 0.0021. The default of 0.01 ms at 44100 Hz gives g ≈ 0.896, close to a
    // jump.
    glissement_ = t > 0.0 ? static_cast<float>(1.0 - std::exp(-1.0 / (t * echParMs_))) : 1.0f;
}

long CSample::Parametrage(ParamSample* param, long code)
{
    // When CommandeVoix reports that it handled the code, nothing else is done. Only the settings
    // code reaches the lines below.
    if (param == nullptr || CommandeVoix<CSample>(*param, code, nbrVoies_, voix_) || code != kCodeReglages)
        return 0;
    vitesseBase_ = param->rate;
    tempsGlissement_ = param->tempsGlissement;
    CalculeGlissement();
    syncTrigg_ = param->syncTrigg;
    amountFM_ = param->amountFM;
    return 0;
}

float CSample::Puissance64(float x) const
{
    // Without a table the speed is left unscaled.
    if (table_.adr == nullptr)
        return 1.0f;
    return LitTablePuissance(table_, x);
}

EntreeModule* CSample::Entree(long port)
{
    switch (port)
    {
    case kEntreeSignal:
        return &signal_;
    case kEntreeTrigg:
        return &trigg_;
    case kEntreeModulation:
        return &modulation_;
    default:
        return nullptr;
    }
}

BufferAudio* CSample::GetAdrOutput(long port, long voie)
{
    if (port != kSortie || sorties_.NbrPorts() == 0)
        return nullptr;
    return sorties_.Prend(kPort, BorneVoie(voie, kNbrVoiesMax));
}

void CSample::LibereAdrOutput(long port, long voie)
{
    if (port != kSortie || sorties_.NbrPorts() == 0)
        return;
    sorties_.Libere(kPort, BorneVoie(voie, kNbrVoiesMax));
}

void CSample::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Branche(source, BorneVoie(voie, kNbrVoiesMax));
}

void CSample::LibereAdrInput(long port, long voie)
{
    if (EntreeModule* e = Entree(port))
        e->Debranche(BorneVoie(voie, kNbrVoiesMax));
}

void CSample::Efface(Voix& voix, long voie, bool garderCible)
{
    // The buffer is cleared only when the voice was writing, so a silent voice is not cleared on
    // every block. With garderCible, trigger mode keeps the last value it took, and the output
    // glides back toward it from 0 when it is taken again.
    if (voix.actif)
    {
        sorties_.Efface(kPort, voie);
        voix.actif = false;
    }
    voix.valeur = 0.0f;
    if (!garderCible)
        voix.cible = 0.0f;
}

void CSample::Glisse(Voix& voix, float* sortie, long debut, long fin) const
{
    const float g = glissement_;
    float valeur = voix.valeur;
    for (long i = debut; i < fin; ++i)
    {
        valeur -= (valeur - voix.cible) * g;
        // Adding and then subtracting 1e-25 turns values far below it into exactly zero, so a long
        // glide toward 0 stops instead of lingering among subnormals.
        valeur = (valeur + kAntiSubnormal) - kAntiSubnormal;
        sortie[i] = valeur;
    }
    voix.valeur = valeur;
}

void CSample::GestionSample()
{
    if (sorties_.NbrPorts() == 0)
        return;
    // When the store reports it has cleared everything, every voice's value, target and activity
    // are reset as well.
    if (sorties_.EffaceSiEteint(nbrVoies_))
    {
        for (long v = 0; v < nbrVoies_; ++v)
        {
            voix_[v].actif = false;
            voix_[v].valeur = voix_[v].cible = 0.0f;
        }
        return;
    }

    // A shared signal source is rendered once, by voice 0; every output is
    // marked so that readers take voice 0's buffer.
    const BufferAudio* source0 = signal_.Slot(0);
    const bool commun = source0 != nullptr && source0->sourceCommune == 1;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        Voix& voix = voix_[v];
        BufferAudio* sortie = sorties_.Buffer(kPort, v);
        sortie->sourceCommune = commun ? 1 : 0;
        if (commun && v != 0)
        {
            sortie->lente = source0->lente;
            Efface(voix, v, false);
            continue;
        }
        const BufferAudio* entree = signal_.Lit(v);
        if (voix.etat != kEtatVoieSonne || entree == nullptr || entree->adrEch == nullptr)
        {
            Efface(voix, v, false);
            continue;
        }
        sortie->lente = entree->lente;
        if (syncTrigg_ != 0)
            RendTrigg(voix, v, entree);
        else
            RendHorloge(voix, v, entree);
    }
}

void CSample::RendTrigg(Voix& voix, long voie, const BufferAudio* entree)
{
    // Resetting the phase means that switching to clock mode starts a full period.
    voix.phase = 0.0f;
    const BufferAudio* trigg = trigg_.Lit(voie);
    if (trigg != nullptr && trigg->typeFlux == kFluxTrigger)
    {
        const int64_t gate = trigg->adrFlux[kMotGate];
        // A value is taken when the gate is 1 and has just changed from the value last seen, or
        // when the retrigger word is set. It takes the block's first input sample.
        if (gate == 1 && (gate != voix.gateVue || trigg->adrFlux[kMotRetrigg] == 1))
            voix.cible = entree->adrEch[0];
        // The gate is recorded even when no one reads the output, so an edge is not replayed
        // later.
        voix.gateVue = gate;
    }
    if (!sorties_.PortPris(kPort))
    {
        Efface(voix, voie, true);
        return;
    }
    BufferAudio* sortie = sorties_.Buffer(kPort, voie);
    sortie->lente = 1;
    voix.actif = true;
    sorties_.DeplaceHistorique(kPort, voie);
    Glisse(voix, sortie->adrEch, 0, nbrEchSynthese_);
}

void CSample::RendHorloge(Voix& voix, long voie, const BufferAudio* entree)
{
    if (!sorties_.PortPris(kPort))
    {
        voix.phase = 0.0f;
        Efface(voix, voie, false);
        return;
    }
    voix.actif = true;
    float vitesse = vitesseBase_;
    const BufferAudio* mod = modulation_.Lit(voie);
    if (mod != nullptr && mod->adrEch != nullptr && mod->adrEch[0] != 0.0f)
        vitesse *= Puissance64(mod->adrEch[0] * amountFM_);
    // The negated test also replaces a NaN speed, not only a slow one.
    if (!(vitesse >= kVitesseMin))
        vitesse = kVitesseMin;
    BufferAudio* sortie = sorties_.Buffer(kPort, voie);
    // Clocks up to 250 Hz mark the output as slow.
    sortie->lente = vitesse <= kVitesseAudio ? 1 : 0;
    const float periode = frequenceEch_ / vitesse;
    sorties_.DeplaceHistorique(kPort, voie);

    const float bloc = static_cast<float>(nbrEchSynthese_);
    // No tick can fall inside this block, so the phase jumps by a whole block. Example: a 1 Hz
    // clock at 48000 Hz has a period of 48000 samples, and the per-sample loop is only needed in
    // the block where the phase passes 48000 minus the block length.
    if (voix.phase < periode - bloc)
    {
        voix.phase += bloc;
        Glisse(voix, sortie->adrEch, 0, nbrEchSynthese_);
        return;
    }
    float phase = voix.phase;
    for (long j = 0; j < nbrEchSynthese_; ++j)
    {
        const float precedente = phase;
        phase += 1.0f;
        if (phase >= periode)
        {
            phase -= periode;
            // A period that shrank below the phase catches up one period per
            // sample, taking a value each time. A period of one sample or
            // less (a clock at or above the sample rate), or one too small
            // to lower a large phase in float at all, would never catch up
            // and let the phase grow or stall above it for good: wrap it.
            if (phase >= periode && phase >= precedente)
                phase = std::fmod(phase, periode);
            // The value is taken at the exact sample where the period ends, not at the block
            // start.
            voix.cible = entree->adrEch[j];
        }
        Glisse(voix, sortie->adrEch, j, j + 1);
    }
    voix.phase = phase;
}
