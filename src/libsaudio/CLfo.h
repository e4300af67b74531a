#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamLfo.h"
#include "SortiesModule.h"
#include "Voie.h"

// Low-frequency oscillator of the rack. One oscillator serves every voice;
// each voice scales it by its own delay and fade-in. All outputs are
// block-rate: one value per block.
class CLfo
{
public:
    // Output ports.
    static constexpr long kPortSinus = 65;
    static constexpr long kPortCarre = 66;
    static constexpr long kPortScie = 67;
    static constexpr long kPortTriangle = 69;
    static constexpr long kPortSample = 70;
    static constexpr long kPortTrigg = 71;
    // Input ports.
    static constexpr long kPortModulationFm = 71;
    static constexpr long kPortModulationPwm = 72;

    // Command codes of Parametrage.
    static constexpr long kCodeReglages = 1;
    static constexpr long kCodeEtatVoie = 3;
    static constexpr long kCodeNbrVoies = 5;
    static constexpr long kCodeRetrigg = 6;

    long Init(ParamLfo* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamLfo* param, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }

    void GestionLfo();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferModulation(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

    // The editor's LED: 1 once after each pulse (sine wrap, new sample-and-hold
    // value, bottom of the phase machine), then 0 until the next.
    long GetEtat();
    const float* GetAdrTableSinus() const { return tableSinus_; }
    long GetTailleTableSinus() const { return tailleSinus_; }
    void SetNoteZero(long voie);

private:
    void CalculeDerivees();
    void CalculeDelaiFondu();
    void CalculePentes();
    void AvanceMachinePhase(double dt);
    // GestionLfo's steps: the block's rate and width, the sine and the
    // sample-and-hold, the trigger word, then every sounding voice's outputs.
    struct PortsPris
    {
        bool sinus = false, sample = false, carre = false, scie = false, triangle = false, trigg = false;
    };
    void ModulationBloc();
    float PasSinus(double dt);
    void PasSample(double dt);
    void EcritTrigg();
    void EcritVoies(const PortsPris& pris, float valeurSinus);
    double LitModulation(const EntreeModule& entree) const;
    void EcritBloc(long port, long voie, float valeur);

    SortiesModule sorties_;
    EntreeModule entreeFm_;
    EntreeModule entreePwm_;

    std::vector<float> tablePropre_;  // built when the engine lends no table
    const float* tableSinus_ = nullptr;
    long tailleSinus_ = 0;

    long nbrVoies_ = 0;
    long nbrEchSynthese_ = 0;
    double frequenceEch_ = 0.0;
    double periodeEch_ = 0.0;
    double blocsParMs_ = 0.0;
    double dtBloc_ = 0.0;  // seconds per block

    double f_ = 0.0;        // base rate, Hz
    double fCourant_ = 0.0; // rate in force after modulation, Hz
    double periode_ = 0.0;
    long forme_ = 0;

    double largeur_ = 0.0;          // base symmetry b
    double largeurCourante_ = 0.0;  // symmetry in force
    double largeurAttente_ = 0.0;   // modulated symmetry waiting for the next bottom
    bool largeurEnAttente_ = false;

    // Phase machine: ramp p, triangle q, rising flag u, slopes and top threshold.
    double rampe_ = 0.0;
    double triangle_ = 0.0;
    long montee_ = 0;
    double penteDescente_ = 0.0;
    double penteMontee_ = 0.0;
    double seuilBas_ = -1.0;
    double seuilHaut_ = 0.0;

    float phaseSinus_ = 0.0f;  // in table points

    double valeurSample_ = 0.0;
    double facteurSample_ = 0.0;
    float tempsSample_ = 0.0f;
    float periodeSample_ = 0.0f;

    float delaiMs_ = 0.0f;  // delay and fade-in of the last command 1
    float fonduMs_ = 0.0f;
    double coefFondu_ = 1.0;
    long delaiBlocs_ = 0;
    float amountFM_ = 0.0f;
    float amountPWM_ = 0.0f;
    long pulse_ = 0;
    long noteZero_ = 0;

    long etat_[kNbrVoiesMax] = {};
    long compteurDelai_[kNbrVoiesMax] = {};
    float fondu_[kNbrVoiesMax] = {};
};

static_assert(ContratModuleCommutable<CLfo, ParamLfo>::kSuivi);
