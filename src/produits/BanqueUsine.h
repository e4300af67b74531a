#pragma once
#include <cstddef>

// The factory bank "Korvane2 FACTORY", compiled into each build from
// src/produits/Korvane2.kpt (written by tools/usine), and its installation:
// the bank file is placed in the autoload folder of the data root, where the
// first instance's autoloader imports it.
namespace BanqueUsine
{
constexpr const char* kNomFichier = "Korvane2.kpt";

// Writes the bank file into the autoload folder unless the file there already
// holds this build's bank (a file of another size or content, left by a start
// that could not finish writing it, is written again). The file is written
// to a temporary sibling, checked and renamed, so a process that reads it at
// the same time never sees half of it. False when it could not be written.
bool Installe();
}  // namespace BanqueUsine
