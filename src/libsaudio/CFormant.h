#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamFormant.h"
#include "SortiesModule.h"
#include "Voie.h"

// Per-voice formant (vowel) filter: four peak/dip biquads in series, set band
// by band or from five vowel presets, each band's frequency, gain and
// resonance modulated per voice, coefficient changes gliding over 5 ms.
class CFormant
{
public:
    // Command codes.
    static constexpr long kCodeNbrVoies = 132;    // voice count
    static constexpr long kCodeEtatVoie = 134;    // state of one voice slot
    static constexpr long kCodeBande = 135;       // frequency, gain and resonance of one band
    static constexpr long kCodeModBande = 136;    // modulation amounts of one band
    static constexpr long kCodeVoyelle = 137;     // vowel position and its modulation amount

    // Ports.
    static constexpr long kPortAudio = 1;
    static constexpr long kPortModFrequence = 2;  // 2..5: bands 0..3
    static constexpr long kPortModGain = 6;       // 6..9: bands 0..3
    static constexpr long kPortModResonance = 16; // 16..19: bands 0..3
    static constexpr long kPortModVoyelle = 20;
    static constexpr long kPortSortie = 21;       // the engine's number; any port gives the output

    static constexpr long kNbrBandes = 4;
    static constexpr long kNbrPresets = 5;

    CFormant() = default;

    long Init(ParamFormant* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamFormant* param, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }
    void GestionFormant();

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferInput(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

    // The band's settings as the last commands left them (not the modulated
    // values); the editor draws its response curve from them.
    void GetFilter(long bande, float* frequence, float* gain, float* resonance) const;

    // Loads the preset of the current vowel position into every voice and
    // enables all bands.
    void GestionVoyelle();

    // Table lookups, clamped at the table's bounds.
    float Puissance512(float x) const { return LitTable(tables_[kTable512], x); }
    float Puissance10(float x) const { return LitTable(tables_[kTable10], x); }
    float Tan(float x) const { return LitTable(tables_[kTableTan], x); }

private:
    // A lookup table, lent by the engine or built by the module. dernier is
    // the highest index a lookup may read: a table built here carries one
    // point more, the value at its upper bound, so that arguments in the last
    // step interpolate towards it instead of reading past the end.
    struct Table
    {
        const float* adr = nullptr;
        long dernier = 0;
        double borneInf = 0.0;
        double borneSup = 0.0;
        double echelle = 0.0;
        double decalage = 0.0;
        std::vector<float> propre;
    };
    enum : long { kTable512 = 0, kTable10 = 1, kTableTan = 2, kNbrTables = 3 };

    struct Reglage
    {
        float frequence = 100.0f;  // Hz
        float gain = 0.0f;         // dB
        float resonance = 1.0f;    // Q
    };
    struct Modulation
    {
        float frequence = 0.0f;
        float gain = 0.0f;
        float resonance = 0.0f;
    };
    // Coefficients in the order b0, b1, b2, a1, a2.
    struct EtatBande
    {
        bool validee = false;                // band runs for this voice
        long marque = kEtatVoieRepos;        // kEtatVoieSonne once the coefficients were set
        float derFrequence = 100.0f;         // effective values of the last computation
        float derGain = 0.0f;
        float derResonance = 1.0f;
        double cible[5] = {};
        double courant[5] = {};
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    };

    static float LitTable(const Table& t, double x);
    void PrendTable(Table& t, const DescripteurTable& d, std::vector<float> (*construit)(), double borneInf,
                    double borneSup);
    EntreeModule* Entree(long port);
    void DebrancheEntrees();
    void ChargePreset(Reglage* reglages, long preset);
    void ChargePresetPartout(long preset);
    void ValideBandes(long voie);
    void CalculCoefficient(double* coef, float frequence, float gain, float resonance) const;
    void TraiteVoie(long voie);
    void FiltreBande(long voie, long bande, float* ech);
    // FiltreBande's steps: the band's setting under its modulation inputs,
    // its coefficients, then the block through the biquad, gliding to new
    // coefficients or with settled ones.
    struct HistoriqueBande
    {
        double x1, x2, y1, y2;
    };
    // One sample through the biquad with coefficients b0, b1, b2, a1, a2.
    [[gnu::always_inline]] static inline double PasBiquad(HistoriqueBande& h, double x, double b0, double b1,
                                                          double b2, double a1, double a2);
    [[gnu::always_inline]] inline Reglage ReglageEffectif(long voie, long bande) const;
    [[gnu::always_inline]] inline void MajCoefficients(EtatBande& e, const Reglage& x) const;
    [[gnu::always_inline]] inline void FiltreGlissant(EtatBande& e, HistoriqueBande& h, float* ech) const;
    [[gnu::always_inline]] inline void FiltreFixe(const EtatBande& e, HistoriqueBande& h, float* ech) const;

    float frequenceEch_ = 44100.0f;
    double glisse_ = 0.0;  // per-sample glide coefficient, 5 ms time constant

    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;
    long nbrEchGarde_ = kNbrEchGardeDefaut;

    Reglage reglages_[kNbrBandes];  // as the commands left them
    Modulation modulations_[kNbrBandes];
    float voyelleBase_ = 0.0f;
    float modVoyelle_ = 0.0f;
    float voyelleEffective_ = 0.0f;

    Table tables_[kNbrTables];

    SortiesModule sorties_;
    EntreeModule entreeAudio_;
    EntreeModule entreeModFrequence_[kNbrBandes];
    EntreeModule entreeModGain_[kNbrBandes];
    EntreeModule entreeModResonance_[kNbrBandes];
    EntreeModule entreeModVoyelle_;

    long etatVoie_[kNbrVoiesMax] = {};
    bool actif_[kNbrVoiesMax] = {};
    float derVoyelle_[kNbrVoiesMax] = {};
    // Each voice's own band settings: the vowel input of one voice must not
    // retune the others.
    Reglage reglagesVoie_[kNbrVoiesMax][kNbrBandes];
    EtatBande bandes_[kNbrVoiesMax][kNbrBandes];
};

static_assert(ContratModuleCommutable<CFormant, ParamFormant>::kSuivi);
