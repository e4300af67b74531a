#pragma once
#include <algorithm>

#include "BufferAudio.h"

// The oscillator's constants and small helpers, shared by its set-up
// (COscillateur.cpp), its commands (COscillateurCommandes.cpp), its
// generator (COscillateurGeneration.cpp with COscillateurPas.h), its
// modulation inputs (COscillateurModulation.cpp) and its output stage
// (COscillateurSortie.cpp).
namespace ConstantesOscillateur
{
constexpr float kFrequenceMin = 0.0107f;   // Hz: 12 octaves below the lowest key of the low range
constexpr float kFrequenceMax = 20000.0f;  // Hz
constexpr float kLargeurMax = 0.95f;       // widest pulse, so that the second segment never vanishes
constexpr double kLargeurAtteinte = 0.001;  // smoothed width snaps to its target within this
constexpr double kGainAtteint = 1e-4;       // triangle gain snaps to its target within this
constexpr double kFmLineaire = 10000.0;     // Hz per unit of the linear FM input
constexpr double kGainTriangle = 4.0;       // triangle gain at width 0.5 ...
constexpr double kBaseGainTriangle = 6.0;   // ... times 6^(0.5 - width) for other widths
constexpr double kPoleDcInit = 0.99;
constexpr float kLargeurInit = 0.1f;
constexpr long kTailleAnneauPetit = 256;
constexpr long kTailleAnneauGrand = 512;
// A master reset further back than this many table points is an empty word,
// not a position (the empty value is -300000).
constexpr long kPositionsMinSynchro = 30;

// Chaotic generators x := 4 a x (1 - x): start phase, step jitter, drift.
constexpr double kFacteurPhase = 0.999;
constexpr double kFacteurSaut = 0.98;
constexpr double kFacteurDerive = 1.0;
constexpr double kGrainePhase = 0.1;
constexpr double kGraineSaut = 0.01;
constexpr double kGraineDerive = 0.2;
constexpr double kLissageDeriveInit = 2e-6;
constexpr double kProfondeurDeriveInit = 1.0;

// Index of each port in the module's output storage.
constexpr long kIndexScie = 0;
constexpr long kIndexCarre = 1;
constexpr long kIndexTriangle = 2;
constexpr long kIndexSinus = 3;
constexpr long kIndexSynchro = 4;
constexpr long kIndexTrigger = 5;
constexpr long kNbrSorties = 6;

enum Anneau : int
{
    kAnneauScie = 0,
    kAnneauCarre = 1,
    kAnneauTriangle = 2,
    kAnneauSinus = 3,
};

// Clamps that also catch NaN: a broken value from outside falls to the low end.
inline float Borne(float x, float lo, float hi)
{
    if (!(x > lo))
        return lo;
    return x < hi ? x : hi;
}

inline double Logistique(double x, double a, double plancher)
{
    x = 4.0 * a * x * (1.0 - x);
    if (x < plancher)
        return 1e-6;
    if (x > 0.9999999999999)
        return 0.999999;
    return x;
}

// Reads sample i of a source, never before the history the source keeps.
inline float LitEch(const BufferAudio* b, long i)
{
    return b->adrEch[std::max(i, -b->nbrEchGarde)];
}

// A source that carries no float samples (a stream plugged into a float
// input) is read as unplugged rather than dereferenced.
inline const BufferAudio* Flottant(const BufferAudio* b)
{
    return (b != nullptr && b->adrEch != nullptr) ? b : nullptr;
}
}  // namespace ConstantesOscillateur
