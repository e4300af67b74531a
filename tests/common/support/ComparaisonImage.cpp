/*
 * Compares a rendered image with a reference PNG, or rewrites that reference when
 * KORVANE_UPDATE_REFERENCES is "1". Mesure records each pixel's largest channel difference and
 * sums the mean channel differences. Compare turns these into the share of close pixels, the mean
 * difference and the named regions holding too many far pixels. The image conforms only when all
 * three stay within the class's limits; otherwise the actual image and a grey difference image go
 * into the failure folder, and the message names them.
 */
#include "ComparaisonImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
bool EcritPng(const juce::Image& image, const juce::File& fichier)
{
    fichier.getParentDirectory().createDirectory();
    // JUCE's FileOutputStream keeps an existing file's bytes and writes at its end, so the old
    // file is deleted first for the PNG to replace it rather than follow it.
    fichier.deleteFile();
    juce::FileOutputStream flux(fichier);
    juce::PNGImageFormat png;
    return flux.openedOk() && png.writeImageToStream(image, flux);
}

bool MiseAJourDemandee()
{
    const char* v = std::getenv("KORVANE_UPDATE_REFERENCES");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

// Alpha is ignored. For example, (10,20,30) against (13,20,25) returns 5 and adds 8 to somme.
int Ecart(juce::Colour a, juce::Colour b, int& somme)
{
    const int r = std::abs(int(a.getRed()) - int(b.getRed()));
    const int g = std::abs(int(a.getGreen()) - int(b.getGreen()));
    const int bl = std::abs(int(a.getBlue()) - int(b.getBlue()));
    somme += r + g + bl;
    return std::max(r, std::max(g, bl));
}

// The largest channel difference of every pixel, row by row.
struct Ecarts
{
    int largeur = 0;
    std::vector<int> maxCanal;
    double somme = 0.0; // of the mean channel differences
};

Ecarts Mesure(const juce::Image& actuelle, const juce::Image& attendue)
{
    Ecarts e;
    e.largeur = actuelle.getWidth();
    // Both images are read over the actual image's size, so Compare checks that the sizes match
    // before calling this.
    e.maxCanal.reserve(static_cast<size_t>(actuelle.getWidth() * actuelle.getHeight()));
    for (int y = 0; y < actuelle.getHeight(); ++y)
        for (int x = 0; x < actuelle.getWidth(); ++x)
        {
            int s = 0;
            e.maxCanal.push_back(Ecart(actuelle.getPixelAt(x, y), attendue.getPixelAt(x, y), s));
            // Each pixel adds the mean of its three channel differences, so a sum of 8 adds about
            // 2.67.
            e.somme += s / 3.0;
        }
    return e;
}

long Eloignes(const Ecarts& e, const juce::Rectangle<int>& zone)
{
    long n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); ++y)
        for (int x = zone.getX(); x < zone.getRight(); ++x)
            n += e.maxCanal[static_cast<size_t>(y * e.largeur + x)] > ComparaisonImage::kEcartCanalMax ? 1 : 0;
    return n;
}

juce::Image ImageDifference(const Ecarts& e, int hauteur)
{
    juce::Image difference(juce::Image::RGB, e.largeur, hauteur, true);
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < e.largeur; ++x)
        {
            // Differences are scaled by 4 and clamped, so any channel 64 or more apart shows as
            // white.
            const auto v = static_cast<juce::uint8>(std::min(255, e.maxCanal[static_cast<size_t>(y * e.largeur + x)] * 4));
            difference.setPixelAt(x, y, juce::Colour(v, v, v));
        }
    return difference;
}

// The regions with more far pixels than their size allows.
std::vector<std::string> RegionsDifferentes(const Ecarts& e, const juce::Rectangle<int>& image,
                                            const std::vector<ComparaisonImage::Region>& regions)
{
    std::vector<std::string> differentes;
    for (const ComparaisonImage::Region& r : regions)
    {
        const juce::Rectangle<int> zone = r.zone.getIntersection(image);
        // Small regions still get kPixelsEloignesMin far pixels; larger ones get a share of their
        // area instead.
        const double permis = std::max<double>(ComparaisonImage::kPixelsEloignesMin,
                                               ComparaisonImage::kPartEloigneesRegionMax * zone.getWidth() *
                                                   zone.getHeight());
        if (static_cast<double>(Eloignes(e, zone)) > permis)
            differentes.push_back(r.nom);
    }
    return differentes;
}

std::string Liste(const std::vector<std::string>& noms)
{
    std::string texte;
    for (const std::string& n : noms)
        texte += (texte.empty() ? "" : ", ") + n;
    return texte;
}
} // namespace

ComparaisonImage ComparaisonImage::Compare(const juce::Image& actuelle, const std::string& reference,
                                           const std::string& sortieEchecs, const std::vector<Region>& regions)
{
    ComparaisonImage c;
    const juce::File fichier(reference);
    if (MiseAJourDemandee())
    {
        // In update mode nothing is compared: the result conforms exactly when the write succeeds.
        c.conforme = EcritPng(actuelle, fichier);
        c.partProches = 1.0;
        c.message = "reference written: " + reference;
        return c;
    }
    const juce::Image attendue = juce::ImageFileFormat::loadFrom(fichier);
    const juce::File dossier(sortieEchecs);
    const juce::String base = fichier.getFileNameWithoutExtension();
    if (!attendue.isValid() || attendue.getWidth() != actuelle.getWidth() ||
        attendue.getHeight() != actuelle.getHeight())
    {
        // A missing reference or a size mismatch skips measuring, so only the actual image is
        // written.
        EcritPng(actuelle, dossier.getChildFile(base + "-actual.png"));
        c.message = "no reference of the same size: " + reference;
        return c;
    }
    const Ecarts e = Mesure(actuelle, attendue);
    const double n = double(actuelle.getWidth()) * double(actuelle.getHeight());
    // For example, 50 far pixels in a 100 by 100 image give 0.995.
    c.partProches = 1.0 - double(Eloignes(e, actuelle.getBounds())) / n;
    c.ecartMoyen = e.somme / n;
    c.regionsDifferentes = RegionsDifferentes(e, actuelle.getBounds(), regions);
    c.conforme = c.partProches >= kPartProchesMin && c.ecartMoyen <= kEcartMoyenMax && c.regionsDifferentes.empty();
    if (!c.conforme)
    {
        EcritPng(actuelle, dossier.getChildFile(base + "-actual.png"));
        EcritPng(ImageDifference(e, actuelle.getHeight()), dossier.getChildFile(base + "-diff.png"));
        c.message = "differs from " + reference + ": " + std::to_string(c.partProches * 100.0) +
                    " % of pixels close, mean difference " + std::to_string(c.ecartMoyen) +
                    (c.regionsDifferentes.empty() ? "" : "; regions that differ: " + Liste(c.regionsDifferentes)) +
                    "; images in " + sortieEchecs;
    }
    return c;
}
