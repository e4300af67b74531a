#pragma once
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "AKeyboard.h"
#include "InventaireClavier.h"
#include "InventaireConception.h"
#include "InventaireSequenceur.h"
#include "StylesPartages.h"

// Where each control of the three pages stands, from the inventories the
// pages build from and the sizes of the looks they use: for the image
// generator that prints their labels, and for the window test that
// compares them one by one on the screen.
namespace zonesPages
{
using R = juce::Rectangle<int>;

inline PageRows::Size Taille(const stylesPartages::KnobLook& l)
{
    return {l.width, l.height};
}

inline PageRows::Size Taille(const stylesPartages::SwitchLook& l)
{
    return {l.width, l.height};
}

// The sequencer page's zones, with the looks the editor shares with every
// page: the phaser's knob, the step lamp and the direction switch.
template <typename F>
void ChaqueZoneSequenceur(F f)
{
    using stylesPartages::kKnobLooks;
    using stylesPartages::kSwitchLooks;
    inventaireSequenceur::ChaqueZone(Taille(kKnobLooks[0]), Taille(kSwitchLooks[1]), Taille(kSwitchLooks[5]), f);
}

// The keyboard page's zones, with the keyboard's size and the detune knob's
// shared look.
template <typename F>
void ChaqueZoneClavier(F f)
{
    inventaireClavier::ChaqueZone({AKeyboard::kLargeur, AKeyboard::kHauteur}, Taille(stylesPartages::kKnobLooks[5]), f);
}

// Member `membre` of a design-page line, in page pixels; its size from
// its place or its look.
R ZoneConception(const inventaireConception::Ligne& l, int membre);

// Every control each page places, in page pixels.
std::vector<R> Conception();
std::vector<R> Sequenceur();
std::vector<R> Clavier();
} // namespace zonesPages
