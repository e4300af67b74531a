#pragma once

// Parameter names: the short names the host lists for automation and the
// long names the editor shows. Both are fixed tables keyed by index.
constexpr int kNbrNomsCourts = 344;       // indices 0..343, the host-visible ones
constexpr int kNbrNomsLongsDirects = 412; // indices 0..411 are all named
constexpr int kLongueurMaxNomLong = 26;   // "Amount Vowel FormantFilter"

// Short name of 0..343; nullptr for any other index.
const char* NomCourt(int index);
// Long name; the empty text for an unnamed index, above 1028 or negative.
const char* NomLongParametre(int index);
