#include "DessinClavier.h"

#include "GeometrieClavier.h"

namespace dessinClavier
{
namespace
{
using namespace geometrieClavier;
const juce::Colour kJoint(96, 92, 88);      // the line between two white keys
const juce::Colour kOmbre(208, 202, 190);   // the worn front of a white key
const juce::Colour kReflet(70, 66, 74);     // the front edge of a black key
const juce::Colour kCadre(36, 34, 38);      // the keyboard's top line
constexpr int kHauteurFront = 3;            // pixels of a key's front edge
constexpr int kVueTenue = 1;                // a held key's frame

void Noire(juce::Image& image, juce::Rectangle<int> r, bool tenue)
{
    image.clear(r, tenue ? kEbeneAllumee : kEbene);
    image.clear(r.withTrimmedTop(r.getHeight() - kHauteurFront), tenue ? kEbeneAllumee.darker(0.3f) : kReflet);
}
} // namespace

void DessineFond(juce::Image& image, const bitmaps::EntreeManifeste& e)
{
    image.clear({0, 0, e.largeur, e.hauteurImage}, kIvoire);
    for (int o = 0; o < kOctaves; ++o)
    {
        const int h = o * kLargeurOctave;
        for (int g : kGauchesBlanches)
            image.clear({h + g, 0, 1, e.hauteurImage}, kJoint);
        for (const auto& n : kTouchesNoires)
            Noire(image, {h + n.gauche, kHautNoire, n.droite - n.gauche, kBasNoire - kHautNoire}, false);
    }
    image.clear({kDoHautGauche, 0, 1, e.hauteurImage}, kJoint);
    image.clear({kDoHautDroite, 0, 1, e.hauteurImage}, kJoint);
    image.clear({0, 0, e.largeur, 1}, kCadre);
}

void DessineBlanche(juce::Image& image, const bitmaps::EntreeManifeste& e, int n)
{
    const juce::Rectangle<int> cadre(0, n * e.hauteurImage, e.largeur, e.hauteurImage);
    image.clear(cadre, n >= kVueTenue ? kAmbre : kIvoire);
    image.clear(cadre.withTrimmedTop(e.hauteurImage - kHauteurFront), n >= kVueTenue ? kAmbre.darker(0.2f) : kOmbre);
    image.clear(cadre.withTrimmedLeft(e.largeur - 1), kJoint);
    // A held key sinks below a resting neighbour: a shadow on its left,
    // which a held neighbour does not cast.
    if (n == kVueTenue)
        image.clear(cadre.withWidth(1), kJoint);
}

void DessineNoire(juce::Image& image, const bitmaps::EntreeManifeste& e, int n)
{
    Noire(image, {0, n * e.hauteurImage, e.largeur, e.hauteurImage}, n == kVueTenue);
}
} // namespace dessinClavier
