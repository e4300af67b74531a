#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "HistoriqueRechantillonnage.h"
#include "ParamRingMod.h"
#include "SortiesModule.h"
#include "Voie.h"

// Ring modulator per voice: multiplies its audio input by a patched signal or
// by an internal sine oscillator and blends the product with the dry input by
// a depth 0..1. Oscillator frequency and depth each take a block-rate
// modulation input. The product can be formed at twice the sample rate, with
// the shared 66-tap interpolation and decimation, so that sum frequencies
// above the Nyquist frequency are filtered instead of folding back.
class CRingMod
{
public:
    static constexpr long kEntreeAudio = 1;
    static constexpr long kEntreeFM = 2;
    static constexpr long kEntreeProfondeur = 3;
    static constexpr long kSortie = 4;
    static constexpr long kEntreeMultiplicateur = 5;

    static constexpr long kCodeReglages = 34;
    static constexpr long kCodeNbrVoies = 35;
    static constexpr long kCodeEtatVoie = 36;
    static constexpr long kCodeAmountFM = 37;
    static constexpr long kCodeAmountProfondeur = 38;

    long Init(ParamRingMod* param, long code, float sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamRingMod* param, long code);
    long OnOff() const { return onOff_ ? 1 : 0; }

    void GestionRingMod();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

private:
    struct Voix
    {
        long etat = kEtatVoieRepos;
        bool actif = true;
        float phase = 0.0f;        // oscillator phase, table points
        float profondeur = 1.0f;   // smoothed depth D
        HistoriqueRechantillonnage audio;           // interpolation of the audio input
        HistoriqueRechantillonnage multiplicateur;  // interpolation of the multiplier input
        HistoriqueRechantillonnage produit;         // decimation of the product
    };

    void Traitement(long voie);
    // Traitement's steps: the block's phase step and depth target from the
    // modulation inputs, the depth glide, then the product with the
    // multiplier input or, when none is plugged, with the sine.
    float IncrementPhase(long voie) const;
    float CibleProfondeur(long voie) const;
    float AvanceProfondeur(Voix& voix, float cible) const;
    [[gnu::always_inline]] inline void MultiplieParEntree(Voix& voix, const float* a, const float* m, float d,
                                                          float* sortie);
    [[gnu::always_inline]] inline void MultiplieParSinus(Voix& voix, const float* a, float d, float increment,
                                                         float* sortie);
    void Efface(long voie);
    float Sinus(float& phase, float increment) const;
    EntreeModule* Entree(long port);

    SortiesModule sorties_;  // port 0: output 4
    EntreeModule audio_;
    EntreeModule fm_;
    EntreeModule profondeur_;
    EntreeModule multiplicateur_;
    Voix voix_[kNbrVoiesMax];
    std::vector<float> memoire_;  // the three 512-float histories of every voice

    std::vector<float> sinusPropre_;  // built when the engine lends no table
    const float* sinus_ = nullptr;
    long nbrPointsSinus_ = 0;

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    float frequenceEch_ = 44100.0f;
    float coefProfondeur_ = 1.0f;  // per-block depth smoothing
    long surEchantillonnage_ = 0;
    float frequenceBase_ = 100.0f;
    float profondeurBase_ = 1.0f;
    float amountFM_ = 1.0f;
    float amountProfondeur_ = 1.0f;

    long utilisateurs_ = 0;        // users of any output
    long utilisateursSortie_ = 0;  // users of output 4
    bool onOff_ = false;
    bool effacementEnAttente_ = false;
};

static_assert(ContratModuleCommutable<CRingMod, ParamRingMod>::kSuivi);
