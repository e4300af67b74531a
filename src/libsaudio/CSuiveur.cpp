/*
 * Follows the level of each voice's signal input and derives a gate and an inverse gate from it.
 * Each block, GestionSuiveur smooths the rectified input of each sounding voice into the envelope
 * output with a one-pole coefficient. Gate then compares either the control input or that envelope
 * with two hysteresis thresholds. Voice 0's gate records also carry words for block-wide readers.
 * Output requests and plugged signal slots share one user count; when it falls to zero, the
 * outputs are cleared once and then left alone until something is plugged or requested again.
 */
#include "CSuiveur.h"

#include <cmath>

#include "GeometrieModule.h"

namespace
{
constexpr float kTempsDefaut = 20.0f;
constexpr float kSeuilDefaut = 0.5f;           // linear threshold until the first command 39
constexpr float kHysteresis = 1.1220185f;      // 10^(1/20): the gate opens 1 dB above and closes 1 dB below
constexpr float kAntiSubnormal = 1e-25f;       // keeps the decaying envelope out of the subnormal range

// Words of the gate records that only voice 0 carries, for block-wide readers.
constexpr long kMotUnGateHaut = 1;    // some voice's gate is high
constexpr long kMotToujoursHaut = 4;  // ...and already was in the previous block

constexpr long kPortEnveloppe = 0, kPortGate = 1, kPortInverse = 2;
}  // namespace

long CSuiveur::Init(ParamSuiveur* param, long code, long sampleRate)
{
    // The geometry is taken from the record only when the code is the voice-count command.
    const GeometrieModule geometrie = GeometrieModule::DuRecord(param, code == kCodeNbrVoies);
    nbrVoies_ = geometrie.nbrVoies;
    nbrEchSynthese_ = geometrie.nbrEchSynthese;
    sorties_.Init({{kFluxFlottant, 1, 0}, {kFluxTrigger, 0, 0}, {kFluxTrigger, 0, 0}}, geometrie.nbrEchGarde, nbrEchSynthese_);
    signal_.DebrancheTout();
    controle_.DebrancheTout();
    for (Voix& v : voix_)
        v = Voix{};

    frequenceEch_ = sampleRate > 0 ? static_cast<double>(sampleRate) : 44100.0;
    temps_ = kTempsDefaut;
    // temps_ is set here, but the coefficient stays 1 until ChgtFreq or command 39 recomputes it
    // from temps_.
    coef_ = 1.0f;  // an instant follower until the first command 39
    seuilBas_ = kSeuilDefaut / kHysteresis;
    seuilHaut_ = kSeuilDefaut * kHysteresis;
    suiviLente_ = 0;
    indicateur_ = 0;
    onOff_ = effacementEnAttente_ = false;
    utilisateurs_ = utilisateursGate_ = nbrSignal_ = nbrControle_ = 0;
    return 0;
}

void CSuiveur::Fin()
{
    sorties_.Fin();
    signal_.DebrancheTout();
    controle_.DebrancheTout();
    onOff_ = false;
}

void CSuiveur::ChgtFreq(float sampleRate)
{
    if (sampleRate > 0.0f)
        frequenceEch_ = sampleRate;
    // This also runs after Init, so the default time takes effect with the first rate change.
    CalculeCoefficient();
}

void CSuiveur::CalculeCoefficient()
{
    // A time of 0 is an instant follower; a negative or undefined time would
    // give a coefficient outside 0..1 and a diverging envelope, so it is one too.
    const double t = temps_;
    // The time constant is t times the rate divided by 100, in samples. For example, t = 20 at
    // 44100 Hz gives 8820 samples and a coefficient of about 1.13e-4 per sample.
    coef_ = t > 0.0 ? static_cast<float>(1.0 - std::exp(-1.0 / (t * frequenceEch_ / 100.0))) : 1.0f;
}

long CSuiveur::Parametrage(ParamSuiveur* param, long code)
{
    // CommandeVoix handles the command first; when it returns true, or the code is not the
    // settings command, nothing here changes.
    if (param == nullptr || CommandeVoix<CSuiveur>(*param, code, nbrVoies_, voix_) || code != kCodeReglages)
        return 0;
    suiviLente_ = param->suiviLente;
    temps_ = param->temps;
    CalculeCoefficient();
    // The threshold arrives in dB. For example, -6 gives 10^(-0.3) ≈ 0.501, so the gate opens
    // above about 0.562 and closes below about 0.447.
    const float seuil = static_cast<float>(std::pow(10.0, 0.05 * static_cast<double>(param->seuil)));
    seuilBas_ = seuil / kHysteresis;
    seuilHaut_ = seuil * kHysteresis;
    return 0;
}

BufferAudio* CSuiveur::GetAdrOutput(long port, long voie)
{
    if (port < kSortieEnveloppe || port > kSortieGateInverse || sorties_.NbrPorts() == 0)
        return nullptr;
    if (port != kSortieEnveloppe)
        ++utilisateursGate_;
    ++utilisateurs_;
    // Sets the pending clear so that the block after the last user leaves wipes these outputs
    // once.
    onOff_ = effacementEnAttente_ = true;
    // External ports kSortieEnveloppe.. map onto internal ports 0..2, in the same order as the
    // three ports created in Init.
    return sorties_.Buffer(port - kSortieEnveloppe, BorneVoie(voie, kNbrVoiesMax));
}

void CSuiveur::LibereAdrOutput(long port, long /*voie*/)
{
    if (port < kSortieEnveloppe || port > kSortieGateInverse)
        return;
    if (port != kSortieEnveloppe && utilisateursGate_ > 0)
        --utilisateursGate_;
    RetireUtilisateur();
}

void CSuiveur::RetireUtilisateur()
{
    // Checked before the decrement, so removing the last user turns the module off.
    if (utilisateurs_ <= 1)
        onOff_ = false;
    if (utilisateurs_ > 0)
        --utilisateurs_;
}

void CSuiveur::SetAdrBufferInput(long port, BufferAudio* source, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (source == nullptr)
    {
        LibereAdrInput(port, voie);
        return;
    }
    // Counts move only when a slot goes from empty to plugged, so that plugging
    // over a cable or unplugging an empty slot cannot leave a count behind.
    if (port == kEntreeSignal)
    {
        if (!signal_.EstBranche(voie))
        {
            ++nbrSignal_;
            ++utilisateurs_;
        }
        signal_.Branche(source, voie);
        onOff_ = effacementEnAttente_ = true;
    }
    else if (port == kEntreeControle)
    {
        if (!controle_.EstBranche(voie))
            ++nbrControle_;
        controle_.Branche(source, voie);
    }
}

void CSuiveur::LibereAdrInput(long port, long voie)
{
    voie = BorneVoie(voie, kNbrVoiesMax);
    if (port == kEntreeSignal)
    {
        if (!signal_.EstBranche(voie))
            return;
        signal_.Debranche(voie);
        if (nbrSignal_ > 0)
            --nbrSignal_;
        RetireUtilisateur();
    }
    else if (port == kEntreeControle)
    {
        controle_.Debranche(voie);
        // Unplugging any control slot sets the count to 0. Gate then reads the envelope for every
        // voice until a control slot is plugged again.
        nbrControle_ = 0;
    }
}

void CSuiveur::FermeGates(long voie)
{
    int64_t* gate = sorties_.Buffer(kPortGate, voie)->adrFlux;
    int64_t* inverse = sorties_.Buffer(kPortInverse, voie)->adrFlux;
    gate[kMotGate] = gate[kMotRetrigg] = 0;
    inverse[kMotGate] = inverse[kMotRetrigg] = 0;
}

void CSuiveur::GestionSuiveur()
{
    if (sorties_.NbrPorts() == 0)
        return;
    // While off, only the first block clears outputs and envelopes. Later blocks return at once.
    if (!onOff_)
    {
        if (effacementEnAttente_)
        {
            effacementEnAttente_ = false;
            indicateur_ = 0;
            for (long v = 0; v < nbrVoies_; ++v)
            {
                for (long port = 0; port < sorties_.NbrPorts(); ++port)
                    sorties_.Efface(port, v);
                voix_[v].enveloppe = 0.0f;
            }
        }
        return;
    }

    bool uneVoixGatee = false;
    for (long v = 0; v < nbrVoies_; ++v)
    {
        Voix& voix = voix_[v];
        if (voix.etat != kEtatVoieSonne)
        {
            // A voice that is not sounding has its gates closed and its envelope restarted from 0.
            // The actif flag limits the envelope clear to one block.
            FermeGates(v);
            if (voix.actif)
            {
                sorties_.Efface(kPortEnveloppe, v);
                voix.actif = false;
            }
            voix.enveloppe = 0.0f;
            continue;
        }
        if (nbrSignal_ == 0)
        {
            if (voix.actif)
            {
                sorties_.Efface(kPortEnveloppe, v);
                voix.actif = false;
            }
        }
        else
        {
            RendEnveloppe(voix, v);
        }
        // With no gate output in use, the gates stay closed and their records are never read.
        if (utilisateursGate_ == 0)
            FermeGates(v);
        else if (Gate(v))
            uneVoixGatee = true;
    }

    if (utilisateursGate_ == 0)
        return;
    int64_t* gate0 = sorties_.Buffer(kPortGate, 0)->adrFlux;
    int64_t* inverse0 = sorties_.Buffer(kPortInverse, 0)->adrFlux;
    // Word 4 stays 1 for as long as the gate stays high after its first block,
    // so a sequencer clocked by a held follower gate advances every block.
    int64_t* haut = uneVoixGatee ? gate0 : inverse0;
    int64_t* bas = uneVoixGatee ? inverse0 : gate0;
    if (haut[kMotUnGateHaut] == 1)
        haut[kMotToujoursHaut] = 1;
    haut[kMotUnGateHaut] = 1;
    bas[kMotUnGateHaut] = 0;
    bas[kMotToujoursHaut] = 0;
    // 1 when some voice is gated this block, otherwise 0.
    indicateur_ = uneVoixGatee ? 1 : 0;
}

void CSuiveur::RendEnveloppe(Voix& voix, long voie)
{
    voix.actif = true;
    // Moves the output history along before the new block is written. An unplugged slot leaves
    // that block unwritten.
    sorties_.DeplaceHistorique(kPortEnveloppe, voie);
    const BufferAudio* entree = signal_.Lit(voie);
    if (entree == nullptr || entree->adrEch == nullptr)
        return;
    BufferAudio* sortie = sorties_.Buffer(kPortEnveloppe, voie);
    // The output is marked block-rate only when the follow setting is on and the input is
    // block-rate itself.
    sortie->lente = suiviLente_ != 0 ? entree->lente : 1;
    const float c = coef_;
    float e = voix.enveloppe;
    for (long i = 0; i < nbrEchSynthese_; ++i)
    {
        e += (std::fabs(entree->adrEch[i]) - e) * c;
        e = (e + kAntiSubnormal) - kAntiSubnormal;
        sortie->adrEch[i] = e;
    }
    voix.enveloppe = e;
}

bool CSuiveur::Gate(long voie)
{
    const BufferAudio* source = nbrControle_ > 0 ? controle_.Lit(voie) : nullptr;
    if (source == nullptr || source->adrEch == nullptr)
        source = sorties_.Buffer(kPortEnveloppe, voie);
    int64_t* gate = sorties_.Buffer(kPortGate, voie)->adrFlux;
    int64_t* inverse = sorties_.Buffer(kPortInverse, voie)->adrFlux;
    // A block-rate source is read at sample 0 only.
    const long n = source->lente == 1 ? 1 : nbrEchSynthese_;
    bool gatee = false;
    for (long i = 0; i < n; ++i)
    {
        const float a = std::fabs(source->adrEch[i]);
        // Hysteresis: between the two thresholds, both words keep their state from the last
        // sample, including from the previous block. The result is true if the gate was high at
        // any sample of the block.
        if (a > seuilHaut_)
        {
            gate[kMotGate] = 1;
            inverse[kMotGate] = 0;
            gatee = true;
        }
        else if (a < seuilBas_)
        {
            gate[kMotGate] = 0;
            inverse[kMotGate] = 1;
        }
        else if (gate[kMotGate] == 1)
        {
            gatee = true;
        }
    }
    return gatee;
}
