#pragma once
#include <cstdint>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "EntreeModule.h"
#include "ParamSequenceur.h"
#include "SortiesModule.h"
#include "Voie.h"

// The rack's 8-step sequencer, one instance for all voices. Each step holds
// three row values, a length in clock ticks, a successor, a tie and a repeat
// flag. Outputs are block-rate and shared: written once per block into
// slot 0, which every reader takes.
class CSequenceur
{
public:
    static constexpr long kNbrPas = 8;
    static constexpr long kNbrLignes = 3;
    static constexpr long kNbrSortiesValeur = 4;
    static constexpr long kPasAleatoire = 8;  // successor value: a random step
    static constexpr long kFinSequence = -1;  // successor value: the sequence ends

    // Output ports: rows 1..3 and the row-switching output 4, the step
    // trigger, the gates of steps 1..8 (58..63 are no outputs).
    static constexpr long kPortSortie1 = 53;
    static constexpr long kPortTrigg = 57;
    static constexpr long kPortGatePas1 = 64;
    // Trigger input ports.
    static constexpr long kPortDepart = 32;
    static constexpr long kPortArret = 33;
    static constexpr long kPortHorloge = 34;
    static constexpr long kPortSautPas1 = 35;  // 35..41: jump to steps 1..7
    static constexpr long kPortSautPas8 = 48;
    static constexpr long kPortLigne1 = 49;    // 49..51: output 4 takes row 1..3

    // Command codes of Parametrage.
    static constexpr long kCodeDepart = 16;
    static constexpr long kCodeArret = 17;
    static constexpr long kCodeNbrVoies = 18;
    static constexpr long kCodeReserve = 19;
    static constexpr long kCodeReglages = 20;
    static constexpr long kCodePas = 21;
    static constexpr long kCodePasCourant = 22;
    static constexpr long kCodeLigne = 23;

    long Init(ParamSequenceur* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamSequenceur* param, long code);
    long OnOff() const { return utilisateurs_ > 0 ? 1 : 0; }

    void GestionSequenceur();
    // Output 4's row-switching rule, run after a change to step `pas`.
    void GestionSortie4(long pas);
    // Step-jump and row-select inputs: when the trigger fires, jump to
    // `pas` (0..7) or let output 4 take row `ligne` (0..2). Return 1 when fired.
    long TestTriggPasIn(const BufferAudio* source, long pas, long* precedent);
    long TestTriggLigneIn(const BufferAudio* source, long ligne, long* precedent);

    void SetAdrBufferTrigg(long port, BufferAudio* source, long voie);
    void LibereAdrTrigg(long port, long voie);
    void SetAdrBufferModulation(BufferAudio* source, long voie);
    void LibereAdrModulation(long voie);

    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    // A user of the chord ratios, which have no buffer.
    void DemandeSortieAccord();
    void LibereSortieAccord();

    float GetAccord1() const { return accords_[0]; }
    float GetAccord2() const { return accords_[1]; }
    float GetAccord3() const { return accords_[2]; }
    float GetAccord4() const { return accords_[3]; }
    long GetPasCourant() const { return pas_; }
    void SetUnisson(long unisson) { unisson_ = unisson; }
    void SetNoteZero(long voie);

private:
    enum EntreeTrigg : long
    {
        kEntreeDepart,
        kEntreeArret,
        kEntreeHorloge,
        kEntreeSautPas1,  // 8 entries, steps 1..8
        kEntreeLigne1 = kEntreeSautPas1 + kNbrPas,  // 3 entries, rows 1..3
        kNbrEntreesTrigg = kEntreeLigne1 + kNbrLignes,
    };

    static long EntreeDuPort(long port);
    static bool TestTrigg(const BufferAudio* source, long* precedent);
    void CalculeGlissementsEtTrigg();
    void Demarre();
    void Avance(bool& declenche);
    // GestionSequenceur's steps, in the order a block takes them.
    [[gnu::always_inline]] inline void EffaceSiAttendu();
    [[gnu::always_inline]] inline void DepartEtArret();
    [[gnu::always_inline]] inline bool TickHorloge();
    [[gnu::always_inline]] inline bool TickInterne();
    [[gnu::always_inline]] inline void EntreesLignesEtPas();
    [[gnu::always_inline]] inline void LisseValeurs();
    [[gnu::always_inline]] inline void GestionTriggPas(bool declenche);
    void PrendCibles(long pas);
    void EcritGate(long sortie, int64_t valeur);
    void Libere();

    SortiesModule sorties_;
    EntreeModule entreesTrigg_[kNbrEntreesTrigg];
    long motPrecedent_[kNbrEntreesTrigg] = {};
    EntreeModule entreeModulation_;
    long nbrEntreesPas_ = 0;  // plugged step-jump and row-select slots

    long nbrVoies_ = 0;
    long nbrEchSynthese_ = 0;
    double frequenceEch_ = 0.0;
    double echParMs_ = 0.0;
    double periodeEch_ = 0.0;
    double blocsParMs_ = 0.0;
    double blocsParSeconde_ = 0.0;
    double inverseBloc_ = 0.0;
    double msParBloc_ = 0.0;

    long enMarche_ = 0;
    bool demandeDepart_ = false;
    bool demandeArret_ = false;
    bool tickDeDepart_ = false;  // the start block ticks, whatever the rounding
    double accumulateur_ = 0.0;  // ms
    double periode_ = 0.0;       // ms between ticks
    double f_ = 0.0;             // clock rate, Hz
    float amountFM_ = 0.0f;

    long compteur_[kNbrPas] = {};
    long liaison_[kNbrPas] = {};
    long repetition_[kNbrPas] = {};
    long suivant_[kNbrPas] = {};
    long precedent_[kNbrPas] = {};
    long duree_[kNbrPas] = {};
    float lignes_[kNbrPas][kNbrLignes] = {};
    long pas_ = 0;
    // Stopped by the end marker: the targets hold 0 until a start, a step
    // jump or a set-step command names a step to follow again.
    bool finAtteinte_ = false;
    bool avant_ = false;  // back-and-forth: moving forward
    long allerRetour_ = 0;

    float cibles_[kNbrSortiesValeur] = {};
    float valeurs_[kNbrSortiesValeur] = {};
    float accords_[kNbrSortiesValeur] = {};
    float coefs_[kNbrSortiesValeur] = {};

    // Times of the last command 20, ms; until it arrives the trigger length
    // and the slews keep their Init values.
    bool reglagesRecus_ = false;
    float tempsSustainMs_ = 0.0f;
    float tempsGlissementMs_[kNbrSortiesValeur] = {};
    long dureeTrigg_ = 0;  // blocks
    long compteurTrigg_ = 0;
    bool triggHaut_ = false;

    double aleatoire_ = 0.0;
    double facteurAleatoire_ = 0.0;
    long modeSortie4_ = 0;
    long ligne4_ = 0;  // row R of output 4
    float demiTons_[25] = {};

    long noteZero_ = 0;
    long unisson_ = 0;
    long reserve_ = 0;
    long utilisateurs_ = 0;
    bool effacementEnAttente_ = false;
};

static_assert(ContratModuleCommutable<CSequenceur, ParamSequenceur>::kSuivi);
