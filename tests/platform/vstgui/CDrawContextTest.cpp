#include <gtest/gtest.h>

#include "COffscreenContext.h"

namespace
{
struct Encre
{
    int pixels = 0;
    int haut = 1000, bas = -1; // rows with ink
};

// Draws `texte` in `police`, white on black, and measures the ink.
Encre Mesure(const std::string& texte, const VSTGUI::CFontDesc& police)
{
    constexpr int kLargeur = 80, kHauteur = 30;
    VSTGUI::COffscreenContext ctx(nullptr, kLargeur, kHauteur);
    ctx.setFontColor(VSTGUI::kWhiteCColor);
    ctx.setFont(police);
    ctx.drawString(texte, VSTGUI::CRect(0, 0, kLargeur, kHauteur), VSTGUI::kLeftText);
    Encre e;
    for (int y = 0; y < kHauteur; ++y)
        for (int x = 0; x < kLargeur; ++x)
            if (ctx.getImage().getPixelAt(x, y).getBrightness() > 0.3f)
            {
                ++e.pixels;
                e.haut = std::min(e.haut, y);
                e.bas = std::max(e.bas, y);
            }
    return e;
}
} // namespace

// The looks' sizes reach the text: taller letters at each size up, bold
// heavier than plain, and the standard size when a look gives none.
TEST(CDrawContext, TextTakesItsLooksSizeAndStyle)
{
    using VSTGUI::CFontDesc;
    const int tailles[] = {8, 10, 12};
    int precedente = 0;
    for (int taille : tailles)
    {
        const Encre e = Mesure("H", CFontDesc{VSTGUI::kNormalFontSmall, taille, VSTGUI::kPlainFace});
        const int hauteur = e.bas - e.haut + 1;
        EXPECT_GT(hauteur, precedente) << taille;
        EXPECT_LE(hauteur, taille) << taille;
        precedente = hauteur;
    }
    const CFontDesc plain{VSTGUI::kNormalFontSmall, 10, VSTGUI::kPlainFace};
    const CFontDesc gras{VSTGUI::kNormalFontSmall, 10, VSTGUI::kBoldFace};
    EXPECT_GT(Mesure("Hello", gras).pixels, Mesure("Hello", plain).pixels);
    EXPECT_EQ(Mesure("H", CFontDesc{VSTGUI::kNormalFontSmall, 0, VSTGUI::kPlainFace}).pixels,
              Mesure("H", CFontDesc{}).pixels);
}
