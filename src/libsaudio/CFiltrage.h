#pragma once
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "DescripteurTable.h"
#include "EntreeModule.h"
#include "ParamFiltrage.h"
#include "SortiesModule.h"
#include "Voie.h"

// Per-voice multimode filter. Each voice slot runs either a biquad (bell,
// high-pass, low-pass, band-pass, shelves, notch, wire) computed in double
// precision, or one of four ladder types: a 2x oversampled resonant low-pass
// with saturating feedback that can self-oscillate, a four-pole high-pass, and
// a band-pass and band-reject built from one-pole sections. The input is
// delayed by 40 samples; the cutoff takes a slow drift and exponential
// modulation from inputs 13 to 15.
class CFiltrage
{
public:
    // Type codes (any other code passes the signal unchanged).
    static constexpr long kTypeCloche = 4;
    static constexpr long kTypePasseHaut = 5;
    static constexpr long kTypePasseBas = 6;
    static constexpr long kTypePasseBande = 7;
    static constexpr long kTypePlateauHaut = 8;
    static constexpr long kTypePlateauBas = 9;
    static constexpr long kTypeCoupeBande = 10;
    static constexpr long kTypeFil = 11;
    static constexpr long kTypeZelkBas = 12;
    static constexpr long kTypeZelkHaut = 13;
    static constexpr long kTypeZelkBande = 14;
    static constexpr long kTypeZelkCoupe = 15;

    // Input ports.
    static constexpr long kPortFm1 = 13;
    static constexpr long kPortFm2 = 14;
    static constexpr long kPortFm3 = 15;
    static constexpr long kPortResonance = 16;  // Q of the biquads, band width of types 14 and 15
    static constexpr long kPortEntree = 17;     // audio input, for LibereAdrInput

    // Command codes of Parametrage.
    static constexpr long kCmdReglageVoie = 3;
    static constexpr long kCmdEtatVoie = 4;
    static constexpr long kCmdProfondeurs = 5;
    static constexpr long kCmdNbrVoies = 6;
    static constexpr long kCmdToutesVoies = 9;
    static constexpr long kCmdVoiesActives = 10;
    static constexpr long kCmdDerive = 11;

    static constexpr long kRetardEntree = 40;  // samples the output lags the input

    CFiltrage() = default;
    CFiltrage(const CFiltrage&) = delete;
    CFiltrage& operator=(const CFiltrage&) = delete;

    long Init(ParamFiltrage* record, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamFiltrage* record, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }
    void Filtrage();
    void ReStart() {}
    // The ladder's batches on 4-lane vectors even where the processor has
    // AVX, so that tests can hold both widths to the same output.
    void SansAvx() { avx_ = false; }
    // Returns to rest the states that went NaN or infinite; finite ones stay.
    void RepareNonFinis();

    BufferAudio* GetAdrOutput(long voie);
    void LibereAdrOutput(long voie);
    void SetAdrBufferInput(BufferAudio* source, long voie);
    void SetAdrBufferModulation(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

    // Table lookups: linear between neighbouring entries, clamped at the ends.
    float Puissance512(float x) const { return LitTablePuissance(tables_.puissance512, x); }
    float Puissance8(float x) const { return LitTablePuissance(tables_.puissance8, x); }
    float Puissance10(float x) const { return LitTablePuissance(tables_.puissance10, x); }
    float Tan(double x) const;
    float Sinus(double x) const;

    // Prewarped analogue angular frequency of a cutoff in Hz.
    double TransformationFrequence(float cutoffHz) const;
    // Bilinear map of (B2 s^2 + B1 s + B0) / (A2 s^2 + A1 s + A0) with K = 1/(2 fs)
    // into b0, b1, b2, a1, a2.
    static void TransformationBilineaire(const double num[3], const double den[3], double k, double coef[5]);

private:
    enum Famille : long
    {
        kFamilleZelk = 1,
        kFamilleBiquad = 2,
    };

    struct EtatVoie
    {
        long type = 0;
        long typeRendu = 0;
        long famille = 0;
        long familleRendue = 0;
        long etat = 0;
        long rendu = 0;           // 16: rendered in the last block, 18: not
        float consigne = 0.0f;    // set cutoff, Hz
        float lissee = 0.0f;      // smoothed cutoff, Hz
        float resonance = 0.0f;   // Q of the biquads, Qz (0..4) of the ladders
        float gain = 0.0f;        // dB

        // Biquad: current and target b0, b1, b2, a1, a2; histories kept as floats.
        double coef[5] = {};
        double cible[5] = {};
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;

        // Ladder edges and one-pole coefficients.
        float f1 = 0.0f;  // cutoff of 12 and 13, high-pass edge of 14 and 15
        float f2 = 0.0f;  // low-pass edge of 14 and 15
        double p = 0.0, g = 0.0, q = 0.0;

        // Type 12.
        float fz = 0.0f;              // smoothed cutoff, Hz
        float r = 0.0f;               // smoothed feedback amount
        float s[4] = {};              // stage outputs
        float entreePrec[4] = {};     // stage inputs of the previous upsampled sample
        float t = 0.0f;               // saturated feedback
        float xp = 0.0f;              // previous input sample, for the interpolation
        float decU1 = 0.0f, decU2 = 0.0f, decY1 = 0.0f, decY2 = 0.0f;  // decimator

        // Types 13 to 15: high-pass stages (previous input, output), low-pass stages.
        float hpEntree[4] = {};
        float hpSortie[4] = {};
        float pb[4] = {};
    };

    static void VoieAuRepos(EtatVoie& vo);
    static bool EtatNonFini(const EtatVoie& vo);

    struct Tables
    {
        DescripteurTable puissance512, puissance8, puissance10, tangente, sinus;
    };

    void FiltrageVoie(long v);
    void TraitBufferModulationFm(long v);
    void TraitBufferModulationFmRapide(long v);
    float Multiplicateur512(float m) const { return m == 0.0f ? 1.0f : Puissance512(m); }
    void PasseAudio();

    void FiltrageBiquad(long v, EtatVoie& vo, const float* x, float* y);
    void CalculCoefficient(float cutoffHz, float q, float gainDb, long type, double coef[5]) const;

    void RedemarreZelk(EtatVoie& vo, long type);
    void CoefficientsPasseHaut(float f, double& p, double& g) const;
    double PolePasseBas(float f) const;
    // Type 12 runs several voices at once, one per vector lane: the set-up
    // and the upsampled input of each voice go into a lane of the batch, and
    // a full batch (or the last one of the block) is rendered together.
    static constexpr long kLanes = 32;
    void PrepareLowZelk(EtatVoie& vo, const float* x, float* y, bool salve);
    void RendLotZelk();
    void RendLotAvx();
    template <class V>
    void RendLot();
    // Points the lanes past the batch's size at a voice at rest, and gives
    // them zero inputs and unit cutoff factors up to `lanes`.
    void PrepareLot(long lanes, const EtatVoie* e[kLanes]);
    void FiltrageHightZelk(EtatVoie& vo, const float* x, float* y);
    void FiltrageBandeCoupeZelk(long v, EtatVoie& vo, const float* x, float* y, bool coupe);
    template <bool coupe>
    void FiltrageBandeOuCoupe(long v, EtatVoie& vo, const float* x, float* y);
    // The edges of types 14 and 15 for a cutoff, a modulation and an input-16
    // value: the band-pass's high-pass edge sits below the cutoff, the
    // band-reject's above it.
    [[gnu::always_inline]] inline void BordsBande(float consigne, float mod, float i16, bool coupe, float& f1c,
                                                  float& f2c) const;
    // Sets the block's edges and coefficients when they can stay fixed for
    // the block; otherwise leaves them to glide per sample.
    bool FixeBordsBande(EtatVoie& vo, const BufferAudio* b16, bool coupe);

    // Module-wide.
    double rate_ = 44100.0;
    double periode_ = 1.0 / 44100.0;
    double echParMs_ = 44.1;
    float plafond_ = 0.45f * 44100.0f;  // cutoff ceiling 0.45 x rate
    float inversePlafond_ = 1.0f / (0.45f * 44100.0f);
    long nbrVoies_ = 0;
    long synthese_ = 0;
    long garde_ = 0;
    long longueurHistorique_ = 0;  // block + 41
    bool toutesVoies_ = false;
    bool blocLent_ = true;         // the modulation buffer holds one value for the whole block
    double derive_ = 0.0;          // logistic drift generator, within (0, 1)
    float valeurDerive_ = 0.0f;    // smoothed drift, -1..1
    float lissageDerive_ = 0.0f;
    float profondeurDerive_ = 0.0f;
    float profondeurs_[5] = {};
    float largeurBande_ = 0.0f;
    float cs_ = 0.0f;              // per-sample edge smoothing of the ladder types

    EtatVoie voies_[kNbrVoiesMax];
    EntreeModule entree_;
    EntreeModule modulations_[4];  // ports 13..16
    SortiesModule sorties_;

    std::vector<float> historique_;   // per slot: previous sample, 40 pending, block
    std::vector<float> modulation_;   // cutoff modulation, exponent of 512
    // Type-12 batch: upsampled inputs (then outputs) and cutoff factors,
    // lane-interleaved (sample j of lane l at j * kLanes + l).
    std::vector<float> travail_;
    std::vector<float> facteurs_;
    std::vector<double> index512_;  // a voice's power-table indices of its cutoff modulation
    EtatVoie* lotVoies_[kLanes] = {};
    float* lotSorties_[kLanes] = {};
    long lotTaille_ = 0;
    bool avx_ = false;  // the batch runs on 8-lane vectors

    Tables tables_;
    std::vector<float> propre512_, propre8_, propre10_, propreTangente_, propreSinus_;
};

static_assert(ContratModuleCommutable<CFiltrage, ParamFiltrage>::kSuivi);
