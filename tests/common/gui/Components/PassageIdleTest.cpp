// The panels' idle pass calls only the widgets that ask for it; every kind
// that waits on the clock must be reached through the pass itself, not only
// when a test calls its idle().
#include <gtest/gtest.h>

#include <memory>

#include "AButton.h"
#include "AButtonStyle.h"
#include "ADoubleKnob.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ALamp.h"
#include "APanel.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "ASwitchStyle.h"
#include "CButtonState.h"
#include "AWindow.h"
#include "GuiUtilities.h"
#include "InstrumentTemoin.h"

namespace
{
// Clock at which each bench is built; kApresAttentes is 2000 ms later.
constexpr std::int64_t kDebutPassage = 100000;
// Past every wait of the widgets: hover delay, spring back, a lamp's last
// pulse.
constexpr std::int64_t kApresAttentes = kDebutPassage + 2000;
constexpr int kParametre = 9;
constexpr int kLed = 3;

// What the pass reaches: a root panel holding a nested panel, as the
// editor's pages hold module panels.
struct BancPassage
{
    InstrumentTemoin inst;
    // Spring back is turned on in the constructor, so every knob here can glide as well as hover.
    AKnobStyle styleBouton{nullptr, 100, 100, 101, false, nullptr};
    ASliderStyle styleGlissiere{nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 0, nullptr};
    AButtonStyle styleTouche{nullptr, 30, 20, nullptr, nullptr};
    ASwitchStyle styleLampe{nullptr, 10, 10, 2, false, nullptr};
    APanel racine;
    APanel module;
    // The one widget under test; a later Place would replace it and destroy the earlier one.
    std::unique_ptr<AComponent> widget;

    BancPassage()
    {
        racine.setBounds(0, 0, 1000, 800);
        // The module panel sits inside the root at (300, 300), so the nested cases check that the
        // pass goes down a level.
        module.setBounds(300, 300, 200, 200);
        racine.addComponent(&module);
        styleBouton.springBack = true;
    }
    // The widget is destroyed first, while both panels still exist, and only then is the module
    // detached from the root.
    ~BancPassage()
    {
        widget.reset();
        racine.removeComponent(&module);
    }
    // Takes a reference before the unique_ptr moves into the bench, adds the raw pointer to the
    // given panel and returns the widget with its own type for further calls.
    template <class W> W& Place(std::unique_ptr<W> w, APanel& dans)
    {
        W& r = *w;
        dans.addComponent(w.get());
        widget = std::move(w);
        return r;
    }
    // A hover popup counts as shown when the root panel has a window.
    bool PopupMontre() { return racine.getWindow() != nullptr; }
    // Valid only when the placed widget is an ALamp.
    ALamp& Lampe() { return static_cast<ALamp&>(*widget); }
};

// One way a widget waits on the clock, together with how to start that wait and how to see it
// finished.
struct CasAttente
{
    const char* genre;
    // Makes the widget in the bench and starts what it waits on.
    void (*demarre)(BancPassage&);
    // Whether what it waited on has happened.
    bool (*fait)(BancPassage&);
};

const CasAttente kAttentes[] = {
    {"knob hovered",
     [](BancPassage& b) {
         // Hovering at (5, 5) starts the hover delay.
         b.Place(std::make_unique<AKnob>(&b.styleBouton, &b.inst, kParametre, -1, true), b.racine).mouseMoved(5, 5);
     },
     [](BancPassage& b) { return b.PopupMontre(); }},
    {"knob springing back",
     [](BancPassage& b) {
         b.inst.valeurs[kParametre] = 0.5f;
         // Dragging 64 px up from 0.5 leaves the value off the middle, so the spring back has
         // somewhere to go.
         AKnob& k = b.Place(std::make_unique<AKnob>(&b.styleBouton, &b.inst, kParametre, -1, true), b.racine);
         k.mousePressed(50, 50, VSTGUI::kLButton);
         k.mouseDragged(50, -14);
         k.mouseReleased(50, -14);
     },
     [](BancPassage& b) { return b.inst.getParameter(kParametre) == 0.5f; }},
    {"double knob hovered",
     [](BancPassage& b) {
         b.Place(std::make_unique<ADoubleKnob>(&b.styleBouton, &b.inst, kParametre, kParametre + 1, true), b.racine)
             .mouseMoved(5, 5);
     },
     [](BancPassage& b) { return b.PopupMontre(); }},
    {"slider hovered",
     [](BancPassage& b) {
         b.Place(std::make_unique<ASlider>(&b.styleGlissiere, &b.inst, kParametre, true), b.racine).mouseMoved(5, 5);
     },
     [](BancPassage& b) { return b.PopupMontre(); }},
    {"button hovered",
     [](BancPassage& b) {
         // last_exited is a static of AButton, shared by every button, so it is reset so that each
         // run starts its hover from the same state.
         AButton::last_exited = 0;
         AButton& t = b.Place(std::make_unique<AButton>(&b.styleTouche, &b.inst), b.racine);
         t.setName("Touche");
         t.mouseMoved(1, 1);
     },
     [](BancPassage& b) { return b.PopupMontre(); }},
    {"lamp going out after its last pulse",
     [](BancPassage& b) {
         // The lamp is lit and set to 0 at the same instant, so it waits for its hold to run out.
         ALamp& l = b.Place(std::make_unique<ALamp>(&b.styleLampe), b.racine);
         l.setValue(1);
         l.setValue(0);
     },
     [](BancPassage& b) { return b.Lampe().getShownState() == 0; }},
    {"lamp following its LED",
     [](BancPassage& b) {
         // The LED is lit before the lamp exists, and the lamp shows it only after an idle.
         b.inst.led = 1;
         b.Place(std::make_unique<ALamp>(&b.styleLampe, &b.inst, kLed), b.racine);
     },
     [](BancPassage& b) { return b.Lampe().getShownState() == 1; }},
    {"lamp in a module panel",
     [](BancPassage& b) {
         b.inst.led = 1;
         // The same lamp, placed in the nested module panel.
         b.Place(std::make_unique<ALamp>(&b.styleLampe, &b.inst, kLed), b.module);
     },
     [](BancPassage& b) { return b.Lampe().getShownState() == 1; }},
    {"knob hovered in a module panel",
     [](BancPassage& b) {
         b.Place(std::make_unique<AKnob>(&b.styleBouton, &b.inst, kParametre, -1, true), b.module).mouseMoved(5, 5);
     },
     [](BancPassage& b) { return b.PopupMontre(); }},
};

// A widget that waits on nothing and counts the idles it is given.
class WidgetSansAttente : public AComponent
{
public:
    void paint(VSTGUI::CDrawContext*, int, int) override {}
    // Counts calls; the test expects none, since this widget never asks for idle.
    void idle() override { ++idles; }
    int idles = 0;
};

class PassageIdleTest : public ::testing::Test
{
protected:
    void SetUp() override { setTimeMillisForTests(kDebutPassage); }
    void TearDown() override { setTimeMillisForTests(-1); }
};
} // namespace

TEST_F(PassageIdleTest, EveryKindThatWaitsOnTheClockIsReachedByThePanelsPass)
{
    // For each kind: a new bench at the start time, a check that nothing has happened yet, then
    // one root pass 2000 ms later, which must reach the widget.
    for (const CasAttente& c : kAttentes)
    {
        // Set before the bench is built, so each case starts from kDebutPassage even though the
        // previous case moved the clock.
        setTimeMillisForTests(kDebutPassage);
        BancPassage b;
        c.demarre(b);
        EXPECT_FALSE(c.fait(b)) << c.genre << ": done before any idle";
        setTimeMillisForTests(kApresAttentes);
        b.racine.idle();
        EXPECT_TRUE(c.fait(b)) << c.genre << ": the pass did not reach it";
        // A shown popup is hidden before the bench goes out of scope.
        if (AWindow* w = b.racine.getWindow())
            b.racine.hideWindow(w);
    }
}

TEST_F(PassageIdleTest, WidgetsThatWaitOnNothingAreSkippedAndAHoverOnceOverStopsAsking)
{
    BancPassage b;
    // A widget that never asks for idle must get no idle call from the pass.
    WidgetSansAttente& calme = b.Place(std::make_unique<WidgetSansAttente>(), b.racine);
    b.racine.idle();
    EXPECT_EQ(calme.idles, 0);

    AKnobStyle style{nullptr, 20, 20, 10, false, nullptr};
    // k is a local declared after the bench and so is destroyed first, which is why it is removed
    // from the root at the end.
    AKnob k(&style, &b.inst, kParametre, -1, true);
    b.racine.addComponent(&k);
    // A knob asks for idle only once it is hovered, and stops asking once the pass has shown its
    // popup.
    EXPECT_FALSE(k.veutIdle());
    k.mouseMoved(5, 5);
    EXPECT_TRUE(k.veutIdle());
    setTimeMillisForTests(kApresAttentes);
    b.racine.idle();
    EXPECT_NE(b.racine.getWindow(), nullptr);
    EXPECT_FALSE(k.veutIdle()) << "the popup shows: nothing left to wait for";
    k.mouseExited();
    b.racine.removeComponent(&k);
}
