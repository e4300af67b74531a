#pragma once
#include <cstddef>

#include "ParamProgramme.h"

// The value of a parameter as the editor shows it: in the units the engine
// receives (ms, Hz, dB, semi-tones, ratios) or as an option word. Reads the
// asked index and, for a few texts, a second parameter from the record.
// Writes one NUL-terminated text of at most `taille` bytes; an index without a
// text (cables, switches, stored-only slots, out of range) gives "".
void EcritTexteValeur(const ParamProgramme& programme, int index, char* texte, size_t taille);
