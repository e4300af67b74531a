#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "DescripteurTable.h"
#include "EntreeModule.h"
#include "ParamSample.h"
#include "SortiesModule.h"
#include "Voie.h"

// Sample and hold per voice: takes a value of its signal input on its own
// clock (rate modulated exponentially through a 64^x table) or on the rising
// gate of a trigger input, and glides towards it with a one-pole smoothing.
class CSample
{
public:
    static constexpr long kEntreeSignal = 1;
    static constexpr long kEntreeTrigg = 2;
    static constexpr long kEntreeModulation = 3;
    static constexpr long kSortie = 4;

    static constexpr long kCodeNbrVoies = 52;
    static constexpr long kCodeEtatVoie = 54;
    static constexpr long kCodeReglages = 55;

    long Init(ParamSample* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamSample* param, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }

    // 64^x read from the table, clamped to its first and last entries.
    float Puissance64(float x) const;

    void GestionSample();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

private:
    struct Voix
    {
        long etat = kEtatVoieRepos;
        float cible = 0.0f;   // value held
        float valeur = 0.0f;  // output, gliding towards the held value
        float phase = 0.0f;   // clock phase, samples
        int64_t gateVue = 0;  // trigger gate seen in the previous block
        bool actif = true;
    };

    void CalculeGlissement();
    void Efface(Voix& voix, long voie, bool garderCible);
    void Glisse(Voix& voix, float* sortie, long debut, long fin) const;
    void RendTrigg(Voix& voix, long voie, const BufferAudio* entree);
    void RendHorloge(Voix& voix, long voie, const BufferAudio* entree);
    EntreeModule* Entree(long port);

    SortiesModule sorties_;  // port 0: output 4
    EntreeModule signal_;
    EntreeModule trigg_;
    EntreeModule modulation_;
    Voix voix_[kNbrVoiesMax];

    std::vector<float> tablePropre_;  // built when the engine lends no table
    DescripteurTable table_;

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    float frequenceEch_ = 44100.0f;
    float echParMs_ = 44.1f;
    float vitesseBase_ = 1.0f;       // clock rate, Hz
    float tempsGlissement_ = 0.01f;  // ms
    float glissement_ = 0.0f;        // g: 0 holds the output still until the first command 55
    float amountFM_ = 0.0f;
    long syncTrigg_ = 0;
};

static_assert(ContratModuleCommutable<CSample, ParamSample>::kSuivi);
