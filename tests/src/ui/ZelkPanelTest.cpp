// The content panel on the real plug-in: its pages, the page changes, the
// window height and the keys.
#include <string>
#include <vector>

#include "AFrame.h"
#include "BancPages.h"
#include "CFrame.h"
#include "CRecordingDrawContext.h"
#include "KorvanerZelkPrefs.h"
#include "VstKeyCode.h"
#include "ZelkDesignPanel.h"
#include "ZelkKeyboardPanel.h"
#include "ZelkPanel.h"
#include "ZelkSequencerPanel.h"
#include "jucePreferencesManagerImplementation.h"

using Tailles = std::vector<std::pair<int, int>>;

namespace
{
// The root frame holds the panel and frees it with itself.
struct ContenuPanneau : pages::Banc
{
    VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, ZelkPanel::kWidth, 1400)};
    AFrame* racine = nullptr;
    ZelkPanel* panneau = nullptr;

    // The root frame gets the window height less the toolbar. The panel is created on it and freed
    // by it, so there is no delete. pages::sTailles is cleared after construction so that only the
    // test's own resizes are recorded.
    explicit ContenuPanneau(int hauteur = 600)
    {
        VSTGUI::CRect r(0, 0, ZelkPanel::kWidth, hauteur - ZelkPanel::kToolbarHeight);
        VSTGUI::CPoint decalage;
        racine = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(racine);
        gui->setFrame(racine);
        panneau = new ZelkPanel(racine, facade.get(), gui.get(), connexions.get(), hauteur);
        pages::sTailles.clear();
    }
    // Removing the views frees the root frame, and with it the panel.
    ~ContenuPanneau() { cadre.removeAll(); }

    // Returns -1 when no window height was ever stored.
    static int Preference()
    {
        return jucePreferencesManagerImplementation::instance().getPrefIntValue(
            KorvanerZelkPrefs::kKzrPrefWindowHeight, -1);
    }
    // Plays one gesture. "up", "down" and "idle" call the panel directly, "pN" shows page N, "dN"
    // asks for page N deferred, and "kN" presses the key whose virtual code is N, which the panel
    // must accept.
    void Fais(const std::string& geste)
    {
        if (geste == "up")
            panneau->sizeUp();
        else if (geste == "down")
            panneau->sizeDown();
        else if (geste == "idle")
            panneau->idle();
        else if (geste[0] == 'p')
            panneau->setPage(std::stoi(geste.substr(1)));
        else if (geste[0] == 'd')
            panneau->setPage(std::stoi(geste.substr(1)), true);
        else if (geste[0] == 'k')
        {
            VstKeyCode touche;
            touche.virt = static_cast<unsigned char>(std::stoi(geste.substr(1)));
            EXPECT_TRUE(panneau->onKeyDown(touche));
        }
    }
};
} // namespace

// The panel becomes the root frame's content and fills every panel role of the GUI. It starts on
// the design page with scrolling on and the full 1360 height, and holds the design, sequencer and
// keyboard pages in that order of addition.
TEST(ZelkPanel, BuildsThePagesInPlaceOnTheDesignPage)
{
    ContenuPanneau b;
    EXPECT_EQ(b.racine->getContentPanel(), b.panneau);
    EXPECT_EQ(b.gui->getContentPanel(), b.panneau);
    EXPECT_EQ(b.gui->getPanel(), b.panneau);
    EXPECT_EQ(b.gui->getCabledPanel(), b.panneau);
    EXPECT_EQ(b.panneau->getCurrentPage(), ZelkPanel::DESIGN_PAGE);
    EXPECT_TRUE(b.racine->isScrollEnabled());
    EXPECT_EQ(pages::Decrit(b.panneau).largeur, 1016);
    EXPECT_EQ(b.panneau->getHeight(), 1360);
    const struct
    {
        AComponent* page;
        int x, y, largeur, hauteur;
    } cas[] = {{b.panneau->getDesignPanel(), 3, 332, 1013, 681},
               {b.panneau->getSequencerPanel(), 14, 9, 1002, 323},
               {b.panneau->getKeyboardPanel(), 0, 1013, 1016, 347}};
    ASSERT_EQ(b.panneau->getComponents().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        const auto& c = cas[i];
        EXPECT_EQ(b.panneau->getComponents()[i], c.page) << "added design, sequencer, keyboard";
        EXPECT_EQ((std::vector<int>{c.page->getX(), c.page->getY(), c.page->getWidth(), c.page->getHeight()}),
                  (std::vector<int>{c.x, c.y, c.largeur, c.hauteur}));
    }
    EXPECT_EQ(b.gui->getKeyboardPanel(), b.panneau->getKeyboardPanel());
    EXPECT_EQ(b.gui->getSequencerPanel(), b.panneau->getSequencerPanel());

    // The backdrop is image 2003 under the whole panel.
    VSTGUI::CRecordingDrawContext ctx(1016, 400);
    VSTGUI::CRect zone(0, 0, 1016, 400);
    // The backdrop is drawn with a 322-pixel offset into the 1016 by 400 area, and the last
    // recorded call carries that offset.
    b.panneau->paintBack(&ctx, zone, VSTGUI::CPoint(0, 322), 255);
    ASSERT_FALSE(ctx.appels.empty());
    EXPECT_EQ(ctx.appels.back(), "image 0 0 1016 400 322");
    EXPECT_NE(BitmapManager::getBitmap(2003), nullptr);
}

// Each row builds a fresh panel at its starting height with the scroll offset at 322, plays its
// gestures, then checks the host sizes asked, the page, the offset, the stored height and
// scrolling. Heights clamp to 400 and 1360. Page 4 asks the host for 348 once, keeps 600 stored,
// turns scrolling off and ignores the size buttons. Keypad codes 25 to 27 choose pages 1 to 3, and
// a deferred change waits for idle.
TEST(ZelkPanel, PagesSizesAndKeys)
{
    constexpr int kNul = -1; // not checked
    const struct
    {
        const char* quoi;
        int depart;
        std::vector<std::string> gestes;
        Tailles hote; // what the host was asked, in order
        int page, decalage, stockee;
        bool defilement;
    } cas[] = {
        {"down from 430", 430, {"down"}, {{1016, 400}}, 1, kNul, 400, true},
        {"down from 400", 400, {"down"}, {{1016, 400}}, 1, kNul, 400, true},
        {"up from 1340", 1340, {"up"}, {{1016, 1360}}, 1, kNul, 1360, true},
        {"up from 1360", 1360, {"up"}, {{1016, 1360}}, 1, kNul, 1360, true},
        {"size buttons on the reduced page", 600, {"p4", "up", "down"}, {{1016, 348}}, 4, kNul, 600, false},
        {"reduced twice resizes once", 600, {"p4", "p4"}, {{1016, 348}}, 4, kNul, 600, false},
        {"page 1 back from reduced", 600, {"p4", "p1"}, {{1016, 348}, {1016, 600}}, 1, 322, 600, true},
        {"page 0 changes only the page", 600, {"p2", "p0"}, {}, 0, 0, 600, true},
        {"then reduced", 600, {"p0", "p4"}, {{1016, 348}}, 4, kNul, 600, false},
        {"keypad 2 from reduced", 600, {"p4", "k26"}, {{1016, 348}, {1016, 600}}, 2, 0, 600, true},
        {"keypad 1", 600, {"p2", "k25"}, {}, 1, 322, 600, true},
        {"keypad 3", 600, {"k27"}, {}, 3, kNul, 600, true},
        {"deferred until idle", 600, {"d2"}, {}, 1, 322, 600, true},
        {"deferred, then idle", 600, {"d2", "idle"}, {}, 2, 0, 600, true},
    };
    for (const auto& c : cas)
    {
        ContenuPanneau b(c.depart);
        b.racine->setScrollOffset(322);
        for (const std::string& g : c.gestes)
            b.Fais(g);
        EXPECT_EQ(pages::sTailles, c.hote) << c.quoi;
        if (!c.hote.empty())
        {
            // The last height asked is also saved as the window height preference, and the root
            // view is 24 below it.
            EXPECT_EQ(ContenuPanneau::Preference(), c.hote.back().second) << c.quoi;
            EXPECT_EQ(b.racine->getViewSize().height(), c.hote.back().second - 24) << c.quoi;
        }
        EXPECT_EQ(b.panneau->getCurrentPage(), c.page) << c.quoi;
        if (c.decalage != kNul)
        {
            EXPECT_EQ(b.racine->getScrollOffset(), c.decalage) << c.quoi;
        }
        EXPECT_EQ(b.panneau->getStoredHeight(), c.stockee) << c.quoi;
        EXPECT_EQ(b.racine->isScrollEnabled(), c.defilement) << c.quoi;
    }
}

// Plus then minus steps the preset forward and back, so it ends as before. Delete is taken even
// with no cable selected, while code 60 is refused.
TEST(ZelkPanel, KeypadPlusAndMinusStepThePresetOthersGoToTheCables)
{
    ContenuPanneau b;
    const long avant = b.facade->getCurrentPreset();
    VstKeyCode touche;
    touche.virt = kVKeyAdd;
    EXPECT_TRUE(b.panneau->onKeyDown(touche));
    touche.virt = kVKeySubtract;
    EXPECT_TRUE(b.panneau->onKeyDown(touche));
    EXPECT_EQ(b.facade->getCurrentPreset(), avant);
    touche.virt = kVKeyDelete; // the selected cable, none here
    EXPECT_TRUE(b.panneau->onKeyDown(touche));
    touche.virt = 60;
    EXPECT_FALSE(b.panneau->onKeyDown(touche));
}

// The panel is created without keeping the pointer because the root frame owns it. After each
// close, the trigger registries and the receptors of 424 must be empty again, twenty times over,
// so nothing builds up.
TEST(ZelkPanel, OpeningAndClosingTwentyTimesGivesEverythingBack)
{
    pages::Banc b;
    for (int tour = 0; tour < 20; ++tour)
    {
        VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, ZelkPanel::kWidth, 600)};
        VSTGUI::CRect r(0, 0, ZelkPanel::kWidth, 576);
        VSTGUI::CPoint decalage;
        auto* racine = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(racine);
        b.gui->setFrame(racine);
        new ZelkPanel(racine, b.facade.get(), b.gui.get(), b.connexions.get(), 600);
        cadre.removeAll();
        b.gui->setFrame(nullptr);
        EXPECT_TRUE(b.connexions->getTriggerOutputs().empty()) << tour;
        EXPECT_TRUE(b.connexions->getTriggerInputs().empty()) << tour;
        EXPECT_EQ(b.gui->NbrReceptors(424), 0) << tour;
    }
}
