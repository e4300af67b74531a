#pragma once
#include <juce_graphics/juce_graphics.h>

#include "ManifesteBitmaps.h"

// The on-screen keyboard's images: ivory white keys, dark black keys, and
// both lit amber when held, so that a held key reads at a glance.
namespace dessinClavier
{
// The background: the upper parts of every white key with the black keys
// at rest in their slots, the lower parts left to the key images.
void DessineFond(juce::Image& image, const bitmaps::EntreeManifeste& e);
// A white key, whole or its lower part: at rest, held, held beside a held
// neighbour on its left.
void DessineBlanche(juce::Image& image, const bitmaps::EntreeManifeste& e, int n);
// A black key: at rest, held.
void DessineNoire(juce::Image& image, const bitmaps::EntreeManifeste& e, int n);

// The keys' colours: at rest and held.
const juce::Colour kIvoire(236, 232, 220);
const juce::Colour kAmbre(255, 184, 72);
const juce::Colour kEbene(26, 24, 30);
const juce::Colour kEbeneAllumee(232, 150, 48);
} // namespace dessinClavier
