#pragma once
#include <algorithm>
#include <cmath>

#include "COscillateur.h"
#include "ConstantesOscillateur.h"

// The oscillator's per-sample steps, forced inline into the generator loop
// (COscillateurGeneration.cpp, the only file that includes this one).

inline long COscillateur::Echantillon(long v, EtatVoie& s, long i)
{
    long w = s.ecriture;
    if (s.escalier)
        i = PasEscalier(v, s, i, w);
    if (s.triangle && gammeBasse_ != 0)
        PasTriangleBas(v, s, w);
    if (s.sinus && (s.dernierSaut < 0 || w == s.dernierSaut))
        PasSinus(v, s, w);
    if (w == s.dernierSaut)
        s.dernierSaut = -1;

    s.ecriture = (w + 1) & masque_;
    return i;
}

inline long COscillateur::PasEscalier(long v, EtatVoie& s, long i, long& w)
{
    // The position in table points, from the phase before this sample's
    // step: needed for the sync stream and hard sync every sample, and
    // otherwise only when a jump is placed.
    const double mn = static_cast<double>(s.M - s.N);
    const double phaseAvant = s.phase;
    const double decalageSegment = s.premierSegment ? 0.0 : static_cast<double>(s.N);
    const auto position = [&] {
        return static_cast<int64_t>(mn * (0.5 - phaseAvant) + 0.5 + decalageSegment) + P_;
    };
    BufferAudio* maitre = entrees_[kEntreeSynchro - kEntreeFm1].Slot(v);
    const bool synchro = s.modeSynchro >= 1 && maitre != nullptr;
    const bool positionsLues = s.anneauPositions || synchro;
    if (positionsLues)
        s.position = position();
    s.phase -= s.k;
    // The threshold of the segment the step started in, before a sync reset
    // can change segment.
    const double seuil = s.premierSegment ? s.seuilHaut : s.seuilBas;
    Saut saut{};
    bool placer = synchro && SautSynchro(*maitre, s, i, saut);
    if (!placer && s.phase <= seuil && s.attente != 2)
        placer = SautNaturel(s, saut);

    if (placer)
    {
        if (!positionsLues)
            s.position = position();
        PlaceSaut(v, s, w, saut);
        Rembobine(v, s, w, saut.recul);
        i -= saut.recul;
        AppliqueChangements(s);
    }
    AjouteEscalier(v, s, w);
    return i;
}

inline bool COscillateur::SautSynchro(BufferAudio& maitre, EtatVoie& s, long i, Saut& saut)
{
    // A rewind can take the index back past the guard chosen at Init
    // (after a change to a lower rate); never read before either
    // stream's history.
    const long histoire = std::min(garde_, maitre.nbrEchGarde);
    const long iy = std::max(i, -histoire);
    const long iyp = std::max(i - 1, -histoire);
    const int64_t y = maitre.adrFlux[iy];
    const int64_t yp = maitre.adrFlux[iyp];
    const int64_t z = static_cast<int64_t>(static_cast<double>(maitre.periode) * produitEchP_ * 0.25 + 0.5);
    // A reset that arrives while a jump is pending is left unread: the
    // pending jump's rewind produces this sample again, and the reset
    // is taken then. Restarting the delay instead would starve a slave
    // whose master's period is shorter than the delay.
    if (s.attente == 0 && yp - y > z && y < z && y > -ConstantesOscillateur::kPositionsMinSynchro * P_)
    {
        maitre.adrFlux[iyp] = kFluxVide;
        if (s.modeSynchro != 2 || static_cast<float>(s.position) > 0.75f * static_cast<float>(s.M))
        {
            s.attente = 2;
            s.compteur = 1;
            s.phaseSynchro = static_cast<double>(y) * s.g + s.phase;
        }
        return false;
    }
    if (s.attente != 2 || s.compteur <= 0)
        return false;
    if (s.compteur < S4_ + 1)
    {
        ++s.compteur;
        return false;
    }
    s.compteur = 0;
    saut.hauteurScie = static_cast<float>(0.5 - s.phaseSynchro);
    saut.hauteurCarre = 0.5 - s.niveauCarre;
    s.premierSegment = true;
    saut.decalagePosition = s.position - (y <= (S4_ + 1) * P_ ? y : 0);
    saut.decalageTable = T_ / 2;
    saut.recul = S4_ + 1;
    return true;
}

inline bool COscillateur::SautNaturel(EtatVoie& s, Saut& saut)
{
    if (s.compteur < S4_)
    {
        s.attente = 1;
        ++s.compteur;
        return false;
    }
    s.compteur = 0;
    saut.recul = S4_ + 1;
    if (!s.premierSegment)
    {
        s.premierSegment = true;
        saut.hauteurScie = 1.0f;
        saut.hauteurCarre = 0.5 - s.niveauCarre;
        saut.decalagePosition = s.M;
        saut.decalageTable = T_ / 2;
    }
    else
    {
        s.premierSegment = false;
        saut.hauteurScie = static_cast<float>(s.rapportLargeur);
        saut.hauteurCarre = -0.5 - s.niveauCarre;
        saut.decalagePosition = 0;
        saut.decalageTable = T_ / 2 - s.N;
    }
    return true;
}

inline void COscillateur::Rembobine(long v, EtatVoie& s, long& w, long recul)
{
    // The samples since the jump are produced again with the parameters now
    // in force: each step is taken back out of the rings.
    float* a = Anneau(ConstantesOscillateur::kAnneauScie, v);
    float* b = Anneau(ConstantesOscillateur::kAnneauCarre, v);
    int64_t* e = AnneauPositions(v);
    for (long r = 0; r < recul; ++r)
    {
        s.phase = static_cast<float>(s.phase + s.k);
        s.position -= P_;
        w = (w - 1) & masque_;
        if (s.anneauScie)
            a[w] = static_cast<float>(a[w] - s.phase);
        if (s.anneauPositions)
            e[w] = s.position;
        if (s.anneauCarre)
            b[w] -= s.niveauCarre;
    }
}

inline void COscillateur::AppliqueChangements(EtatVoie& s)
{
    // A new width waits for the cycle's start; a new pitch is taken at any jump.
    if (s.premierSegment && s.largeurChangee)
    {
        s.largeurAppliquee = s.largeurLissee;
        s.largeurChangee = s.frequenceChangee = false;
        s.periode = 1.0 / s.frequence;
        CalculParametres(s);
    }
    if (s.frequenceChangee)
    {
        s.frequenceChangee = false;
        s.periode = 1.0 / s.frequence;
        CalculParametres(s);
    }
}

inline void COscillateur::AjouteEscalier(long v, EtatVoie& s, long w)
{
    if (s.anneauScie)
        Anneau(ConstantesOscillateur::kAnneauScie, v)[w] += static_cast<float>(s.phase);
    if (s.anneauCarre)
        Anneau(ConstantesOscillateur::kAnneauCarre, v)[w] += s.niveauCarre;
    if (s.anneauPositions)
        AnneauPositions(v)[w] = s.position;
}

inline void COscillateur::PasTriangleBas(long v, EtatVoie& s, long w)
{
    s.triBas = s.premierSegment ? s.triBas + s.penteTri : s.phase;
    Anneau(ConstantesOscillateur::kAnneauTriangle, v)[w] = static_cast<float>(s.triBas);
}

inline void COscillateur::PasSinus(long v, EtatVoie& s, long w)
{
    s.phaseSinus += s.pasSinus;
    const double taille = static_cast<double>(tailleSinus_);
    if (s.phaseSinus > taille - 1.0)
        s.phaseSinus -= taille * std::ceil((s.phaseSinus - (taille - 1.0)) / taille);
    Anneau(ConstantesOscillateur::kAnneauSinus, v)[w] = LitTableIndex(sinus_, tailleSinus_ + 1, s.phaseSinus);
}
