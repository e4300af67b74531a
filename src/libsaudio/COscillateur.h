#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "DescripteurTable.h"
#include "EntreeModule.h"
#include "ParamOscillateur.h"
#include "ReservePages.h"
#include "SortiesModule.h"
#include "TableCreneau.h"
#include "Voie.h"

// The audio oscillator: per voice a band-limited falling sawtooth and pulse, a
// triangle and a sine, a sync-position stream and a trigger. Each jump of the
// naive sawtooth and pulse is replaced by a tabulated band-limited step placed
// to a fraction of a sample; to place the step's head before the sample where
// the jump is found, every voice writes into small rings a fixed lead ahead of
// where the block is read. Also: exponential and linear FM, PWM, hard sync to
// another oscillator's position stream, a low range for slow modulation, a
// shared voice and a switch that keeps every voice running.
class COscillateur
{
public:
    // Output ports (GetAdrOutput, LibereAdrOutput).
    static constexpr long kSortieScie = 1;
    static constexpr long kSortieCarre = 2;
    static constexpr long kSortieTriangle = 3;
    static constexpr long kSortieSinus = 4;
    static constexpr long kSortieSynchro = 16;  // position stream, typeFlux 1
    static constexpr long kSortieTrigger = 17;  // gate word, typeFlux 2
    // Input ports (SetAdrBufferModulation, LibereAdrInput).
    static constexpr long kEntreeFm1 = 9;   // exponential
    static constexpr long kEntreeFm2 = 10;  // exponential, added
    static constexpr long kEntreeFm3 = 11;  // linear
    static constexpr long kEntreeFm4 = 12;  // exponential, added
    static constexpr long kEntreeFm5 = 13;  // exponential, added
    static constexpr long kEntreePwm1 = 14;
    static constexpr long kEntreePwm2 = 15;  // added
    static constexpr long kEntreeSynchro = 16;  // another oscillator's position stream
    // Command codes (Parametrage).
    static constexpr long kCmdNbrVoies = 2;
    static constexpr long kCmdVoie = 3;            // per voice: state, pitch, width, sync mode, low range
    static constexpr long kCmdPhaseAleatoire = 4;
    static constexpr long kCmdGammeBasse = 5;
    static constexpr long kCmdDerive = 6;
    static constexpr long kCmdProfondeurFm = 7;
    static constexpr long kCmdProfondeurPwm = 8;
    static constexpr long kCmdSourceCommune = 9;
    static constexpr long kCmdSansEffet = 10;
    static constexpr long kCmdNbrVoiesBis = 11;
    static constexpr long kCmdToutesVoies = 12;     // render every voice
    static constexpr long kCmdVoiesActives = 13;    // render the active voices only

    // `code` is not used; `number` (1..9) seeds the chaotic generators.
    long Init(ParamOscillateur* record, long code, long sampleRate, long number);
    void Fin();
    // Lists the rings and outputs of every voice slot with the engine's
    // per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const;
    // New rate, table, P, T, S; guard, lead, ring size and buffers stay.
    void ChgtFreq(float sampleRate);
    long GetNbrEchSynthese() const { return kNbrEchSynthese; }
    long GetNbrEchGarde() const { return garde_; }
    long Parametrage(ParamOscillateur* record, long code);
    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }
    // Renders one 44-sample block of every voice below the count.
    void Synthese();
    void ReStart() {}

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferModulation(long port, BufferAudio* source, long voie);
    void LibereAdrInput(long port, long voie);

    // 16^x from the power table, clamped at its ends (NaN reads the first entry).
    float Puissance16(float x) const { return LitTablePuissance(puissance16_, x); }

private:
    struct EtatVoie
    {
        long etat = kEtatVoieRepos;
        long ecriture = 0;             // write position in the rings
        float frequenceConsigne = 1;   // set pitch, Hz (drift applied per step)
        float frequence = 1;           // current pitch f, Hz
        double periode = 1;            // 1/f, s
        float largeurConsigne = 0;     // set width
        float largeurLissee = 0;       // smoothed width
        float largeurAppliquee = 0;    // width the cycle parameters use
        int64_t M = 0;                 // period, table points
        int64_t N = 0;                 // width point, table points
        double g = 0;                  // 1 / (M - N)
        double k = 0;                  // phase step per sample, P g
        double seuilHaut = 0;          // jump threshold of the first segment
        double seuilBas = 0;           // jump threshold of the second segment
        double rapportLargeur = 0;     // N g: height of the width-point jump
        double phase = 0;              // L: the naive sawtooth
        bool premierSegment = true;    // before the width point
        float niveauCarre = 0;         // naive pulse level
        int64_t position = 0;          // O: table points since the cycle began, plus one sample
        int attente = 0;               // pending jump: 0 none, 1 natural, 2 sync
        long compteur = 0;             // samples counted since the pending jump was found
        double phaseSynchro = 0;       // phase at the master's reset
        long modeSynchro = 0;          // latched sync mode
        long modeSynchroDemande = 0;   // sync mode from command 3
        long dernierSaut = -1;         // ring index of the last jump placed, -1 none
        bool redemarrage = true;
        bool enMarche = false;
        bool frequenceChangee = false;
        bool largeurChangee = false;
        // What this block needs, and what the cycle parameters were last computed for.
        bool escalier = false, triangle = false, sinus = false;
        // Rings written this block: A for the sawtooth, B for the pulse,
        // triangle and trigger, E for the sync stream. A ring nobody reads is
        // neither written nor cleared, and is emptied when a reader comes.
        bool anneauScie = false, anneauCarre = false, anneauPositions = false;
        bool calculEscalier = false, calculTriangle = false, calculSinus = false;
        // Triangle from the pulse: gain, leaky integrator, DC blocker.
        double gainTri = 0, gainTriCible = 0, poleTri = 0, etatTri = 0, poleDc = 0, etatDc = 0;
        double triBas = 0, penteTri = 0;  // low-range triangle value and slope per sample
        double phaseSinus = 0, pasSinus = 0;
    };

    struct Saut
    {
        float hauteurScie;
        double hauteurCarre;
        int64_t decalagePosition;
        int64_t decalageTable;
        long recul;
    };

    void CalculDiscontinuite();
    void ConstantesFrequence(double sampleRate);
    // Init's steps: the ring geometry for the selected step table, the sine
    // and 16^x tables (lent by the engine or built here), the modulation
    // work buffers, the output ports, the rings, and every voice's and
    // generator's starting state.
    void CalculGeometrie();
    void ChoisitTables(const ParamOscillateur& record);
    void InitTravail();
    void InitSorties();
    bool ReserveAnneaux();
    void EtatInitial(long number);
    static long IndexSortie(long port);
    bool Pris(long port, long v) const { return sorties_.Pris(IndexSortie(port), v); }

    void Reinitialise(long v);
    void GenerationOscillateurs(long v);
    void PasGeneration(long v);
    void TraitBufferModulationFm(long v);
    void LitModulationFm(long v, long debut, long fin);
    void TraitBufferModulationWidth(long v);
    bool GestionNote(EtatVoie& s, long i);
    void CalculParametres(EtatVoie& s);
    // CalculParametres' steps: the cycle of the sawtooth and pulse (period
    // and width in table points, phase step, jump thresholds), and a
    // restarted voice's first cycle.
    void CalculEscalier(EtatVoie& s, double w);
    void PremierCycle(EtatVoie& s);
    [[gnu::always_inline]] inline long Echantillon(long v, EtatVoie& s, long i);
    // Echantillon's steps: the sawtooth and pulse (a jump found, placed and
    // the samples since rewound), the low-range triangle, the sine.
    [[gnu::always_inline]] inline long PasEscalier(long v, EtatVoie& s, long i, long& w);
    [[gnu::always_inline]] inline bool SautSynchro(BufferAudio& maitre, EtatVoie& s, long i, Saut& saut);
    [[gnu::always_inline]] inline bool SautNaturel(EtatVoie& s, Saut& saut);
    [[gnu::always_inline]] inline void Rembobine(long v, EtatVoie& s, long& w, long recul);
    [[gnu::always_inline]] inline void AppliqueChangements(EtatVoie& s);
    [[gnu::always_inline]] inline void AjouteEscalier(long v, EtatVoie& s, long w);
    [[gnu::always_inline]] inline void PasTriangleBas(long v, EtatVoie& s, long w);
    [[gnu::always_inline]] inline void PasSinus(long v, EtatVoie& s, long w);
    bool CourseLibrePossible(long v, const EtatVoie& s) const;
    long CourseLibre(long v, EtatVoie& s, long i);
    template <bool kScie, bool kCarre>
    long CourseLibre(long v, EtatVoie& s, long i);
    void PrendAnneaux(long v, EtatVoie& s);
    void PlaceSaut(long v, EtatVoie& s, long w, const Saut& saut);
    float Test1(float hauteur, const EtatVoie& s) const;

    void SortieEch(long v);
    void SortieEchScie(long v);
    void SortieEchCarre(long v);
    void SortieEchTriangle(long v);
    void SortieEchSinus(long v);
    void SortieSynchro(long v);
    void SortieOutTrigg(long v);
    void MiseAZeroFifoCarre(long v);
    // One block of ring places from `debut` (taken modulo the ring size):
    // copied out, or cleared.
    void LitAnneau(const float* anneau, long debut, float* out) const;
    void EffaceAnneau(float* anneau, long debut) const;

    static constexpr long kAnneauxParVoie = 4;  // rings A..D of one voice, side by side
    float* Anneau(int quel, long v) { return anneaux_.Donnees() + (v * kAnneauxParVoie + quel) * tailleAnneau_; }
    int64_t* AnneauPositions(long v) { return anneauE_.Donnees() + v * tailleAnneau_; }

    // Rate and its derived constants.
    double frequenceEch_ = 44100.0;
    double produitEchP_ = 0;      // rate x P
    double moins16SurEch_ = 0;    // -16 / rate
    double c03_ = 0, c1_ = 0, c2_ = 0;
    // Selected step table.
    const TableCreneau* creneau_ = nullptr;
    long P_ = 0, T_ = 0, S_ = 0, S4_ = 0;
    // Geometry.
    long nbrVoies_ = 0;
    long garde_ = 0;
    long avance_ = 0;             // lead: samples a writer must be ahead of the reader
    long tailleAnneau_ = 0;
    long masque_ = 0;
    long lecture_ = 0;            // R: ring index read by the output stage, shared by all voices

    SortiesModule sorties_;
    std::array<EntreeModule, 8> entrees_{};  // ports 9..16
    std::array<EtatVoie, kNbrVoiesMax> voies_{};
    ReservePages<float> anneaux_;     // rings A saw, B pulse, C low-range triangle, D sine
    ReservePages<int64_t> anneauE_;   // ring E: positions

    // Modulation work buffers (guard + block, sample 0 after the guard).
    std::unique_ptr<float[]> travail_;
    float* expo_ = nullptr;
    float* lineaire_ = nullptr;
    float* pwm_ = nullptr;
    bool expoEcrit_ = false, lineaireEcrit_ = false, pwmEcrit_ = false;
    bool fmLente_ = true;             // the last step read its FM inputs once
    std::array<float, 5> profondeurFm_{};
    std::array<float, 2> profondeurPwm_{};

    // Tables: lent by the engine or built here.
    std::vector<float> sinusPropre_;
    std::vector<float> puissance16Propre_;
    const float* sinus_ = nullptr;
    long tailleSinus_ = 0;
    DescripteurTable puissance16_{};

    // Chaotic generators and drift.
    double generateurPhase_ = 0, generateurSaut_ = 0, generateurDerive_ = 0, derive_ = 0;
    long phaseAleatoire_ = 1;
    float lissageDerive_ = 0, profondeurDerive_ = 0;
    long gammeBasse_ = 0;
    bool toutesVoies_ = false;
};

static_assert(ContratModuleCommutable<COscillateur, ParamOscillateur>::kSuivi);
