#pragma once
#include "VstAbi.h"

// What a target loaded, played as a host plays it: a note, then one block,
// through the plug-in's AEffect record only. Every sample must be finite.
namespace FuzzJeu
{
constexpr int kFrames = 64;

// Sets the rate and block size and starts processing, as a host does once.
void Demarre(AEffect* effet);
void JoueUnBloc(AEffect* effet);
} // namespace FuzzJeu
