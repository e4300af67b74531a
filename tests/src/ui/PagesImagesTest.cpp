// The editor's pages drawn offscreen, as the content panel holds them, each
// compared with its stored image (tools/update-references.sh renews them).
#include <string>

#include "AFrame.h"
#include "BancPages.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "ComparaisonImage.h"
#include "ZelkPanel.h"

namespace
{
struct Contenu : pages::Banc
{
    VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, ZelkPanel::kWidth, 1400)};
    AFrame* racine = nullptr;
    ZelkPanel* panneau = nullptr;

    // The real engine: the default patch as the plug-in holds it, no cable.
    Contenu() : Banc(true)
    {
        VSTGUI::CRect r(0, 0, ZelkPanel::kWidth, 1400);
        VSTGUI::CPoint decalage;
        racine = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(racine);
        gui->setFrame(racine);
        panneau = new ZelkPanel(racine, facade.get(), gui.get(), connexions.get(), 1400);
    }
    ~Contenu() { cadre.removeAll(); }
};

struct Page
{
    const char* nom;
    int x, y, largeur, hauteur;
};

// Where each page stands in the content panel.
constexpr Page kPages[] = {
    {"page-sequencer", 14, 9, 1002, 323},
    {"page-design", 3, 332, 1013, 681},
    {"page-keyboard", 0, 1013, 1016, 347},
};
} // namespace

TEST(PagesImages, EachPageDrawsAsItsStoredImage)
{
    Contenu b;
    b.Idle();
    b.panneau->idle();
    VSTGUI::COffscreenContext ecran(nullptr, ZelkPanel::kWidth, b.panneau->getHeight());
    b.panneau->paint(&ecran, 0, 0);
    for (const Page& p : kPages)
    {
        SCOPED_TRACE(p.nom);
        const juce::Image page = ecran.getImage().getClippedImage({p.x, p.y, p.largeur, p.hauteur}).createCopy();
        const ComparaisonImage c = ComparaisonImage::Compare(
            page, std::string(KORVANE_REFERENCES_DIR) + "/" + p.nom + ".png", KORVANE_IMAGE_FAILURES_DIR);
        EXPECT_TRUE(c.conforme) << c.message;
    }
}
