/*
 * Wraps one engine and feeds it timed note events while rendering. Notes wait in a vector sorted
 * by position, and a cursor marks the first one not yet sent. Rend walks host buffers and lets
 * RendTamponHote call Distribue. Distribue sends every event due by the given position through a
 * record kept for notes only.
 */
#include "PiloteMoteur.h"

#include <algorithm>

#include "CodesZelk.h"
#include "RenduHote.h"

PiloteMoteur::PiloteMoteur() : moteur_(std::make_unique<CModZelk>()) {}

PiloteMoteur::~PiloteMoteur() { moteur_->Fin(); }

long PiloteMoteur::Init(float frequenceEch)
{
    // The engine's Init receives the record with two outputs already set.
    record_.nbrSorties = 2;
    const long resultat = moteur_->Init(&record_);
    // On failure the sample rate is never sent, and the engine's code is returned as is.
    if (resultat != 0)
        return resultat;
    record_.freqEch = frequenceEch;
    moteur_->Parametrage(&record_, CodeZelk::kFrequenceEch);
    return 0;
}

void PiloteMoteur::Evenement(long position, long touche, long velocite)
{
    // Events are kept in time order; equal positions keep the order they came in.
    const EvenementNote e{position, touche, velocite};
    // The search starts at the cursor. An event placed earlier than ones already sent still lands
    // after them and goes out at the next dispatch. upper_bound places it after equal positions.
    const auto place = std::upper_bound(evenements_.begin() + static_cast<long>(prochain_), evenements_.end(), e,
                                        [](const EvenementNote& a, const EvenementNote& b) { return a.position < b.position; });
    evenements_.insert(place, e);
}

void PiloteMoteur::Note(long position, long touche, long velocite, long duree)
{
    Evenement(position, touche, velocite);
    // A duration of 0 puts the note-off at the note-on's position, after it, since equal positions
    // keep their arrival order.
    Evenement(position + duree, touche, 0);
}

// What the shell's TraitEvenement sends for each queued event.
void PiloteMoteur::Distribue(long jusqua)
{
    while (prochain_ < evenements_.size() && evenements_[prochain_].position <= jusqua)
    {
        const EvenementNote& e = evenements_[prochain_++];
        recordNotes_.note = e.touche;
        if (e.velocite > 0)
        {
            // Any velocity above 0 is a note-on; 0 sends a note-off with velocity 0.
            recordNotes_.valeur = CodeZelk::kEvenementNoteOn;
            recordNotes_.velocite = e.velocite;
        }
        else
        {
            recordNotes_.valeur = CodeZelk::kEvenementNoteOff;
            recordNotes_.velocite = 0;
        }
        moteur_->Parametrage(&recordNotes_, CodeZelk::kNote);
    }
}

void PiloteMoteur::Rend(float* gauche, float* droite, long n, long tailleTampon, const float* entreeGauche,
                        const float* entreeDroite)
{
    for (long debut = 0; debut < n; debut += tailleTampon)
    {
        // For example, n = 1000 with tailleTampon = 300 gives buffers of 300, 300, 300 and 100.
        const long taille = std::min(tailleTampon, n - debut);
        // Each buffer's input, offset to that buffer, is pushed before its output is pulled.
        if (entreeGauche != nullptr || entreeDroite != nullptr)
            moteur_->EntreeEchantillons(entreeGauche != nullptr ? const_cast<float*>(entreeGauche + debut) : nullptr,
                                        entreeDroite != nullptr ? const_cast<float*>(entreeDroite + debut) : nullptr,
                                        taille);
        RendTamponHote(*moteur_, gauche + debut, droite + debut, taille, false, position_,
                       [this](long jusqua) { Distribue(jusqua); });
        position_ += taille;
    }
}
