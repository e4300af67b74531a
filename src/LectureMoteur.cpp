/*
 * Copies the engine's read-back into atomics on the audio thread so that other threads can poll it
 * through bounds-checked getters. Pulse flags are sticky: Publie only sets them to 1, and the
 * header's getters exchange them back to 0. Every other value is overwritten on each publish.
 */
#include "LectureMoteur.h"

#include "CModZelk.h"

LectureMoteur::LectureMoteur()
{
    // -1 means no cable, so a poll made before the first Publie finds every jack unplugged.
    for (auto& s : sorties_)
        s.store(-1, std::memory_order_relaxed);
    for (auto& e : entrees_)
        e.store(-1, std::memory_order_relaxed);
}

void LectureMoteur::Publie(CModZelk& moteur)
{
    // Never cleared here. A pulse from any callback stays until EntreeGauche reads it, so a slow
    // poll misses none.
    if (moteur.GetEtatExterneLeft())
        entreeGauche_.store(1, std::memory_order_relaxed);
    if (moteur.GetEtatExterneRight())
        entreeDroite_.store(1, std::memory_order_relaxed);
    for (long n = 0; n < 2; ++n)
        if (moteur.GetEtatLfo(n))
            pulsesLfo_[n].store(1, std::memory_order_relaxed);
    for (long n = 0; n < kNbrSuiveurs; ++n)
        suiveurs_[n].store(moteur.GetEtatSuiveur(n), std::memory_order_relaxed);
    pasSequenceur_.store(moteur.GetPasSequenceur(), std::memory_order_relaxed);
    // One bit per voice, and one store, so a reader sees every voice from the same callback. For
    // example, voices 0 and 3 down give 0b1001, which is 9.
    uint32_t touches = 0;
    for (long v = 0; v < kNbrVoies; ++v)
        if (moteur.GetToucheEnfoncee(v))
            touches |= uint32_t{1} << v;
    touches_.store(touches, std::memory_order_relaxed);
    for (long s = 0; s < kNbrJacksSortie; ++s)
        sorties_[s].store(static_cast<int16_t>(moteur.RetourneConnectionSortie(s)), std::memory_order_relaxed);
    for (long e = 0; e < kNbrJacksEntree; ++e)
        entrees_[e].store(static_cast<int16_t>(moteur.RetourneConnectionEntree(e)), std::memory_order_relaxed);
}

long LectureMoteur::ConnexionSortie(long sortie) const
{
    // An index outside the table reads as -1, the same as an unplugged jack.
    if (sortie < 0 || sortie >= kNbrJacksSortie)
        return -1;
    return sorties_[sortie].load(std::memory_order_relaxed);
}

long LectureMoteur::ConnexionEntree(long entree) const
{
    if (entree < 0 || entree >= kNbrJacksEntree)
        return -1;
    return entrees_[entree].load(std::memory_order_relaxed);
}

long LectureMoteur::Suiveur(long n) const
{
    if (n < 0 || n >= kNbrSuiveurs)
        return 0;
    return suiveurs_[n].load(std::memory_order_relaxed);
}

long LectureMoteur::ToucheEnfoncee(long voie) const
{
    if (voie < 0 || voie >= kNbrVoies)
        return 0;
    // With touches equal to 9 and voie equal to 3, (9 >> 3) & 1 gives 1.
    return (touches_.load(std::memory_order_relaxed) >> voie) & 1u;
}
