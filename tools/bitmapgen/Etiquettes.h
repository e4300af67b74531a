#pragma once
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

// The words printed on the panel images: each control's label beside it
// and each module's title, laid out from the same inventories the pages
// and modules build their controls from. A label goes where it covers no
// control and no other label, below its control first; a row of like
// controls with no room for each label shares one heading; a label with
// no room in full takes its short form.
namespace etiquettes
{
struct Etiquette
{
    int bitmap;                 // the image it is printed on
    juce::Rectangle<int> zone;  // where, in that image's pixels; empty: no room found
    std::string texte;
    bool titre;                 // a module title: bold
    // The controls it names, each in the pixels of the panel that holds it
    // (the content panel, or a rack module's face): one, or a row under a
    // heading; none for a title.
    std::vector<juce::Rectangle<int>> nommes;
};

// The font every label is printed in, and the sizes of its two styles.
constexpr const char* kPolice = "DejaVu Sans";
constexpr float kTailleEtiquette = 8.0f;
constexpr float kTailleTitre = 8.0f;
const juce::Colour kEncre(240, 236, 224);

// The narrowest a label is squeezed to fit its place.
constexpr float kSerrageMin = 0.85f;

std::vector<Etiquette> Toutes();
juce::Font Police(bool titre);
// Prints the labels of image `id` on it.
void Imprime(juce::Image& image, int id);
// The label a control shows from its inventory name: the part after a
// member's number, or the name without its module's number, its joined
// words apart ("AttackTime Vca1" reads "Attack Time").
std::string Libelle(const char* nom, int numero);
} // namespace etiquettes
