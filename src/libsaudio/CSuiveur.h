#pragma once
#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamSuiveur.h"
#include "SortiesModule.h"
#include "Voie.h"

// Envelope follower: a one-pole smoothing of the rectified input per voice,
// and a Schmitt-trigger gate (with its inverse) 1 dB either side of a
// threshold, taken from the envelope or from a separate control input.
// Plugging the signal input switches the module on by itself, so that the
// gate indicator runs even when no output is patched.
class CSuiveur
{
public:
    static constexpr long kEntreeSignal = 1;
    static constexpr long kEntreeControle = 2;
    static constexpr long kSortieEnveloppe = 3;
    static constexpr long kSortieGate = 4;
    static constexpr long kSortieGateInverse = 5;

    static constexpr long kCodeNbrVoies = 36;
    static constexpr long kCodeEtatVoie = 38;
    static constexpr long kCodeReglages = 39;

    long Init(ParamSuiveur* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamSuiveur* param, long code);
    long OnOff() const { return onOff_ ? 1 : 0; }
    // Any voice's gate high in the last block (only while a gate output is used).
    long GetEtat() const { return indicateur_; }

    void GestionSuiveur();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

private:
    struct Voix
    {
        long etat = kEtatVoieRepos;
        float enveloppe = 0.0f;
        bool actif = true;
    };

    void CalculeCoefficient();
    void RendEnveloppe(Voix& voix, long voie);
    bool Gate(long voie);
    void FermeGates(long voie);
    void RetireUtilisateur();

    SortiesModule sorties_;  // ports 0: envelope, 1: gate, 2: inverted gate
    EntreeModule signal_;
    EntreeModule controle_;
    Voix voix_[kNbrVoiesMax];

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    double frequenceEch_ = 44100.0;
    float temps_ = 20.0f;
    float coef_ = 1.0f;
    float seuilBas_ = 0.0f, seuilHaut_ = 0.0f;
    long suiviLente_ = 0;
    long indicateur_ = 0;
    bool onOff_ = false;
    bool effacementEnAttente_ = false;
    long utilisateurs_ = 0;      // outputs taken plus signal slots plugged
    long utilisateursGate_ = 0;  // users of the two gate outputs
    long nbrSignal_ = 0;         // signal slots plugged
    long nbrControle_ = 0;       // control slots plugged
};

static_assert(ContratModuleCommutable<CSuiveur, ParamSuiveur>::kSuivi);
