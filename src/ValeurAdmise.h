#pragma once

// What a parameter index stores when a value arrives. Hosts send 0..1, but
// automation lanes, chunks and preset files from elsewhere do not always,
// and a NaN or an infinity carried through the curves would settle in the
// engine's state and break the sound for good.

// Whether the slot of an index holds a normalised 0..1 value. Cables (an
// output-jack number), the editor's rack slots and the stored-only filter
// choices hold other values and keep their own validation.
bool EstNormalisee(int index);

// The value a normalised index stores: `valeur` clamped into 0..1; a NaN
// keeps `ancienne`, the value the slot held, or takes the index's default
// when the slot held no number either (a damaged chunk).
float ValeurAdmise(int index, float valeur, float ancienne);
