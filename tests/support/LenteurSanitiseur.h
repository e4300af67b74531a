#pragma once
#include "Sanitiseurs.h"
// How much longer a wall-clock bound of a test may be in a sanitized build:
// the sanitizers slow every step of the code under test several times over,
// and the sanitized suite runs its tests side by side on every core. Bounds
// that speak of what a player sees (a cable redrawn, a swing after a move)
// keep their meaning in the plain build and only stretch here.
#if defined(KORVANE_SOUS_ASAN) || defined(KORVANE_SOUS_TSAN)
constexpr int kLenteurSanitiseur = 8;
#else
constexpr int kLenteurSanitiseur = 1;
#endif
