// The toolbar on the real plug-in: its controls, the MIDI lamp, the preset
// buttons, the channel menu, the cable filter, the effect switches, the
// modified mark and the preset menus.
#include <cstring>
#include <string>
#include <vector>

#include "AFrame.h"
#include "BancPages.h"
#include "CFrame.h"
#include "CHorizontalSlider.h"
#include "CMenuItem.h"
#include "CMovieBitmap.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CTooltipSupport.h"
#include "GuiUtilities.h"
#include "KorvanerZelk.h"
#include "MessageMidi.h"
#include "ToolbarTextEdit.h"
#include "ZelkBar.h"
#include "ZelkPanel.h"

using VSTGUI::CControl;
using VSTGUI::COptionMenu;

namespace
{
// The editor's window as open builds it: the root frame with the content
// panel and the toolbar above it, both freed with the host frame.
struct Barre : pages::Banc
{
    // The host frame is 700 tall. The root frame starts below the toolbar's height, and the
    // toolbar sits across the top.
    VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, ZelkPanel::kWidth, 700)};
    AFrame* racine = nullptr;
    ZelkPanel* panneau = nullptr;
    ZelkBar* barre = nullptr;

    Barre()
    {
        VSTGUI::CRect r(0, ZelkBar::kHeight, ZelkPanel::kWidth, 700);
        VSTGUI::CPoint decalage;
        racine = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, nullptr, nullptr);
        cadre.addView(racine);
        // The GUI gets the root frame before the panel is built on it.
        gui->setFrame(racine);
        panneau = new ZelkPanel(racine, facade.get(), gui.get(), connexions.get(), 700);
        barre = new ZelkBar(VSTGUI::CRect(0, 0, ZelkBar::kWidth, ZelkBar::kHeight), &cadre,
                            BitmapManager::getBitmap(ZelkBar::kBackgroundBitmap), facade.get(), panneau);
        gui->setToolbar(barre);
        cadre.addView(barre);
        // Fixes the clock for the lamp's timing; the destructor passes -1 back before teardown.
        setTimeMillisForTests(1000);
    }
    ~Barre()
    {
        setTimeMillisForTests(-1);
        // The GUI drops the toolbar before removeAll frees the views.
        gui->setToolbar(nullptr);
        cadre.removeAll();
    }

    CControl* Tag(long tag) const
    {
        for (int i = 0; i < barre->getNbViews(); ++i)
            if (auto* c = dynamic_cast<CControl*>(barre->getView(i)); c != nullptr && c->getTag() == tag)
                return c;
        return nullptr;
    }
    void Valeur(long tag, float v)
    {
        CControl* c = Tag(tag);
        ASSERT_NE(c, nullptr) << tag;
        c->setValue(v);
        barre->valueChanged(c);
    }
    // Unlike Valeur, this takes the control directly and sends the value with no idle.
    void Choisit(CControl* c, long v)
    {
        c->setValue(static_cast<float>(v));
        barre->valueChanged(c);
    }
    void Midi()
    {
        // 0x90 is a MIDI note-on on channel 1, here note 60 at velocity 100; Bloc runs after the
        // event list is handed over.
        MessageMidi note(0x90, 60, 100);
        k->processEvents(note.Liste());
        Bloc();
    }
    static std::string Bulle(VSTGUI::CView* v)
    {
        char texte[256] = {};
        long lu = 0;
        // Returns an empty string when the view has no tooltip, which the table uses for the two
        // window-size-free arrows 9108 and 9107.
        if (!v->getAttribute(VSTGUI::kCViewTooltipAttribute, sizeof texte, texte, lu))
            return "";
        return texte;
    }
};
} // namespace

TEST(ZelkBar, PlacesItsControlsWithTheirTooltips)
{
    Barre b;
    const struct
    {
        long tag;
        int left, top, right, bottom;
        const char* bulle;
    } cas[] = {
        {9101, 3, 1, 33, 23, "Save preset"},       {15, 34, 1, 64, 23, "Save As"},
        {20, 87, 3, 180, 20, "Bank"},              {21, 200, 3, 293, 20, "Sub-bank"},
        {22, 312, 3, 405, 20, "Preset"},           {9108, 411, 3, 426, 11, ""},
        {9107, 411, 11, 426, 20, ""},              {9105, 438, 1, 468, 23, "Import preset"},
        {9106, 469, 1, 499, 23, "Export preset"},  {9110, 534, 3, 557, 19, "Input MIDI channel"},
        {40, 562, 6, 572, 16, "MIDI input activity"}, {9114, 618, 7, 633, 16, "Show / Hide cables"},
        {30, 634, 13, 677, 23, "Cable tension"},   {1507, 678, 1, 701, 23, "Cable Newton"},
        {990, 710, 1, 747, 23, "Filter"},          {991, 747, 1, 784, 23, "Delay"},
        {992, 784, 1, 821, 23, "Chorus"},          {99000, 827, 0, 861, 24, "Learn MIDI assignment"},
        {99001, 861, 0, 873, 24, "MIDI assignment menu"}, {9120, 877, 1, 907, 23, "Page 1"},
        {9121, 907, 1, 936, 23, "Page 2"},         {9122, 936, 1, 965, 23, "Page 3"},
        {9123, 966, 1, 995, 23, "Page 4"},         {9126, 995, 0, 1014, 11, "Decrease window size"},
        {9125, 995, 11, 1014, 22, "Increase window size"},
    };
    for (const auto& c : cas)
    {
        CControl* v = b.Tag(c.tag);
        ASSERT_NE(v, nullptr) << c.tag;
        const VSTGUI::CRect& r = v->getViewSize();
        EXPECT_EQ((std::vector<long>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<long>{c.left, c.top, c.right, c.bottom}))
            << c.tag;
        EXPECT_EQ(Barre::Bulle(v), c.bulle) << c.tag;
    }
    // With the three menus of the browse side (all tag 9111) there are 28.
    EXPECT_EQ(b.barre->getNbViews(), 28);
    EXPECT_EQ(b.Tag(1507)->getValue(), 1.0f) << "cable physics on at start";
    EXPECT_EQ(b.barre->getTooltipSupport()->getDelay(), 500);
    COptionMenu* canaux = b.barre->getMidiChannelMenu();
    // The channel menu has "All" at entry 0, then channels 1 to 16 at their own positions.
    ASSERT_EQ(canaux->getNbEntries(), 17);
    EXPECT_EQ(canaux->getEntry(0)->getTitle(), "All");
    EXPECT_EQ(canaux->getEntry(16)->getTitle(), "16");
}

TEST(ZelkBar, MidiBurstLightsTheLampOnceUntilAnIdlePastHalfASecond)
{
    Barre b;
    VSTGUI::CMovieBitmap* lampe = b.barre->getMidiLamp();
    const struct
    {
        long instant;
        int notes; // events before this idle
        float lampe;
    } pas[] = {{1000, 0, 0}, {1010, 3, 1}, {1300, 2, 1}, {1510, 0, 1}, {1511, 0, 0}, {1600, 0, 0},
               {1700, 1, 1}, {2200, 0, 1}, {2200, 0, 1}, {2201, 0, 0}};
    int allumages = 0;
    float avant = 0;
    for (const auto& p : pas)
    {
        for (int i = 0; i < p.notes; ++i)
            b.Midi();
        setTimeMillisForTests(p.instant);
        b.barre->idle();
        EXPECT_EQ(lampe->getValue(), p.lampe) << "at " << p.instant;
        // Counts off-to-on changes only.
        allumages += (avant == 0 && lampe->getValue() == 1) ? 1 : 0;
        avant = lampe->getValue();
    }
    EXPECT_EQ(allumages, 2) << "activity while lit does not move the off time";
}

TEST(ZelkBar, PresetButtonsSelectOnReleaseAndPagesChangeAtTheNextIdle)
{
    Barre b;
    b.facade->setCurrentPreset(0, 0, 0);
    b.Valeur(ZelkBar::kTagNextPreset, 1);
    EXPECT_EQ(b.facade->getCurrentPreset(), 0) << "press does nothing";
    // The release selects the next preset; previous also acts on its release, value 0.
    b.Valeur(ZelkBar::kTagNextPreset, 0);
    EXPECT_EQ(b.facade->getCurrentPreset(), 1);
    b.Valeur(ZelkBar::kTagNextPreset, 1);
    EXPECT_EQ(b.facade->getCurrentPreset(), 1) << "holding again does nothing";
    b.Valeur(ZelkBar::kTagPreviousPreset, 0);
    EXPECT_EQ(b.facade->getCurrentPreset(), 0);

    const struct
    {
        long tag;
        int page;
    } pages[] = {{ZelkBar::kTagPage1, ZelkPanel::SEQUENCER_PAGE},
                 {ZelkBar::kTagPage2, ZelkPanel::DESIGN_PAGE},
                 {ZelkBar::kTagPage3, ZelkPanel::KEYBOARD_PAGE}};
    for (const auto& p : pages)
    {
        const int avant = b.panneau->getCurrentPage();
        b.Valeur(p.tag, 1);
        b.Valeur(p.tag, 0);
        // A page press only requests the page, and the panel switches at its own idle.
        EXPECT_EQ(b.panneau->getCurrentPage(), avant) << p.tag << " waits for the idle";
        b.panneau->idle();
        EXPECT_EQ(b.panneau->getCurrentPage(), p.page) << p.tag;
    }
}

TEST(ZelkBar, ChannelMenuTakesOnlyChannelsZeroToSixteen)
{
    Barre b;
    const struct
    {
        long canal;
        float montre;
    } cas[] = {{5, 5}, {17, 5}, {-1, 5}, {16, 16}, {0, 0}, {1000000, 0}};
    for (const auto& c : cas)
    {
        b.barre->setMidiChannel(c.canal);
        EXPECT_EQ(b.barre->getMidiChannelMenu()->getValue(), c.montre) << c.canal;
    }
    b.Valeur(ZelkBar::kTagMidiChannel, 3);
    // The facade reads the new channel after Bloc.
    b.Bloc();
    EXPECT_EQ(b.facade->getMidiChannel(), 3);
}

TEST(ZelkBar, CableFilterEntriesToggleTheirIconsAndIgnoreOtherPositions)
{
    Barre b;
    COptionMenu* menu = b.barre->getCableFilterMenu();
    auto icone = [&](long e) { return menu->getEntry(e)->getIcon(); };
    auto bmp = [](int id) { return BitmapManager::getBitmap(id); };
    // The icon id is 11000 + 100 * entry, plus 1 when the entry is checked. Every entry except
    // entry 0 starts checked.
    const int icones[2][6] = {{11000, 11100, 11200, 11300, 11400, 11500}, {11001, 11101, 11201, 11301, 11401, 11501}};
    for (long e = 0; e < 6; ++e)
    {
        EXPECT_EQ(icone(e), bmp(icones[e == 0 ? 0 : 1][e])) << e;
        EXPECT_EQ(menu->getEntry(e)->isChecked(), e != 0) << e;
    }
    // Each pick toggles its entry's filter flag and its icon.
    b.Choisit(menu, 0);
    EXPECT_TRUE(b.barre->getCableFilter(0));
    EXPECT_EQ(icone(0), bmp(11001));
    b.Choisit(menu, 0);
    EXPECT_FALSE(b.barre->getCableFilter(0));
    EXPECT_EQ(icone(0), bmp(11000));
    b.Choisit(menu, 3);
    EXPECT_FALSE(b.barre->getCableFilter(3));
    EXPECT_EQ(icone(3), bmp(11300));

    for (long hors : {-1L, 6L, 100L})
        b.Choisit(menu, hors);
    for (long e = 0; e < 6; ++e)
        EXPECT_EQ(b.barre->getCableFilter(e), e != 0 && e != 3) << "positions outside 0..5 change nothing";
}

TEST(ZelkBar, EffectSwitchShowsOnUnlessItsParameterIsHalfOrMore)
{
    Barre b;
    const struct
    {
        int index;
        float valeur, montre;
    } cas[] = {{990, 0, 1}, {990, 1, 0}, {991, 0.49f, 1}, {991, 0.5f, 0}, {992, 0, 1}, {992, 1, 0}};
    for (const auto& c : cas)
    {
        b.barre->setParameter(c.index, c.valeur);
        EXPECT_EQ(b.barre->getFxSwitch(c.index - 990)->getValue(), c.montre) << c.index << " " << c.valeur;
    }
    // Through the facade and the echo: on sets both parameters of the pair to 0.
    b.Valeur(ZelkBar::kTagFxFilter, 1);
    b.Bloc();
    b.Idle();
    EXPECT_EQ(b.barre->getFxSwitch(0)->getValue(), 1.0f);
}

TEST(ZelkBar, PresetNameIsMarkedWhileModifiedAndMenusPickPresets)
{
    Barre b;
    b.facade->setCurrentPreset(0, 0, 0);
    b.barre->idle();
    const std::string nom = b.facade->getPresetName(0, 0, 0);
    EXPECT_EQ(std::string(b.barre->getNameField(2)->getText()), nom);

    // Any edit to the sound marks the name with "* " at the next idle.
    b.facade->setParameter(342, 0.25f);
    b.barre->idle();
    EXPECT_EQ(std::string(b.barre->getNameField(2)->getText()), "* " + nom);

    // A pick from the shown preset menu selects and loads; the menu that
    // reported it stays alive until the rebuild at idle.
    COptionMenu* presets = b.barre->getShownSubBankMenu();
    ASSERT_NE(presets, nullptr);
    ASSERT_GT(b.facade->getPresetCount(0, 0), 2);
    b.Choisit(presets, 2);
    EXPECT_EQ(b.facade->getCurrentPreset(), 2);
    // The menu that reported the pick is kept until the idle rebuilds it.
    EXPECT_EQ(b.barre->getShownSubBankMenu(), presets) << "no rebuild inside the callback";
    b.barre->idle();
    EXPECT_NE(b.barre->getShownSubBankMenu(), nullptr);
    EXPECT_EQ(std::string(b.barre->getNameField(2)->getText()), b.facade->getPresetName(0, 0, 2))
        << "the mark goes with the selection";
}

TEST(ZelkBar, NamesAcceptOnlyTheAllowedCharacters)
{
    const struct
    {
        std::string nom;
        bool valide;
    } cas[] = {{"Pad_(soft)", true}, {"a&b+c-d.e", true}, {"a/b", false}, {"a b", false},
               {"", false},          {std::string(255, 'x'), true}, {std::string(256, 'x'), false}};
    for (const auto& c : cas)
        EXPECT_EQ(ZelkBar::isValidName(c.nom), c.valide) << c.nom;
}
