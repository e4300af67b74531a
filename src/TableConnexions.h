#pragma once
// Connection parameters: parameter indices 573..797 and the input jack each
// one drives. 190 of the 225 indices are cables; the other 35 are ordinary
// parameters that happen to lie inside the range.

constexpr long kPremierParametreConnexion = 573;
constexpr long kDernierParametreConnexion = 797;
constexpr long kNbrParametresConnexion = kDernierParametreConnexion - kPremierParametreConnexion + 1;  // 225

// The input jack of a connection parameter, -1 for any other index.
long EntreeDuParametre(long index);
