#include "ComparaisonImage.h"

#include <cstdlib>
#include <cstring>

namespace
{
bool EcritPng(const juce::Image& image, const juce::File& fichier)
{
    fichier.getParentDirectory().createDirectory();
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

int Ecart(juce::Colour a, juce::Colour b, int& somme)
{
    const int r = std::abs(int(a.getRed()) - int(b.getRed()));
    const int g = std::abs(int(a.getGreen()) - int(b.getGreen()));
    const int bl = std::abs(int(a.getBlue()) - int(b.getBlue()));
    somme += r + g + bl;
    return std::max(r, std::max(g, bl));
}
} // namespace

ComparaisonImage ComparaisonImage::Compare(const juce::Image& actuelle, const std::string& reference,
                                           const std::string& sortieEchecs)
{
    ComparaisonImage c;
    const juce::File fichier(reference);
    if (MiseAJourDemandee())
    {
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
        EcritPng(actuelle, dossier.getChildFile(base + "-actual.png"));
        c.message = "no reference of the same size: " + reference;
        return c;
    }
    juce::Image difference(juce::Image::RGB, actuelle.getWidth(), actuelle.getHeight(), true);
    long proches = 0;
    double somme = 0.0;
    for (int y = 0; y < actuelle.getHeight(); ++y)
        for (int x = 0; x < actuelle.getWidth(); ++x)
        {
            int s = 0;
            const int e = Ecart(actuelle.getPixelAt(x, y), attendue.getPixelAt(x, y), s);
            somme += s / 3.0;
            proches += e <= kEcartCanalMax ? 1 : 0;
            const auto v = static_cast<juce::uint8>(std::min(255, e * 4));
            difference.setPixelAt(x, y, juce::Colour(v, v, v));
        }
    const double n = double(actuelle.getWidth()) * double(actuelle.getHeight());
    c.partProches = double(proches) / n;
    c.ecartMoyen = somme / n;
    c.conforme = c.partProches >= kPartProchesMin && c.ecartMoyen <= kEcartMoyenMax;
    if (!c.conforme)
    {
        EcritPng(actuelle, dossier.getChildFile(base + "-actual.png"));
        EcritPng(difference, dossier.getChildFile(base + "-diff.png"));
        c.message = "differs from " + reference + ": " + std::to_string(c.partProches * 100.0) +
                    " % of pixels close, mean difference " + std::to_string(c.ecartMoyen) + "; images in " +
                    sortieEchecs;
    }
    return c;
}
