#pragma once
// Figures many tests share, named once: the sample rate the modules' and the
// engine's measured figures were taken at, the engine's block and the guard
// it keeps in front of each block.
#include <limits>

#include "Voie.h"

constexpr long kFe = 44100;             // sample rate, Hz
constexpr long kBloc = kNbrEchSynthese;  // samples the engine renders per block
constexpr long kGarde = 9;              // history samples the engine keeps in front of each block
constexpr double kPi = 3.14159265358979323846;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
