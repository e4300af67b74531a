// Draws every image of the manifest and writes them, PNG encoded, into one
// C++ source that the toolkit compiles in: the plug-in carries its images
// without files beside it. Deterministic: the same manifest always gives
// the same bytes. Colours keep clear of green, so that only pure green
// (the transparent key) is green, with hard edges against it.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <juce_graphics/juce_graphics.h>

#include "DessinClavier.h"
#include "Etiquettes.h"
#include "ManifesteBitmaps.h"

namespace
{
// A colour of the image from its number, never near green.
juce::Colour Teinte(int id, int image)
{
    const auto r = static_cast<juce::uint8>(60 + (id * 37 + image * 50) % 160);
    const auto g = static_cast<juce::uint8>(30 + (id * 11) % 90);
    const auto b = static_cast<juce::uint8>(60 + (id * 53 + image * 30) % 160);
    return juce::Colour(r, g, b);
}

// The scale printed around a knob: a mark per position of a stepped knob,
// eleven (every tenth of the arc) on a continuous one.
constexpr int kMarquesContinues = 11;
constexpr int kPositionsMarqueesMax = 12;
constexpr float kLargeurAnneau = 3.0f; // pixels of the ring the marks stand in
constexpr int kDiametreMarque = 24;    // smaller knobs have no room for a scale

bool SurUneMarque(const bitmaps::EntreeManifeste& e, float px, float py)
{
    const int marques = e.images <= kPositionsMarqueesMax ? e.images : kMarquesContinues;
    for (int m = 0; m < marques; ++m)
    {
        const float t = e.arcDebut + (marques > 1 ? float(m) / float(marques - 1) : 0.5f) * (e.arcFin - e.arcDebut);
        const float dx = -std::sin(t), dy = std::cos(t);
        if (px * dx + py * dy > 0.0f && std::abs(px * dy - py * dx) <= 0.75f)
            return true;
    }
    return false;
}

// A dial on the transparent key with a pointer at the frame's angle along
// the arc, inside a ring of scale marks. Pixels are set one by one, inside
// or out, so that no blended edge comes near green.
void DessineBouton(juce::Image& image, const bitmaps::EntreeManifeste& e, int n, int haut)
{
    const float cx = static_cast<float>(e.centreX == bitmaps::kCentreMilieu ? e.largeur / 2 : e.centreX);
    const float cy = static_cast<float>(e.centreY == bitmaps::kCentreMilieu ? e.hauteurImage / 2 : e.centreY);
    const float exterieur = static_cast<float>(std::min(e.largeur, e.hauteurImage)) / 2.0f - 1.0f;
    const bool echelle = std::min(e.largeur, e.hauteurImage) >= kDiametreMarque;
    const float rayon = echelle ? exterieur - kLargeurAnneau : exterieur;
    const float part = e.images > 1 ? static_cast<float>(n) / static_cast<float>(e.images - 1) : 0.0f;
    const float t = e.arcDebut + part * (e.arcFin - e.arcDebut);
    // t is 0 straight below the centre and grows clockwise on screen.
    const float dx = -std::sin(t);
    const float dy = std::cos(t);
    const juce::Colour cle(0, 255, 0), aiguille(240, 235, 225), cadran = Teinte(e.id, 0), marque(214, 208, 196);
    // One pixel access for the whole frame: the generator runs in every
    // build, sanitised ones included.
    const juce::Image::BitmapData pixels(image, 0, haut, e.largeur, e.hauteurImage, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < e.hauteurImage; ++y)
        for (int x = 0; x < e.largeur; ++x)
        {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float py = static_cast<float>(y) + 0.5f - cy;
            const float long_ = px * dx + py * dy;
            const float travers = std::abs(px * dy - py * dx);
            const float d2 = px * px + py * py;
            juce::Colour c = cle;
            if (d2 <= rayon * rayon)
                c = long_ >= 0.0f && travers <= 1.5f ? aiguille : cadran;
            else if (echelle && d2 <= exterieur * exterieur && d2 >= (rayon + 1.0f) * (rayon + 1.0f) &&
                     SurUneMarque(e, px, py))
                c = marque;
            pixels.setPixelColour(x, y, c);
        }
}

// A wheel: a dark face with a light ridge, at the bottom in the first
// frame and at the top in the last.
void DessineMolette(juce::Image& image, const bitmaps::EntreeManifeste& e, int n, int haut)
{
    const juce::Rectangle<int> cadre(0, haut, e.largeur, e.hauteurImage);
    image.clear(cadre, Teinte(e.id, 0));
    const int course = e.hauteurImage - 4;
    const int y = e.images > 1 ? course - n * course / (e.images - 1) : course / 2;
    image.clear(juce::Rectangle<int>(0, haut + y, e.largeur, 4), juce::Colour(230, 225, 215));
}

void DessineImage(juce::Image& image, const bitmaps::EntreeManifeste& e, int n)
{
    const int haut = n * e.hauteurImage;
    const juce::Rectangle<int> cadre(0, haut, e.largeur, e.hauteurImage);
    switch (e.motif)
    {
    case bitmaps::Motif::Plaque:
        image.clear(cadre, Teinte(e.id, n));
        image.clear(cadre.withHeight(1), juce::Colour(20, 20, 20));
        image.clear(cadre.withTrimmedTop(e.hauteurImage - 1), juce::Colour(20, 20, 20));
        break;
    case bitmaps::Motif::ToucheBlanche:
        dessinClavier::DessineBlanche(image, e, n);
        break;
    case bitmaps::Motif::ToucheNoire:
        dessinClavier::DessineNoire(image, e, n);
        break;
    case bitmaps::Motif::FondClavier:
        dessinClavier::DessineFond(image, e);
        break;
    case bitmaps::Motif::Icone:
        image.clear(cadre, juce::Colour(0, 255, 0));
        image.clear(cadre.reduced(std::min(2, e.largeur / 4), std::min(2, e.hauteurImage / 4)), Teinte(e.id, n));
        break;
    case bitmaps::Motif::Bouton:
        DessineBouton(image, e, n, haut);
        break;
    case bitmaps::Motif::Molette:
        DessineMolette(image, e, n, haut);
        break;
    }
}

// The symbol of an image: "bmp" and the id on five digits.
std::string Nom(int id)
{
    char nom[16];
    std::snprintf(nom, sizeof nom, "bmp%05d", id);
    return nom;
}

juce::MemoryBlock Png(const bitmaps::EntreeManifeste& e)
{
    juce::Image image(juce::Image::RGB, e.largeur, e.hauteurImage * e.images, true);
    for (int n = 0; n < e.images; ++n)
        DessineImage(image, e, n);
    etiquettes::Imprime(image, e.id);
    juce::MemoryOutputStream sortie;
    juce::PNGImageFormat().writeImageToStream(image, sortie);
    return sortie.getMemoryBlock();
}
// Every label as rows {image, x, y, width, height, "text", control x, y,
// width, height}, one per control it names (a title names none and gives
// an empty control), for the tests that check each shows and that every
// control is named; an empty label rectangle is a label with no room.
bool EcritManifesteEtiquettes(const char* chemin)
{
    std::ofstream fichier(chemin, std::ios::binary | std::ios::trunc);
    fichier << "// Generated by tools/bitmapgen: the labels printed on the panel images.\n";
    for (const etiquettes::Etiquette& e : etiquettes::Toutes())
    {
        std::vector<juce::Rectangle<int>> nommes = e.nommes;
        if (nommes.empty())
            nommes.emplace_back();
        for (const juce::Rectangle<int>& c : nommes)
            fichier << "{" << e.bitmap << ", " << e.zone.getX() << ", " << e.zone.getY() << ", " << e.zone.getWidth()
                    << ", " << e.zone.getHeight() << ", \"" << e.texte << "\", " << c.getX() << ", " << c.getY() << ", "
                    << c.getWidth() << ", " << c.getHeight() << "},\n";
    }
    return fichier.good();
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: korvane_bitmapgen OUTPUT.cpp LABELS.inc\n");
        return 1;
    }
    std::ostringstream texte;
    texte << "// Generated by tools/bitmapgen from its manifest; do not edit.\n"
          << "#include \"BitmapsEmbarquees.h\"\n\nnamespace\n{\n";
    for (const auto& e : bitmaps::kManifeste)
    {
        const juce::MemoryBlock png = Png(e);
        texte << "const unsigned char " << Nom(e.id) << "[] = {";
        for (size_t i = 0; i < png.getSize(); ++i)
            texte << (i % 24 == 0 ? "\n    " : "") << static_cast<int>(static_cast<juce::uint8>(png[i])) << ",";
        texte << "\n};\n";
    }
    texte << "} // namespace\n\nnamespace VSTGUI\n{\nconst BitmapEmbarquee kBitmapsEmbarquees[] = {\n";
    for (const auto& e : bitmaps::kManifeste)
    {
        const std::string nom = Nom(e.id);
        texte << "    {\"" << nom << "\", " << nom << ", sizeof " << nom << "},\n";
    }
    texte << "};\nconst int kNbrBitmapsEmbarquees = " << static_cast<int>(std::size(bitmaps::kManifeste))
          << ";\n} // namespace VSTGUI\n";
    std::ofstream fichier(argv[1], std::ios::binary | std::ios::trunc);
    fichier << texte.str();
    return fichier.good() && EcritManifesteEtiquettes(argv[2]) ? 0 : 1;
}
