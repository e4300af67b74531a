// The editor's pages drawn offscreen, as the content panel holds them, each
// compared with its stored image (tools/update-references.sh renews them),
// as a whole and control by control.
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "AFrame.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "APanel.h"
#include "BancPages.h"
#include "InventaireSequenceur.h"
#include "ADisplay.h"
#include "AHighlightCadre.h"
#include "AHitZone.h"
#include "AKeyboard.h"
#include "ALamp.h"
#include "CBitmap.h"
#include "CBitmapResources.h"
#include "CFrame.h"
#include "COffscreenContext.h"
#include "ComparaisonImage.h"
#include "ModulePanel.h"
#include "Rack1U.h"
#include "Rack2U.h"
#include "RackModel.h"
#include "ZelkEditor.h"
#include "PlacesPages.h"
#include "ZelkDesignPanel.h"
#include "ZelkPanel.h"

namespace
{
struct ContenuPeint : pages::Banc
{
    VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, ZelkPanel::kWidth, 1400)};
    AFrame* racine = nullptr;
    ZelkPanel* panneau = nullptr;

    // The real engine: the default patch as the plug-in holds it, no cable.
    ContenuPeint() : Banc(true)
    {
        VSTGUI::CRect r(0, 0, ZelkPanel::kWidth, 1400);
        VSTGUI::CPoint decalage;
        racine = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(racine);
        gui->setFrame(racine);
        panneau = new ZelkPanel(racine, facade.get(), gui.get(), connexions.get(), 1400);
    }
    ~ContenuPeint() { cadre.removeAll(); }

    juce::Image Peint()
    {
        Idle();
        panneau->idle();
        VSTGUI::COffscreenContext ecran(nullptr, ZelkPanel::kWidth, panneau->getHeight());
        panneau->paint(&ecran, 0, 0);
        return ecran.getImage().createCopy();
    }
};

struct Page
{
    const char* nom;
    int x, y, largeur, hauteur;
    juce::Rectangle<int> Zone() const { return {x, y, largeur, hauteur}; }
};

constexpr Page Sur(const char* nom, const placesPages::Bounds& b)
{
    return {nom, b.x, b.y, b.width, b.height};
}
constexpr Page kPages[] = {
    Sur("page-sequencer", placesPages::kSequencerBounds),
    Sur("page-design", placesPages::kDesignBounds),
    Sur("page-keyboard", placesPages::kKeyboardBounds),
};
constexpr const Page& kPageConception = kPages[1];

// The labels the image generator printed, where it printed them, one row
// per control each names (in the pixels of the panel holding it).
struct Etiquette
{
    int bitmap;
    int x, y, largeur, hauteur; // all 0: no room was found
    const char* texte;
    int controleX, controleY, controleLargeur, controleHauteur; // all 0: a title
};
constexpr Etiquette kEtiquettes[] = {
#include "Etiquettes.inc"
};
constexpr int kFondContenu = 2003;

// Ink in a label's rectangle: pixels that stand out from the rectangle's
// commonest colour, the plate, by a clear step of luminance.
int Encre(const juce::Image& image, const juce::Rectangle<int>& zone)
{
    std::map<juce::uint32, int> couleurs;
    for (int y = zone.getY(); y < zone.getBottom(); ++y)
        for (int x = zone.getX(); x < zone.getRight(); ++x)
            ++couleurs[image.getPixelAt(x, y).getARGB()];
    const auto plaque = std::max_element(couleurs.begin(), couleurs.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    const float fond = juce::Colour(plaque->first).getPerceivedBrightness();
    constexpr float kContraste = 0.3f;
    int encre = 0;
    for (const auto& [argb, n] : couleurs)
        encre += std::abs(juce::Colour(argb).getPerceivedBrightness() - fond) >= kContraste ? n : 0;
    return encre;
}
constexpr int kEncreMin = 6; // pixels: a short word's strokes at 8 pixels

// Controls that carry no printed name, by kind, with the reason.
bool SansNom(AComponent* c)
{
    return dynamic_cast<ALamp*>(c) != nullptr              // a lamp shows a state, named by the control it lights for
           || dynamic_cast<AKeyboard*>(c) != nullptr        // the keyboard is its own name
           || dynamic_cast<ADisplay*>(c) != nullptr         // a read-out shows its own text
           || dynamic_cast<AHighlightCadre*>(c) != nullptr  // the frame lit over a strip the title names
           || dynamic_cast<AHitZone*>(c) != nullptr;        // the about zone opens the about box, no setting
}

// The controls with no room for a name at 8 pixels between their
// neighbours, by the label the inventory gives them.
struct SansPlace
{
    int bitmap; // the image the label would go on
    const char* texte;
    const char* raison;
};
constexpr SansPlace kSansPlace[] = {
    {kFondContenu, "Synchro On", "each oscillator's sync switch touches its outputs and its neighbour's FM inputs"},
    {kFondContenu, "synchro", "each oscillator's sync input stands between its sync switch and its FM inputs"},
    {kFondContenu, "FM 1", "the drivers' modulation inputs stand in a grid with no gap"},
    {kFondContenu, "FM 2", "the drivers' modulation inputs stand in a grid with no gap"},
    {kFondContenu, "PWM 1", "the drivers' modulation inputs stand in a grid with no gap"},
    {kFondContenu, "PWM 2", "the drivers' modulation inputs stand in a grid with no gap"},
    {kFondContenu, "Slope Time", "amplifier 2's small knobs touch its envelope knobs"},
    {kFondContenu, "In 10", "the mixer's inputs stand between the channels' switches"},
    {kFondContenu, "Out 13", "the mixer's outputs stand between the channels' modulation inputs"},
    {kFondContenu, "Sequencer output 3",
     "the sequencer outputs stand in a tight row beside the keyboard follow outputs"},
    {kFondContenu, "Sequencer output 4",
     "the sequencer outputs stand in a tight row beside the keyboard follow outputs"},
    {kFondContenu, "500", "the middle of the filter bank's grid of gains and Qs"},
    {kFondContenu, "700", "the middle of the filter bank's grid of gains and Qs"},
    {kFondContenu, "1400", "the middle of the filter bank's grid of gains and Qs"},
    {kFondContenu, "2000", "the middle of the filter bank's grid of gains and Qs"},
    {kFondContenu, "Rate Right", "the delay's right column stands against the effect image"},
    {kFondContenu, "Feed Back Right", "the delay's right column stands against the effect image"},
    {kFondContenu, "Cross Feed Back Right", "the delay's right column stands against the effect image"},
    {inventaireSequenceur::kChorusImage, "Delay Chorus", "the chorus image is two knobs wide with no margin"},
    {inventaireSequenceur::kChorusImage, "Stereo Rate", "the chorus image is two knobs wide with no margin"},
    {inventaireSequenceur::kChorusImage, "Stereo Width", "the chorus image is two knobs wide with no margin"},
    {inventaireSequenceur::kPhaserImage, "Rate", "the phaser image is two knobs wide with no margin"},
    {inventaireSequenceur::kPhaserImage, "Resonance", "the phaser image is two knobs wide with no margin"},
};

// The rack modules' plates with controls that carry no name, by plate,
// with the reason.
struct PlaqueSansPlace
{
    int bitmap;
    const char* raison;
};
constexpr PlaqueSansPlace kPlaquesSansPlace[] = {
    {2512, "the envelope's four knobs stand 1 px apart on a plate 6 px wider than they are"},
    {2513, "the trigger delay's knobs fill the plate's width and stand 1 px apart"},
    {2514, "the noise module's jacks stand in a grid with no gap on a 55-px plate"},
    {2508, "the ring modulator's small switch stands between its jacks"},
    {2509, "the follower's threshold knob fills the plate's width between its jacks"},
    {2511, "the LFO's outputs stand in a tight row at the plate's bottom edge"},
    {2506, "the frequency shifter's modulation inputs stand side by side at the bottom edge"},
    {2507, "the formant filter's small knobs stand against their modulation inputs"},
};

bool PlaqueExcusee(int bitmap)
{
    return std::any_of(std::begin(kPlaquesSansPlace), std::end(kPlaquesSansPlace),
                       [bitmap](const PlaqueSansPlace& p) { return p.bitmap == bitmap; });
}

bool DansSansPlace(const Etiquette& e)
{
    return std::any_of(std::begin(kSansPlace), std::end(kSansPlace), [&e](const SansPlace& s) {
        return s.bitmap == e.bitmap && std::string(s.texte) == e.texte;
    });
}

// Whether a printed label or heading names the control standing at
// `zone` of the panel drawn on `fond` (the content panel, or a module),
// or the generator found no room for one the list above excuses.
bool Nomme(const juce::Rectangle<int>& zone, int fond)
{
    constexpr int kEffets[] = {inventaireSequenceur::kChorusImage, inventaireSequenceur::kPhaserImage};
    for (const Etiquette& e : kEtiquettes)
    {
        const bool surFond = e.bitmap == fond || (fond == kFondContenu && std::count(std::begin(kEffets),
                                                                                      std::end(kEffets), e.bitmap));
        if (surFond && e.controleX == zone.getX() && e.controleY == zone.getY() &&
            (e.largeur > 0 || DansSansPlace(e)))
            return true;
    }
    return false;
}

// The controls under `panneau` that no label names, by their place and
// the panel they stand on.
void SansEtiquette(APanel& panneau, juce::Point<int> origine, int fond, std::vector<std::string>& manquants)
{
    for (AComponent* c : panneau.getComponents())
    {
        if (!c->isVisible() || SansNom(c))
            continue;
        const juce::Rectangle<int> zone(origine.x + c->getX(), origine.y + c->getY(), c->getWidth(), c->getHeight());
        if (auto* module = dynamic_cast<ModulePanel*>(c))
            SansEtiquette(*module, {}, module->background()->getResourceId(), manquants);
        else if (auto* sous = dynamic_cast<APanel*>(c))
            SansEtiquette(*sous, zone.getPosition(), fond, manquants);
        else if (!zone.isEmpty() && !Nomme(zone, fond))
            manquants.push_back(zone.toString().toStdString() + " on " + std::to_string(fond) + " (" +
                                typeid(*c).name() + ")");
    }
}

// Every visible control under `panneau`, in the coordinates of the panel
// the walk started from, named by its place.
void Controles(APanel& panneau, juce::Point<int> origine, std::vector<ComparaisonImage::Region>& regions)
{
    for (AComponent* c : panneau.getComponents())
    {
        if (!c->isVisible())
            continue;
        const juce::Rectangle<int> zone(origine.x + c->getX(), origine.y + c->getY(), c->getWidth(), c->getHeight());
        if (auto* sous = dynamic_cast<APanel*>(c))
            Controles(*sous, zone.getPosition(), regions);
        else if (!zone.isEmpty())
            regions.push_back({"control at " + zone.toString().toStdString(), zone});
    }
}

// The controls standing on a page, in page coordinates.
std::vector<ComparaisonImage::Region> RegionsDeLaPage(ZelkPanel& panneau, const Page& p)
{
    std::vector<ComparaisonImage::Region> toutes, page;
    Controles(panneau, {0, 0}, toutes);
    for (ComparaisonImage::Region& r : toutes)
        if (p.Zone().contains(r.zone))
            page.push_back({r.nom, r.zone.translated(-p.x, -p.y)});
    return page;
}

// `sortieEchecs`: where a failure leaves its images; the shared folder
// unless a test fails on purpose.
ComparaisonImage ComparePage(ZelkPanel& panneau, const juce::Image& contenu, const Page& p,
                             const std::string& sortieEchecs = KORVANE_IMAGE_FAILURES_DIR)
{
    const juce::Image page = contenu.getClippedImage(p.Zone()).createCopy();
    return ComparaisonImage::Compare(page, std::string(KORVANE_REFERENCES_DIR) + "/" + p.nom + ".png", sortieEchecs,
                                     RegionsDeLaPage(panneau, p));
}

// A folder of its own for the images of a comparison failed on purpose, so
// that they never stand in the shared folder under the name a real failure
// of the page test writes. Removed with what it holds.
struct DossierEchecsVoulus
{
    juce::File dossier = juce::File::getSpecialLocation(juce::File::tempDirectory)
                             .getNonexistentChildFile("korvane-echecs-voulus", "", false);
    DossierEchecsVoulus() { dossier.createDirectory(); }
    ~DossierEchecsVoulus() { dossier.deleteRecursively(); }
    std::string Chemin() const { return dossier.getFullPathName().toStdString(); }
    juce::Image Actuelle(const Page& p) const
    {
        return juce::ImageFileFormat::loadFrom(dossier.getChildFile(std::string(p.nom) + "-actual.png"));
    }
};

// The first knob of the design page, outside the racks.
AKnob* PremierBouton(ZelkPanel& panneau)
{
    for (AComponent* c : panneau.getDesignPanel()->getComponents())
        if (auto* b = dynamic_cast<AKnob*>(c))
            return b;
    return nullptr;
}
} // namespace

TEST(PagesImages, EachPageDrawsAsItsStoredImage)
{
    ContenuPeint b;
    const juce::Image contenu = b.Peint();
    for (const Page& p : kPages)
    {
        SCOPED_TRACE(p.nom);
        EXPECT_FALSE(RegionsDeLaPage(*b.panneau, p).empty());
        const ComparaisonImage c = ComparePage(*b.panneau, contenu, p);
        EXPECT_TRUE(c.conforme) << c.message;
    }
}

// The comparison must see what a player would: one knob gone, or one
// pointer turned by a few degrees, fails although the rest of the page
// matches.
TEST(PagesImages, AMissingKnobOrATurnedPointerFails)
{
    if (std::getenv("KORVANE_UPDATE_REFERENCES") != nullptr)
        GTEST_SKIP() << "references being written";
    ContenuPeint b;
    AKnob* bouton = PremierBouton(*b.panneau);
    ASSERT_NE(bouton, nullptr);
    const ZelkDesignPanel& page = *b.panneau->getDesignPanel();
    const juce::Rectangle<int> zone(page.getX() + bouton->getX(), page.getY() + bouton->getY(), bouton->getWidth(),
                                    bouton->getHeight());

    const DossierEchecsVoulus echecs;
    juce::Image efface = b.Peint();
    const juce::Colour plaque = efface.getPixelAt(zone.getX() - 1, zone.getY() - 1);
    efface.clear(zone, plaque);
    const ComparaisonImage sansBouton = ComparePage(*b.panneau, efface, kPageConception, echecs.Chemin());
    EXPECT_FALSE(sansBouton.conforme) << "an erased knob passed";
    EXPECT_EQ(sansBouton.regionsDifferentes.size(), 1u) << sansBouton.message;
    // The erased picture is left in the test's own folder.
    const juce::Image laissee = echecs.Actuelle(kPageConception);
    ASSERT_TRUE(laissee.isValid()) << "no failure picture in " << echecs.Chemin();
    const juce::Point<int> centre = zone.getCentre() - kPageConception.Zone().getPosition();
    EXPECT_EQ(laissee.getPixelAt(centre.x, centre.y).getARGB(), plaque.getARGB());

    // Ten degrees of the knob's arc, away from the nearer end.
    const AKnobStyle& style = *bouton->getStyle();
    const float dix = (10.0f * juce::MathConstants<float>::pi / 180.0f) / (style.endAngle - style.startAngle);
    const float v = bouton->getValue();
    bouton->setValue(v < 0.5f ? v + dix : v - dix);
    const ComparaisonImage tourne = ComparePage(*b.panneau, b.Peint(), kPageConception, echecs.Chemin());
    EXPECT_FALSE(tourne.conforme) << "a pointer turned by 10 degrees passed";
    EXPECT_EQ(tourne.regionsDifferentes.size(), 1u) << tourne.message;
}

// Every label the generator placed shows on its image, and the design
// page's show on the drawn page too: no control covers them.
TEST(PagesImages, EveryPlacedLabelShowsInk)
{
    ContenuPeint b;
    const juce::Image contenu = b.Peint();
    std::map<int, juce::Image> images;
    for (const Etiquette& e : kEtiquettes)
    {
        if (e.largeur == 0)
            continue;
        SCOPED_TRACE(std::string(e.texte) + " on " + std::to_string(e.bitmap));
        const juce::Rectangle<int> zone(e.x, e.y, e.largeur, e.hauteur);
        if (images.count(e.bitmap) == 0)
            images[e.bitmap] = VSTGUI::CBitmapResources::Charge(e.bitmap);
        EXPECT_GE(Encre(images[e.bitmap], zone), kEncreMin);
        if (e.bitmap == kFondContenu)
        {
            EXPECT_GE(Encre(contenu, zone), kEncreMin);
        }
    }
}

// A player finds every control named: by its own label, or by the heading
// of its row of like controls.
TEST(PagesImages, EveryControlIsNamedByALabelOrAHeading)
{
    ContenuPeint b;
    std::vector<std::string> manquants;
    SansEtiquette(*b.panneau, {0, 0}, kFondContenu, manquants);
    for (const std::string& m : manquants)
        ADD_FAILURE() << "no label names the control at " << m;
}

// Every module of both racks, in a slot or not, but the plates listed above.
TEST(PagesImages, EveryRackModuleControlIsNamedByALabelOrAHeading)
{
    ContenuPeint b;
    RackModel& modele = b.k->getEditor()->Racks();
    Rack1U rack1U(b.facade.get(), modele);
    Rack2U rack2U(b.facade.get(), modele);
    std::vector<std::string> manquants;
    for (ModifiableRack* rack : {static_cast<ModifiableRack*>(&rack1U), static_cast<ModifiableRack*>(&rack2U)})
        for (int m = 0; m < rack->getModuleCount(); ++m)
        {
            ModulePanel* module = rack->getModule(m);
            const int plaque = module->background()->getResourceId();
            if (!PlaqueExcusee(plaque))
                SansEtiquette(*module, {}, plaque, manquants);
        }
    for (const std::string& m : manquants)
        ADD_FAILURE() << "no label names the control at " << m;
}
