#pragma once
// Where the keys of the on-screen keyboard stand in one octave, in pixels
// from the octave's left edge. The keyboard draws its key images there and
// the image generator paints the background's key edges and black-key slots
// at the same places, so that the two cannot drift apart.
namespace geometrieClavier
{
constexpr int kLargeurOctave = 151;
constexpr int kOctaves = 5;
// The lower band, where white keys have their own lower-part images.
constexpr int kHautBasse = 74;
constexpr int kBasTouche = 122;
// Black keys, from below the keyboard's top line to the lower band.
constexpr int kHautNoire = 1;
constexpr int kBasNoire = 74;

struct Noire
{
    int note, gauche, droite;
};
constexpr Noire kTouchesNoires[] = {{1, 14, 33}, {3, 38, 57}, {6, 79, 98}, {8, 102, 121}, {10, 125, 144}};

// Left edges of the seven white keys, C to B; each ends where the next begins.
constexpr int kGauchesBlanches[] = {0, 21, 43, 64, 86, 107, 129};
constexpr int kDroiteSi = 150;

// The top C after the five octaves.
constexpr int kLargeurDo = 21;
constexpr int kDoHautGauche = 755;
constexpr int kDoHautDroite = 775;
} // namespace geometrieClavier
