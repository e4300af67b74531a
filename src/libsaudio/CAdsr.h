#pragma once
#include <cstdint>

#include "BufferAudio.h"
#include "ContratModule.h"
#include "ParamAdsr.h"
#include "SortiesModule.h"
#include "Voie.h"

// Command codes of the envelope.
constexpr long kCodeAdsrNbrVoies = 52;        // voice count (also the Init geometry code)
constexpr long kCodeAdsrResetVoie = 53;       // one voice off
constexpr long kCodeAdsrParametres = 54;      // times, levels, loop and retrigger options
constexpr long kCodeAdsrReleaseInfinie = 55;  // infinite-release flag

// Output ports; both give the same per-voice envelope buffer.
constexpr long kPortAdsrSortie = 80;
constexpr long kPortAdsrSortieBis = 81;

// Per-voice segment codes (69 and 71 are never entered).
constexpr long kEtatAdsrDebutAttaque = 65;  // one block gliding to 0 before a retriggered attack
constexpr long kEtatAdsrAttaque = 66;
constexpr long kEtatAdsrDecay = 67;
constexpr long kEtatAdsrSustain = 68;
constexpr long kEtatAdsrRelease = 70;
constexpr long kEtatAdsrRepos = 72;          // release finished; the buffer keeps its tail
constexpr long kEtatAdsrEteint = 73;         // off: not rendered
constexpr long kEtatAdsrSlop = 74;

// Five-segment envelope generator (attack, slope, decay, sustain, release)
// with an optional drop to zero before a retriggered attack, a looping mode
// and an infinite release, for 32 voice slots. Each segment is a one-pole
// glide x <- x + (target - x) * c(T), c(T) = 1 - exp(-1 / (T * samples per ms)).
class CAdsr
{
public:
    CAdsr() = default;

    long Init(ParamAdsr* param, long code, long sampleRate);
    void Fin();
    // Lists the output slots with the engine's per-voice memory (after Init).
    void InscritVoies(EngagementVoies& engagement) const { sorties_.InscritVoies(engagement); }
    void ChgtFreq(float sampleRate);
    long Parametrage(ParamAdsr* param, long code);

    // One block of every voice that sounds.
    void GestionAdsr();
    void GestionAdsrEnveloppe();

    long OnOff() const { return sorties_.OnOff() ? 1 : 0; }
    BufferAudio* GetAdrOutput(long port, long voie);
    void LibereAdrOutput(long port, long voie);
    void SetAdrBufferTrigg(BufferAudio* source, long voie);
    void LibereAdrTrigg(long voie);

    // What voice allocation and the block renderer read.
    long SortieEtat(long voie) const;
    long SortieCompteurRelease(long voie) const { return voix_[BorneVoie(voie, kNbrVoiesMax)].compteurRelease; }
    long SortieCompteurActif(long voie) const { return voix_[BorneVoie(voie, kNbrVoiesMax)].compteurActif; }
    float SortieNiveauAdsr(long voie) const { return voix_[BorneVoie(voie, kNbrVoiesMax)].niveau; }
    float SortieEnveloppeAdsr(long voie) const { return SortieNiveauAdsr(voie); }

    // The gate-edge actions, also performed by the block itself; the voice is
    // clamped into 0..count-1.
    void NoteOn(long voie) { Attaque(BorneVoie(voie, nbrVoies_)); }
    void NoteOff(long voie) { Relache(BorneVoie(voie, nbrVoies_)); }
    void SetNoteZero(long voie);

    // Segment renderers: one block of one voice from the named segment,
    // following the segment changes inside the block.
    void MajBufferSortieAttaque(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrAttaque, kBlocNormal); }
    void MajBufferSortieSlop(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrSlop, kBlocNormal); }
    void MajBufferSortieDebutAttaque(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrDebutAttaque, kBlocNormal); }
    void MajBufferSortieDecay(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrDecay, kBlocNormal); }
    void MajBufferSortieSustain(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrSustain, kBlocNormal); }
    // Release to the end of the block, whatever state its end leads to.
    void MajBufferSortieRelease(long voie) { RendVoie(BorneVoie(voie, kNbrVoiesMax), kEtatAdsrRelease, kBlocReleaseEntier); }
    // The current level as first sample, then slope (or decay when L is 1).
    void MajBufferSortieAttaqueCourte(long voie);

    long NbrVoies() const { return nbrVoies_; }

private:
    enum ModeBloc
    {
        kBlocNormal,          // the law follows the state through the block
        kBlocReleaseEntier,   // a release keeps its law when it ends inside the block
        kBlocPremierTenu,     // sample 0 repeats the level, then the law of the state
    };

    struct Voix
    {
        long etat = kEtatAdsrEteint;
        int64_t gatePrecedente = 0;
        float crete = 1.0f;           // attack target of the current note, 1.0..1.05
        float niveau = 0.0f;          // last sample of the previous block
        long bouclage = 0;            // loop option taken at note-on, cleared by a falling gate
        long compteurRelease = 0;     // blocks in release since the note-on
        long compteurActif = 0;       // blocks in any state but off since the note-on
        BufferAudio* trigg = nullptr;
    };

    void Attaque(long v);
    void Relache(long v);
    // One block being rendered: where it stands, the level carried from
    // sample to sample, the state reached and the law rendering next.
    struct Course
    {
        float* s;     // the voice's output block
        long n;       // samples in the block
        long i;       // next sample to write
        double x;     // level: attack and slope carry it in double, the other laws in float
        long etat;    // state reached
        long loi;     // law of the next samples: a state, or kLoiFinRelease
    };
    // A release ending inside the block finishes the block with its own law.
    static constexpr long kLoiFinRelease = -1;

    void RendVoie(long v, long etat, ModeBloc mode);
    // RendVoie's steps: the block's start, then one law per segment, each
    // rendering until the block ends or its segment does.
    [[gnu::always_inline]] inline Course DebutCourse(long v, long etat, ModeBloc mode);
    [[gnu::always_inline]] inline void LoiDebutAttaque(Course& c) const;
    [[gnu::always_inline]] inline void LoiAttaqueOuSlop(Course& c, const Voix& vx) const;
    [[gnu::always_inline]] inline void LoiDecay(Course& c) const;
    [[gnu::always_inline]] inline void LoiSustain(Course& c) const;
    [[gnu::always_inline]] inline void LoiRelease(Course& c, const Voix& vx, ModeBloc mode) const;
    void LitGate(long v);
    float Coefficient(double tempsMs) const;
    void CalculeCoefficients();
    BufferAudio* Sortie(long v) { return sorties_.Buffer(0, v); }

    float freqEch_ = 44100.0f;
    double echParMs_ = 44.1;
    long nbrVoies_ = 1;
    long nbrEchSynthese_ = kNbrEchSynthese;

    float coefDebut_ = 1.0f;    // 0.2 ms glide to zero before a retriggered attack
    float coefAttaque_ = 1.0f;
    float coefSlop_ = 1.0f;
    float coefDecay_ = 1.0f;
    float coefSustain_ = 1.0f;  // 2 ms, so that a change of S glides
    float coefRelease_ = 1.0f;
    float niveauSlop_ = 1.0f;
    float niveauSustain_ = 1.0f;
    // Segment times of the last command 54, ms, bounded to their minimums.
    bool tempsRecus_ = false;
    double tempsAttaqueMs_ = 0.0;
    double tempsSlopMs_ = 0.0;
    double tempsDecayMs_ = 0.0;
    double tempsReleaseMs_ = 0.0;

    long modeTrigg_ = 0;
    long releaseInfinie_ = 0;
    long bouclage_ = 0;
    long retrigg_ = 0;
    long constante_ = 0;
    long noteZero_ = 0;
    bool effacementEnAttente_ = false;

    Voix voix_[kNbrVoiesMax];
    SortiesModule sorties_;
};

static_assert(ContratModuleCommutable<CAdsr, ParamAdsr>::kSuivi);
