#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "HistoriqueRechantillonnage.h"
#include "ParamBodshift.h"
#include "SortiesModule.h"
#include "Voie.h"

// Per-voice frequency shifter: the input is band-limited by an elliptic
// low-pass, split into a quadrature pair by two all-pass chains, and the pair
// is multiplied by a quadrature sine pair. Their sum is the input moved up by
// the shift, their difference the input moved down, a third output mixes the
// two. Up to three inputs modulate the shift.
class CBodshift
{
public:
    // Command codes.
    static constexpr long kCodeReglage = 34;     // shift frequency, modulation range, mix
    static constexpr long kCodeNbrVoies = 35;    // voice count
    static constexpr long kCodeEtatVoie = 36;    // state of one voice slot
    static constexpr long kCodeQuantites = 37;   // modulation amounts 1..3

    // Ports.
    static constexpr long kPortAudio = 1;
    static constexpr long kPortMod1 = 2;         // 2..4: shift modulation 1..3
    static constexpr long kPortA = 5;            // input shifted up
    static constexpr long kPortB = 6;            // input shifted down
    static constexpr long kPortM = 7;            // mix of A and B

    static constexpr long kNbrMods = 3;
    static constexpr long kOrdreEntree = 8;      // order of the input low-pass
    static constexpr long kNbrSections = 5;      // first-order sections per all-pass chain

    CBodshift() = default;

    long Init(ParamBodshift* param, long code, float sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamBodshift* param, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }
    void GestionBodshift();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

    // The steps of one voice's processing, each on its own.
    float Filtrage_Entree(float x, long voie);       // input low-pass, one sample
    float Multiplication1(float entree, long voie);  // advance the cosine phase, multiply
    float Multiplication2(float entree, long voie);  // advance the sine phase, multiply
    // Per-block modulation sum (amounts times first samples of the plugged
    // inputs); returns it and leaves it as the block's modulation value.
    float TraitBufferModulationFmLente(long voie);
    // 2x interpolation (two values, sortie[0] first in time) and decimation
    // (one value from a pair) with the shared 66-tap filter, on two signal
    // paths with a history per voice; a voice falling silent clears them.
    void SurEchantillonnage2_1(float x, float* sortie, long voie);
    void SurEchantillonnage2_2(float x, float* sortie, long voie);
    float SousEchantillonnage2_1(const float* paire, long voie);
    float SousEchantillonnage2_2(const float* paire, long voie);

    // Past inputs x1..x8 and outputs y1..y8 of the input low-pass (x1 newest).
    struct EtatFiltre
    {
        double x1 = 0.0, x2 = 0.0, x3 = 0.0, x4 = 0.0, x5 = 0.0, x6 = 0.0, x7 = 0.0, x8 = 0.0;
        double y1 = 0.0, y2 = 0.0, y3 = 0.0, y4 = 0.0, y5 = 0.0, y6 = 0.0, y7 = 0.0, y8 = 0.0;
    };
    // Previous input e and output s of each all-pass section.
    struct EtatPasseTout
    {
        double e1 = 0.0, e2 = 0.0, e3 = 0.0, e4 = 0.0, e5 = 0.0;
        double s1 = 0.0, s2 = 0.0, s3 = 0.0, s4 = 0.0, s5 = 0.0;
    };

private:
    struct Voix
    {
        long etat = kEtatVoieRepos;
        bool actif = true;
        EtatFiltre filtre;
        EtatPasseTout passeTout[2];  // 0: in-phase chain, 1: quadrature chain
        float phaseCos = 0.0f;
        float phaseSin = 0.0f;
        // The shift each voice is gliding along: voices modulated to
        // different shifts must not drag each other's value around.
        double cible = 0.0;
        double decalage = 0.0;
        float increment = 0.0f;  // table points per sample
    };

    EntreeModule* Entree(long port);
    bool TraitBufferModulationFm(long voie);
    double Cible(float modulation, double precedente) const;
    float Avance(float phase, float increment) const;
    float Replie(float phase) const;
    float LitSinus(float phase) const;
    void Lisse(Voix& vx, double cible) const;
    void EteintVoie(long voie);
    void Traitement(long voie);

    float frequenceEch_ = 44100.0f;
    double lissage_ = 0.0;      // one smoothing step, 0.06 ms time constant at the Init rate
    double pointsParHz_ = 0.0;  // table points per sample for 1 Hz

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    long nbrEchGarde_ = kNbrEchGardeDefaut;

    float frequence_ = 0.0f;
    float quantites_[kNbrMods] = {1.0f, 1.0f, 1.0f};
    long gamme_ = 1;
    float mixage_ = 0.5f;
    double base_ = 100.0;  // smoothed base shift, shared by all voices

    std::vector<float> modulation_;  // one buffer length; only [0] in the per-block case

    const float* sinus_ = nullptr;
    long nbrPoints_ = 0;  // points in one period; the table holds one more
    std::vector<float> sinusPropre_;

    // Resampling histories per voice: interpolation and decimation of paths 1 and 2.
    enum : long { kSur1 = 0, kSur2 = 1, kSous1 = 2, kSous2 = 3, kNbrHistoriques = 4 };
    std::vector<float> memoireRechantillonnage_;
    HistoriqueRechantillonnage historiques_[kNbrVoiesMax][kNbrHistoriques];

    SortiesModule sorties_;
    EntreeModule entreeAudio_;
    EntreeModule entreesMod_[kNbrMods];
    Voix voix_[kNbrVoiesMax];
};

static_assert(ContratModuleCommutable<CBodshift, ParamBodshift>::kSuivi);
