#pragma once
#include "BufferAudio.h"
#include "CWaveShape.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamSuperMixe.h"
#include "SortiesModule.h"
#include "Voie.h"

// Bank of 16 per-voice channels. Each multiplies its input by a smoothed gain
// (level with polarity, times an optional amplitude modulation) and may
// saturate it through its own oversampled shaper. A channel linked to the one
// below adds its signal into the output of the first channel of its chain,
// which turns runs of channels into mixers. Each channel is switched on by
// the users of its own output (or of one below it in its chain); the bank is
// run every block and has no module-wide on state.
class CSuperMixe
{
public:
    static constexpr long kNbrMixes = 16;
    static constexpr long kPremierMixeLineaire = 12;  // channels 12..15 use the linear modulation law

    static constexpr long kCodeNbrVoies = 116;
    static constexpr long kCodeEtatVoie = 118;
    static constexpr long kCodeNiveau = 119;
    static constexpr long kCodeModulation = 120;
    static constexpr long kCodeLien = 121;
    static constexpr long kCodeMono = 129;
    static constexpr long kCodePoly = 130;

    long Init(ParamSuperMixe* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots and the saturator's channels with the engine's
    // per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const;
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamSuperMixe* param, long code);
    // Returns to rest the states that went NaN or infinite; finite ones stay.
    void RepareNonFinis();

    void GestionSuperMixe();

    BufferAudio* GetAdrOutput(long mixe, long voie);
    void LibereAdrOutput(long mixe, long voie);
    void SetAdrBufferInput(long mixe, BufferAudio* source, long voie);
    void SetAdrBufferModulation(long mixe, BufferAudio* source, long voie);
    void LibereAdrInput(long mixe, long voie);
    void LibereAdrMod(long mixe, long voie);

private:
    struct Mixe
    {
        long utilisateurs = 0;
        bool effacementEnAttente = true;
        float niveau = 1.0f;  // linear gain, negative when inverted
        float cibleProfondeur = 1.0f;
        float profondeur = 1.0f;  // smoothed modulation depth D
        long lien = 0;
        long clip = 0;
        bool loiLineaire = false;
        long etat[kNbrVoiesMax] = {};
        float gain[kNbrVoiesMax] = {};  // smoothed gain g per voice
        EntreeModule entree;
        EntreeModule modulation;
        CWaveShape saturateur;
    };

    // The chain head of one voice in the current block: where linked
    // channels add their block.
    struct Tete
    {
        BufferAudio* sortie = nullptr;
        bool aEffacer = false;  // an inactive channel's block, not yet cleared this block
    };

    bool Actif(long m) const;
    void TraitEntree(Mixe& mixe, const BufferAudio* entree, const BufferAudio* mod, float* sortie, long voie);
    void TraitEntreeMixe(const float* bloc, long voie);
    void Silence(Mixe& mixe, long m, long voie);

    SortiesModule sorties_;  // port m: output of channel m
    Mixe mixes_[kNbrMixes];
    Tete tetes_[kNbrVoiesMax];

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    float frequenceEch_ = 44100.0f;
    float coefEch_ = 0.0f;   // per-sample gain smoothing, 0.3 ms
    float coefBloc_ = 0.0f;  // per-block depth smoothing, 0.3 ms
    long mono_ = 0;          // render every voice whatever its state
};

static_assert(ContratModule<CSuperMixe, ParamSuperMixe>::kSuivi);
