#pragma once
#include "CircularFifo.h"

// A note played on the on-screen keyboard, carried from the editor's thread
// (the one producer) to the audio thread (the one consumer).
struct NoteClavier
{
    int touche;   // key 0..127, -1 all notes
    int velocite; // 0 note off
    int canal;
};

// When the ring is full the note is dropped: this many unplayed notes mean
// the audio is not running.
constexpr uint32_t kNotesClavierEnAttente = 256;

using AnneauNotes = CircularFifo<NoteClavier, kNotesClavierEnAttente>;
