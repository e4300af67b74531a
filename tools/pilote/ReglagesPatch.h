#pragma once

#include "PiloteMoteur.h"

// What the driver's patches share: the jacks they plug and the envelope they
// set. Jack numbers are the engine's (output and input jacks apart).
namespace ReglagesPatch
{
// Output jacks.
constexpr long kOsc1Scie = 0;
constexpr long kOsc2Scie = 5;
constexpr long kOsc2Carre = 6;
constexpr long kOsc3Carre = 11;
constexpr long kFiltre1Sortie = 45;
constexpr long kAdsr3Sortie = 51;
constexpr long kMixe1Sortie = 57;
constexpr long kGateClavier = 77;
constexpr long kLfo1Sinus = 94;
// Input jacks.
constexpr long kFiltre1Coupure1 = 80;
constexpr long kFiltre1Coupure2 = 81;
constexpr long kFiltre1Entree = 84;
constexpr long kMixeEntree0 = 100;
constexpr long kVca1Entree = 132;
constexpr long kVca2Entree = 133;
constexpr long kAdsr1Trigg = 136;
constexpr long kAdsr3Trigg = 138;

// An envelope with no slope segment, no loop and no infinite release, sent
// with its command code (CodeZelk::kAdsr1..kAdsr8).
void Enveloppe(PiloteMoteur& p, long code, float attaqueMs, float decayMs, float sustain, float releaseMs);
}  // namespace ReglagesPatch
