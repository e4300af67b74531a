#pragma once
#include <vector>

#include "BufferAudio.h"
#include "CWaveShape.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamVca.h"
#include "SortiesModule.h"
#include "Voie.h"

// Command codes of the amplifier (106..111 are not used).
constexpr long kCodeVcaNbrVoies = 100;   // voice count (also the Init geometry code)
constexpr long kCodeVcaEtatVoie = 101;   // engine state of one voice
constexpr long kCodeVcaAmountAM = 102;   // modulation depth
constexpr long kCodeVcaClip = 103;       // saturator on or off
constexpr long kCodeVcaMonoOn = 104;     // mono and unison play modes: render every voice
constexpr long kCodeVcaMonoOff = 105;    // poly play mode: render sounding voices only
constexpr long kCodeVcaVolume = 112;     // master volume

// Ports.
constexpr long kPortVcaAudio = 1;
constexpr long kPortVcaSortie = 3;
constexpr long kPortVcaEnveloppe = 5;
constexpr long kPortVcaModulation = 6;

// Per-voice output amplifier: the audio input freed of DC, times the voice's
// envelope, an exponential amplitude-modulation gain and a smoothed master
// volume, optionally saturated at twice the rate (one saturator history per
// voice slot).
class CVca
{
public:
    CVca() = default;

    long Init(ParamVca* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots and the saturator's channels with the engine's
    // per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const;
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamVca* param, long code);
    // Returns to rest the states that went NaN or infinite; finite ones stay.
    void RepareNonFinis();

    void GestionVca();
    // Fills the work array with voice v's amplitude for this block.
    void TraitBufferModulation(long voie);

    long OnOff() const { return (entreesBranchees_ > 0 && sorties_.OnOff()) ? 1 : 0; }
    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);
    void SetAdrModulation(long port, BufferAudio* source, long voie);
    void LibereAdrModulation(long port, long voie);

    long NbrVoies() const { return nbrVoies_; }

private:
    static constexpr long kGroupe = 4;  // voices whose DC blockers run side by side

    void CalculeCoefficients();
    void TraitBufferModulation(long voie, float* amp);
    void RendGroupe(const long* groupe, long taille);

    float freqEch_ = 44100.0f;
    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;

    float gainCible_ = 0.0f;    // silent until the first volume command
    float gainLisse_ = 0.0f;
    float profondeur_ = 0.0f;   // modulation depth
    long clip_ = 0;
    long mono_ = 0;
    float c1_ = 0.0f;           // per-sample 1 ms glide of an audio-rate modulation gain
    float k1_ = 0.0f;           // per-block 1 ms glide of a block-rate modulation gain
    float k10_ = 0.0f;          // per-block 10 ms glide of the master gain
    float poleDc_ = 0.0f;       // DC blocker pole 10^(-16 / rate), cut-off near 5.9 Hz
    float unMoinsPoleDc_ = 0.0f;

    long entreesBranchees_ = 0;
    bool effacementEnAttente_ = false;

    std::vector<float> amplitude_;  // work array: the amplitudes of a group's voices, one block each
    std::vector<float> silence_;    // input and amplitude of a group's unused places
    std::vector<float> brouillon_;  // output of a group's unused places
    EntreeModule audio_;
    EntreeModule enveloppe_;
    EntreeModule modulation_;
    long etatVoie_[kNbrVoiesMax] = {};
    float gainModulation_[kNbrVoiesMax] = {};
    float etatDc_[kNbrVoiesMax] = {};
    SortiesModule sorties_;
    CWaveShape saturateur_;
};

static_assert(ContratModuleCommutable<CVca, ParamVca>::kSuivi);
