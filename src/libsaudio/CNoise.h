#pragma once
#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamNoise.h"
#include "SortiesModule.h"
#include "Voie.h"

// Per-voice noise source: two independent chaotic white noises, a pink noise
// from each, and two one-pole utility filters (low-pass, high-pass) with their
// own audio inputs.
class CNoise
{
public:
    // Input ports.
    static constexpr long kEntreePasseHaut = 1;
    static constexpr long kEntreePasseBas = 2;
    // Output ports.
    static constexpr long kSortieBlancA = 3;
    static constexpr long kSortieBlancB = 4;
    static constexpr long kSortieRoseA = 5;
    static constexpr long kSortieRoseB = 6;
    static constexpr long kSortiePasseHaut = 7;
    static constexpr long kSortiePasseBas = 8;
    // Command codes.
    static constexpr long kCodeNbrVoies = 36;
    static constexpr long kCodeEtatVoie = 38;
    static constexpr long kCodeCoupures = 39;

    long Init(ParamNoise* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamNoise* param, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }

    void GestionNoise();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

private:
    struct Voix
    {
        long etat = kEtatVoieRepos;
        double blancA = 0.0, facteurA = 0.0;  // logistic map value and factor of white A
        double blancB = 0.0, facteurB = 0.0;
        double roseA[7] = {};                 // pink filter states b0..b6
        double roseB[7] = {};
        double passeBas = 0.0;
        double passeHaut = 0.0, entreePrecedente = 0.0;
    };

    void CalculeCibles();
    void GenereBlanc(long port, double& x, double facteur, long voie);
    void GenereRose(long portBlanc, long portRose, double* etats, long voie);
    void FiltrePasseBas(Voix& voix, long voie);
    void FiltrePasseHaut(Voix& voix, long voie);
    EntreeModule* Entree(long port);

    SortiesModule sorties_;
    EntreeModule entreePasseHaut_;
    EntreeModule entreePasseBas_;
    Voix voix_[kNbrVoiesMax];

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    double frequenceEch_ = 44100.0;
    float lissage_ = 0.0f;  // per-block step of the coefficient glide
    float coefBas_ = 1.0f, cibleBas_ = 1.0f;
    float coefHaut_ = 1.0f, cibleHaut_ = 1.0f;
    float frequenceBas_ = 0.0f, frequenceHaut_ = 0.0f;  // last cutoffs received, Hz
};

static_assert(ContratModuleCommutable<CNoise, ParamNoise>::kSuivi);
