// The editor object on the real plug-in, its window headless: open and
// close, the window height kept in the preferences, the idle's pacing, and
// notifications from other threads reaching the window at the idle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "AControlPopup.h"
#include "AFrame.h"
#include "CableConnectionManager.h"
#include "CableSetView.h"
#include "AKeyboard.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "GuiUtilities.h"
#include "KorvanerZelk.h"
#include "KorvanerZelkPrefs.h"
#include "RackModules.h"
#include "ZelkBar.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"
#include "ZelkPanel.h"
#include "jucePreferencesManagerImplementation.h"
#include "ui/BancPages.h"

namespace
{
constexpr std::int64_t kDebut = 1000;
// A widget's place in the content panel.
struct CRectZone
{
    int x, y, largeur, hauteur;
};
// The on-screen keyboard's first key.
constexpr int kPremiereNote = 36;

// Bound to the plug-in's file first: binding re-reads the file, where an
// earlier test of the process may have left another height, and that would
// otherwise stand in for a value the store holds already and so never
// writes.
void HauteurPreferee(const char* texte)
{
    jucePreferencesManagerImplementation& store = jucePreferencesManagerImplementation::instance();
    store.setPreferenceFile(juce::File(VstInstInterface::getFichierPreference()));
    store.setPrefValue(KorvanerZelkPrefs::kKzrPrefWindowHeight, texte);
}

int HauteurStockee()
{
    return jucePreferencesManagerImplementation::instance().getPrefIntValue(KorvanerZelkPrefs::kKzrPrefWindowHeight,
                                                                            0);
}

// A plug-in that believes it runs inside the Audio Unit wrapper.
struct KorvanerAU : CKorvaner
{
    using CKorvaner::CKorvaner;
    bool isRunningAudioUnit() override { return true; }
};

// The plug-in on a recording engine: the editor needs its parameters, not
// its sound.
struct Editeur : testing::Test
{
    route::Journal journal;
    route::MoteurEnregistreur moteur{journal};
    std::unique_ptr<CKorvaner> k;
    ZelkEditor* e = nullptr;

    explicit Editeur(bool audioUnit = false)
    {
        setTimeMillisForTests(kDebut);
        HauteurPreferee("646");
        if (audioUnit)
            k = std::make_unique<KorvanerAU>(moteur, &pages::Hote);
        else
            k = std::make_unique<CKorvaner>(moteur, &pages::Hote);
        k->KorvanerDefaut();
        e = k->getEditor();
    }
    ~Editeur() override
    {
        if (k)
            e->close();
        k.reset();
        setTimeMillisForTests(-1);
    }
    // Opens headless and returns what close printed, if anything.
    std::string Ferme()
    {
        testing::internal::CaptureStdout();
        e->close();
        return testing::internal::GetCapturedStdout();
    }
    ERect Rect()
    {
        ERect* r = nullptr;
        EXPECT_TRUE(e->getRect(&r));
        return *r;
    }
    int Decalage() const { return e->getRootFrame()->getScrollOffset(); }
};
} // namespace

// The host's editor opcodes the fst header leaves unnamed reach the editor:
// the knob mode (linear until the host sets one) and the keys.
TEST(ZelkEditor, KnobModeAndKeyOpcodesReachTheEditor)
{
    CKorvaner k;
    ZelkEditor* e = k.getEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getKnobMode(), 2);
    EXPECT_EQ(k.dispatcher(vst::kEffSetEditKnobMode, 0, 0, nullptr, 0.0f), 1);
    EXPECT_EQ(e->getKnobMode(), 0);
    EXPECT_EQ(k.dispatcher(vst::kEffEditKeyDown, 'a', 0, nullptr, 0.0f), 0) << "no window takes keys";
}

TEST(ZelkEditorHeight, PreferenceTextsGiveAdmittedHeights)
{
    const struct
    {
        const char* texte;
        int hauteur;
    } cas[] = {{"700", 700},   {"646", 646},     {"348", 400},  {"400", 400}, {"1360", 1360}, {"99999", 1360},
               {"0", 646},     {"-5", 646},      {"", 646},     {"abc", 646}, {"12abc", 646}, {" 800 ", 800},
               {"1-2", 646},   {"99999999999", 646}, {nullptr, 646}};
    for (const auto& c : cas)
        EXPECT_EQ(ZelkEditor::AdmittedHeight(c.texte), c.hauteur) << (c.texte ? c.texte : "null");
}

TEST_F(Editeur, OpenBuildsTheWindowOnTheDesignPageAndAReopenBuildsItAgain)
{
    EXPECT_EQ(Rect().bottom, 646);
    EXPECT_EQ(Rect().right, 1016);
    EXPECT_FALSE(e->onWheel(-1.0f)) << "no window";
    ASSERT_TRUE(e->open(nullptr));
    ASSERT_NE(e->getToolbar(), nullptr);
    ASSERT_NE(e->getPanel(), nullptr);
    EXPECT_EQ(Decalage(), 322);
    EXPECT_EQ(e->getGuiInterface(), e->getFacade()->getGuiInterface());

    e->getPanel()->setPage(ZelkPanel::SEQUENCER_PAGE);
    EXPECT_EQ(Decalage(), 0);
    EXPECT_EQ(Ferme(), "check:646\n");
    EXPECT_EQ(e->getRootFrame(), nullptr);
    EXPECT_EQ(e->getToolbar(), nullptr);
    EXPECT_EQ(e->getFacade(), nullptr);
    EXPECT_EQ(e->getGuiInterface(), nullptr);
    EXPECT_EQ(Ferme(), "") << "closing twice stores nothing";

    ASSERT_TRUE(e->open(nullptr));
    EXPECT_EQ(Decalage(), 322) << "a new graph, back on the design page";
    // A second open without a close replaces the first window.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(e->open(nullptr));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "check:646\n");
    EXPECT_EQ(Decalage(), 322);
}

TEST_F(Editeur, AnInstanceLetGoWithItsWindowOpenClosesItFirst)
{
    ASSERT_TRUE(e->open(nullptr));
    e->idle();
    testing::internal::CaptureStdout();
    k.reset();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "check:646\n");
}

TEST_F(Editeur, TheWindowTakesTheStoredHeightAndClosingOnTheReducedPageKeepsIt)
{
    HauteurPreferee("348");
    ASSERT_TRUE(e->open(nullptr));
    EXPECT_EQ(e->getWindowHeight(), 400) << "a stored height below the least is raised";
    EXPECT_EQ(Rect().bottom, 400);
    EXPECT_EQ(Ferme(), "check:400\n");

    HauteurPreferee("700");
    ASSERT_TRUE(e->open(nullptr));
    EXPECT_EQ(Rect().bottom, 700);
    EXPECT_EQ(pages::sTailles.back(), std::make_pair(1016, 700)) << "the host is asked for the size";
    e->getPanel()->setPage(ZelkPanel::REDUCED_PAGE);
    EXPECT_EQ(HauteurStockee(), 348);
    EXPECT_EQ(Ferme(), "check:700\n") << "the height chosen before the reduced page";
    EXPECT_EQ(HauteurStockee(), 700);
}

TEST_F(Editeur, IdleRepaintsAtMostEvery34MsAndPollsTheTreeOnIdle2ThenEvery42nd)
{
    ASSERT_TRUE(e->open(nullptr));
    const struct
    {
        std::int64_t apres;
        std::int64_t repeint;
    } pas[] = {{0, 0}, {10, 0}, {33, 0}, {34, 34}, {40, 34}, {68, 68}};
    for (const auto& p : pas)
    {
        setTimeMillisForTests(kDebut + p.apres);
        e->idle();
        EXPECT_EQ(e->getLastRepaint(), kDebut + p.repeint) << "idle at +" << p.apres;
    }

    // Counting from construction: the six idles above were 1 to 6.
    std::vector<int> sondages;
    for (int idle = 7; idle <= 90; ++idle)
    {
        const int avant = e->getTreePolls();
        e->idle();
        if (e->getTreePolls() != avant)
            sondages.push_back(idle);
    }
    EXPECT_EQ(e->getTreePolls(), 3);
    EXPECT_EQ(sondages, (std::vector<int>{44, 86}));
}

TEST_F(Editeur, NotesFromAnotherThreadShowAtTheIdleAndAllNotesOffReleasesEveryKey)
{
    e->sendNoteOn(60);
    ASSERT_TRUE(e->open(nullptr));
    AKeyboard* clavier = dynamic_cast<ZelkGuiInterface*>(e->getGuiInterface())->getKeyboard();
    ASSERT_NE(clavier, nullptr);
    std::thread audio([this] {
        e->sendNoteOn(64);
        e->sendNoteOn(200);
        e->sendNoteOff(-7);
    });
    audio.join();
    EXPECT_FALSE(clavier->isHeld(60 - kPremiereNote)) << "nothing reaches the keyboard before the idle";
    e->idle();
    EXPECT_TRUE(clavier->isHeld(60 - kPremiereNote)) << "held before the window opened";
    EXPECT_TRUE(clavier->isHeld(64 - kPremiereNote));

    std::thread([this] { e->sendNoteOff(ZelkEditor::kAllKeys); }).join();
    e->idle();
    EXPECT_FALSE(clavier->isHeld(60 - kPremiereNote));
    EXPECT_FALSE(clavier->isHeld(64 - kPremiereNote));
}

TEST_F(Editeur, TheMidiChannelReachesTheToolbarAtTheIdle)
{
    ASSERT_TRUE(e->open(nullptr));
    std::thread([this] { e->MidiChannelChanged(5); }).join();
    e->idle();
    EXPECT_EQ(e->getToolbar()->getMidiChannelMenu()->getValue(), 5.0f);
    e->MidiChannelChanged(17);
    e->idle();
    EXPECT_EQ(e->getToolbar()->getMidiChannelMenu()->getValue(), 5.0f);
}

TEST_F(Editeur, KeysAndWheelReachTheWidgetTreeOnlyWhileOpen)
{
    VstKeyCode touche{};
    touche.character = 'a';
    EXPECT_FALSE(e->onKeyDown(touche));
    ASSERT_TRUE(e->open(nullptr));
    // The wheel scrolls the content under the mouse.
    VSTGUI::CPoint souris(500, 300);
    e->getHostFrame()->onMouseMoved(souris, 0);
    EXPECT_TRUE(e->onWheel(-1.0f));
    EXPECT_NE(Decalage(), 322);
}

TEST_F(Editeur, TheRacksShowThePatchWhenTheWindowOpens)
{
    ASSERT_TRUE(e->open(nullptr));
    RackModel& racks = e->Racks();
    int places = 0;
    for (int r = 0; r < RackModules::kNbrRacks; ++r)
    {
        const RackModules::Rack& rack = RackModules::Get(r);
        for (int slot = 0; slot < rack.slotCount; ++slot)
        {
            const int module = RackModel::ModuleOfValue(r, k->getParameter(rack.firstSlotParameter + slot));
            EXPECT_EQ(racks.ModuleIn(r, slot), module) << "rack " << r << " slot " << slot;
            places += module != RackModel::kEmpty;
        }
    }
    EXPECT_GT(places, 0);
}

namespace
{
struct EditeurAU : Editeur
{
    EditeurAU() : Editeur(true) {}
};
} // namespace

// In the Audio Unit wrapper a changed parameter runs the panel's idle even
// between two repaints; elsewhere the panel idles only with the repaint. A
// page change the panel defers to its idle shows when the panel idled.
TEST_F(Editeur, BetweenRepaintsThePanelIdlesOnlyInTheAudioUnitWrapperAfterAChange)
{
    ASSERT_TRUE(e->open(nullptr));
    e->idle();
    e->getPanel()->setPage(ZelkPanel::SEQUENCER_PAGE, true);
    e->setParameter(342, 0.5f);
    e->idle();
    EXPECT_EQ(Decalage(), 322);
}

TEST_F(EditeurAU, BetweenRepaintsThePanelIdlesAfterAChange)
{
    ASSERT_TRUE(e->open(nullptr));
    e->idle();
    e->getPanel()->setPage(ZelkPanel::SEQUENCER_PAGE, true);
    e->idle();
    EXPECT_EQ(Decalage(), 322) << "no change: the panel waits for the repaint";
    e->setParameter(342, 0.5f);
    e->idle();
    EXPECT_EQ(Decalage(), 0);
}

// What the window repaints: nothing while nothing changes; a knob being
// dragged, the knob and its value; cables swinging, part of the content
// below the toolbar.
TEST_F(Editeur, AStillWindowRepaintsNothingAndADraggedKnobOnlyItself)
{
    // The general volume knob (44 x 45) of the keyboard, shown alone in the
    // reduced window, at its place in the content panel.
    constexpr int kHautClavier = 1013;
    const CRectZone kBouton{586, kHautClavier + 30, 44, 45};
    constexpr int kIdlesRepos = 2000;
    constexpr int kPasGlisse = 8;
    // A cable: oscillator 1's saw into amplifier 1.
    constexpr int kEntreeVca1 = 660;
    constexpr float kSortieScieOsc1 = 0.0f;
    constexpr float kDebranche = -1.0f;

    ASSERT_TRUE(e->open(nullptr));
    VSTGUI::CFrame* cadre = e->getHostFrame();
    std::int64_t t = kDebut;
    auto idle = [&] {
        t += ZelkEditor::kRepaintMs;
        setTimeMillisForTests(t);
        e->idle();
        return cadre->getZoneRepeinte();
    };
    // Still: a run of idles that repaint nothing, longer than the time
    // between two rebuilds of the cables from the patch.
    constexpr int kIdlesImmobiles =
        static_cast<int>(CableConnectionManager::kBuildPeriod / ZelkEditor::kRepaintMs) + 2;
    auto repos = [&] {
        int immobiles = 0;
        for (int i = 0; i < kIdlesRepos && immobiles < kIdlesImmobiles; ++i)
            immobiles = idle().isEmpty() ? immobiles + 1 : 0;
        return immobiles == kIdlesImmobiles;
    };

    ASSERT_TRUE(repos());
    for (int i = 0; i < kIdlesRepos / 10; ++i)
        ASSERT_TRUE(idle().isEmpty()) << "idle " << i << " of a still window repainted";

    // Cables swing when the window moves.
    k->setParameter(kEntreeVca1, kSortieScieOsc1);
    ASSERT_TRUE(repos());
    ASSERT_GT(e->getPanel()->getCableSet()->getCount(), 0);
    AFrame* racine = e->getRootFrame();
    racine->setCurrentPosition(0, 0);
    racine->setCurrentPosition(200, 100);
    VSTGUI::CRect balancement;
    for (int i = 0; i < kIdlesImmobiles; ++i)
        balancement.unite(idle());
    EXPECT_FALSE(balancement.isEmpty());
    EXPECT_GE(balancement.top, ZelkPanel::kToolbarHeight) << "the toolbar repainted";

    // The cable gone, for the finger dragging the knob pushes cables.
    k->setParameter(kEntreeVca1, kDebranche);
    e->getPanel()->setPage(ZelkPanel::REDUCED_PAGE);
    ASSERT_TRUE(repos());
    const int haut = kBouton.y - Decalage() + ZelkPanel::kToolbarHeight;
    const VSTGUI::CRect bouton(kBouton.x, haut, kBouton.x + kBouton.largeur, haut + kBouton.hauteur);
    // The knob and the popup showing its value beside it.
    const VSTGUI::CRect alentour(bouton.left - AControlPopup::kLargeur, bouton.top - AControlPopup::kHauteurTroisLignes,
                                 bouton.right + AControlPopup::kLargeur,
                                 bouton.bottom + AControlPopup::kHauteurTroisLignes);
    VSTGUI::CPoint p(bouton.left + kBouton.largeur / 2, bouton.top + kBouton.hauteur / 2);
    cadre->onMouseDown(p, VSTGUI::kLButton);
    // The first change also marks the preset as modified in the toolbar.
    p.y += kPasGlisse;
    cadre->onMouseMoved(p, VSTGUI::kLButton);
    idle();
    idle();
    for (int pas = 1; pas <= 3; ++pas)
    {
        SCOPED_TRACE(pas);
        p.y += kPasGlisse;
        cadre->onMouseMoved(p, VSTGUI::kLButton);
        VSTGUI::CRect zone = idle();
        ASSERT_FALSE(zone.isEmpty());
        EXPECT_EQ(VSTGUI::CRect(zone).bound(alentour), zone)
            << zone.left << "," << zone.top << " " << zone.right << "," << zone.bottom;
        EXPECT_EQ(VSTGUI::CRect(zone).bound(bouton), bouton);
    }
    cadre->onMouseUp(p, 0);
}

// The content scrolls down to its last row, whatever the window's height:
// what the toolbar covers is not counted as shown.
TEST_F(Editeur, TheContentsLastRowsScrollIntoView)
{
    for (const char* hauteur : {"646", "900"})
    {
        SCOPED_TRACE(hauteur);
        HauteurPreferee(hauteur);
        ASSERT_TRUE(e->open(nullptr));
        e->getRootFrame()->setScrollOffset(ZelkPanel::kHeight);
        EXPECT_EQ(Decalage(), ZelkPanel::kHeight - (std::atoi(hauteur) - ZelkPanel::kToolbarHeight));
        EXPECT_EQ(e->getHostFrame()->getViewSize().height(), std::atoi(hauteur));
        Ferme();
    }
}
