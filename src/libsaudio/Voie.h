#pragma once
// Geometry and voice-state constants shared by every per-voice module.

constexpr long kNbrVoiesMax = 32;           // voice slots of every per-voice module
constexpr long kEtatVoieSonne = 16;         // the voice sounds: render it
constexpr long kEtatVoieRepos = 18;         // the voice is idle
constexpr long kNbrEchSynthese = 44;        // block length in samples, at every rate
constexpr long kNbrEchGardeDefaut = 12;     // guard taken by a module not given the engine's geometry
constexpr long kFluxVide = -300000;         // empty value of a sync-position stream

// Clamps a voice index that arrived from outside into 0..count-1.
inline long BorneVoie(long voie, long nbrVoies)
{
    if (voie < 0)
        return 0;
    if (voie >= nbrVoies)
        return nbrVoies > 0 ? nbrVoies - 1 : 0;
    return voie;
}
