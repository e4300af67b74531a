// Value popups, and when and where controls show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "AButton.h"
#include "AButtonListener.h"
#include "AButtonStyle.h"
#include "AControlPopup.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "ANamePopup.h"
#include "AOscFreqPopup.h"
#include "APanel.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "AWindow.h"
#include "CRecordingDrawContext.h"
#include "GuiUtilities.h"
#include "InstrumentTemoin.h"

namespace
{
// Keeps only the texts of recorded drawString calls. Each call is recorded as a "string:" prefix,
// the text, then five space-separated fields, so the 7-character prefix and the last five fields
// are cut and spaces inside the text survive. For example, "string:Cutoff 0 0 80 16 0" gives
// "Cutoff".
std::vector<std::string> Textes(const VSTGUI::CRecordingDrawContext& ctx)
{
    std::vector<std::string> t;
    for (const std::string& a : ctx.appels)
    {
        // An rfind starting at position 0 can only match at the start, so this is a prefix test.
        if (a.rfind("string:", 0) != 0)
            continue;
        std::string texte = a.substr(7);
        for (int n = 0; n < 5; ++n) // rectangle and alignment
            texte = texte.substr(0, texte.rfind(' '));
        t.push_back(texte);
    }
    return t;
}

class PopupsTest : public ::testing::Test
{
protected:
    // The test clock starts at 100000 ms, so each test measures hover delays from a known time;
    // TearDown sets -1 once the test is over.
    void SetUp() override
    {
        setTimeMillisForTests(100000);
        // The root is 1000 x 800; the placement cases below sit at half of that, 500 and 400.
        racine.setBounds(0, 0, 1000, 800);
    }
    void TearDown() override { setTimeMillisForTests(-1); }
    InstrumentTemoin inst;
    APanel racine;
    // Knobs of this style are 20 x 20, which decides where the popup lands beside them.
    AKnobStyle style{nullptr, 20, 20, 10, false, nullptr};
};
} // namespace

TEST_F(PopupsTest, HoverShowsThePopupAfterMoreThanASecond)
{
    AKnob k(&style, &inst, 1, -1, true);
    k.setLocation(100, 100);
    racine.addComponent(&k);
    // The hover starts at time 100000.
    k.mouseMoved(5, 5);
    // Exactly 1000 ms after the hover, no popup shows; one millisecond later, it does.
    setTimeMillisForTests(101000);
    k.idle();
    EXPECT_EQ(racine.getWindow(), nullptr);
    setTimeMillisForTests(101001);
    k.idle();
    ASSERT_NE(racine.getWindow(), nullptr);
    // The popup opens at the knob's location plus its 20-pixel size: 100 + 20 = 120 on both axes.
    EXPECT_EQ(racine.getWindow()->getX(), 120);
    EXPECT_EQ(racine.getWindow()->getY(), 120);
    // Leaving the knob hides the popup again.
    k.mouseExited();
    EXPECT_EQ(racine.getWindow(), nullptr);
    racine.removeComponent(&k);
}

TEST_F(PopupsTest, PopupGoesLeftAndAboveFarFromTheOrigin)
{
    // At 500,400 the popup sits below and to the right of the knob, at location + 20. One pixel
    // further right, at 501, it moves left by its 192-pixel width to 309. One pixel lower, at 401,
    // it moves up by its 30-pixel height to 371.
    const struct
    {
        int x, y, px, py;
    } cas[] = {{500, 400, 520, 420}, {501, 400, 501 - 192, 420}, {500, 401, 520, 401 - 30}};
    for (const auto& c : cas)
    {
        AKnob k(&style, &inst, 1, -1, true);
        k.setLocation(c.x, c.y);
        racine.addComponent(&k);
        // The popup is shown directly, with no hover and no wait.
        k.showControlPopup();
        ASSERT_NE(racine.getWindow(), nullptr);
        EXPECT_EQ(racine.getWindow()->getX(), c.px) << c.x;
        EXPECT_EQ(racine.getWindow()->getY(), c.py) << c.y;
        k.hideControlPopup();
        racine.removeComponent(&k);
    }
}

TEST_F(PopupsTest, SliderWithoutANameShowsNoPopup)
{
    ASliderStyle s(nullptr, nullptr, 10, 50, 10, 8, 0, 0, 42, 0, nullptr);
    ASlider slider(&s, &inst, 2, true);
    racine.addComponent(&slider);
    // nomVide makes the test instrument give an empty name, and the slider then opens no popup at
    // all.
    inst.nomVide = true;
    slider.showControlPopup();
    EXPECT_EQ(racine.getWindow(), nullptr);
    inst.nomVide = false;
    slider.showControlPopup();
    EXPECT_NE(racine.getWindow(), nullptr);
    slider.hideControlPopup();
    racine.removeComponent(&slider);
}

TEST_F(PopupsTest, ControlPopupLinesAndSizes)
{
    // A second parameter of -1 gives a two-line popup 30 pixels high; a real second parameter, 6
    // here, adds a third line and makes it 43 high. The width stays 192 either way.
    AControlPopup deux(&inst, 5, -1);
    AControlPopup trois(&inst, 5, 6);
    EXPECT_EQ(deux.getWidth(), 192);
    EXPECT_EQ(deux.getHeight(), 30);
    EXPECT_EQ(trois.getWidth(), 192);
    EXPECT_EQ(trois.getHeight(), 43);
    VSTGUI::CRecordingDrawContext a(300, 100);
    deux.paint(&a, 0, 0);
    EXPECT_EQ(Textes(a), (std::vector<std::string>{"Nom5", "val5"}));
    // Name and value share the instrument's one buffer: each is copied
    // before the next is asked for.
    VSTGUI::CRecordingDrawContext b(300, 100);
    trois.paint(&b, 0, 0);
    EXPECT_EQ(Textes(b), (std::vector<std::string>{"Nom5", "val5", "Nom6 : val6 (shift + click)"}));
    // texteNul makes the instrument return null text: the value line is then drawn as an empty
    // string, while the name line stays.
    inst.texteNul = true;
    VSTGUI::CRecordingDrawContext c(300, 100);
    deux.paint(&c, 0, 0);
    EXPECT_EQ(Textes(c), (std::vector<std::string>{"Nom5", ""}));
}

namespace
{
// Writes down which lines are drawn bold.
class ContexteGras : public VSTGUI::CRecordingDrawContext
{
public:
    ContexteGras() : CRecordingDrawContext(300, 100) {}
    std::vector<bool> gras;
    // Notes whether the current font is the small bold one before each string, then records the
    // call as usual.
    void drawString(const std::string& text, const VSTGUI::CRect& r, VSTGUI::CHoriTxtAlign align) override
    {
        gras.push_back(getFont() == VSTGUI::kNormalFontSmallBold);
        CRecordingDrawContext::drawString(text, r, align);
    }
};
} // namespace

TEST_F(PopupsTest, FirstLinesAreBoldAndNameLinesPlain)
{
    AControlPopup controle(&inst, 5, 6);
    AOscFreqPopup oscillateur("Osc", &inst, 7, 8);
    ANamePopup nom("Learn");
    ContexteGras a, b, c;
    controle.paint(&a, 0, 0);
    oscillateur.paint(&b, 0, 0);
    nom.paint(&c, 0, 0);
    // The control and oscillator popups draw their first line bold and the other lines plain; the
    // name popup's single line is plain.
    EXPECT_EQ(a.gras, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(b.gras, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(c.gras, (std::vector<bool>{false}));
}

TEST_F(PopupsTest, OscillatorPopupReadsCoarseAndFine)
{
    char nom[32] = "Osc 1 tune";
    AOscFreqPopup p(nom, &inst, 7, 8);
    // Three lines high like the three-line control popup, but 256 pixels wide instead of 192.
    EXPECT_EQ(p.getWidth(), 256);
    EXPECT_EQ(p.getHeight(), 43);
    VSTGUI::CRecordingDrawContext ctx(300, 100);
    p.paint(&ctx, 0, 0);
    // The name is drawn as given; the coarse and fine lines label the values of parameters 7 and
    // 8.
    EXPECT_EQ(Textes(ctx),
              (std::vector<std::string>{"Osc 1 tune", "Coarse tune: val7", "Fine tune: val8 (shift + click)"}));
}

namespace
{
class EcouteBouton : public AButtonListener
{
public:
    std::vector<std::string>& j;
    explicit EcouteBouton(std::vector<std::string>& journal) : j(journal) {}
    // Each entry logs the button's status at the moment of the call.
    void buttonPressed(AButton* b, int) override { j.push_back("press " + std::to_string(b->getStatus())); }
    void buttonReleased(AButton* b) override { j.push_back("release " + std::to_string(b->getStatus())); }
};
} // namespace

TEST_F(PopupsTest, ButtonNameHandsOverWithin49Ms)
{
    AButtonStyle s(nullptr, 30, 20, nullptr, nullptr);
    AButton a(&s, &inst);
    AButton b(&s, &inst);
    AButton sansNom(&s, &inst);
    a.setName("A");
    b.setName("B");
    a.setLocation(0, 0);
    b.setLocation(40, 0);
    sansNom.setLocation(80, 0);
    racine.addComponent(&a);
    racine.addComponent(&b);
    racine.addComponent(&sansNom);
    // last_exited is shared by all buttons; clearing it keeps exits from earlier tests from
    // counting as a hand-over.
    AButton::last_exited = 0;
    a.mouseMoved(1, 1);
    // Hovering alone shows no name until more than a second has passed; 101001 is 1001 ms after
    // the start.
    EXPECT_EQ(a.getNamePopup(), nullptr);
    setTimeMillisForTests(101001);
    a.idle();
    ASSERT_NE(a.getNamePopup(), nullptr);
    // The name popup is shown as the root's window.
    EXPECT_EQ(racine.getWindow(), a.getNamePopup());
    a.mouseExited();
    // B is entered 49 ms after A was left, so its name shows at once, with no wait.
    setTimeMillisForTests(101050);
    b.mouseMoved(1, 1);
    EXPECT_NE(b.getNamePopup(), nullptr);
    b.mouseExited();
    setTimeMillisForTests(101060);
    // 10 ms after B is left, a button without a name shows nothing and takes the popup off the
    // root.
    sansNom.mouseMoved(1, 1);
    EXPECT_EQ(racine.getWindow(), nullptr);
    EXPECT_EQ(sansNom.getNamePopup(), nullptr);
    setTimeMillisForTests(101300);
    a.mouseExited();
    a.mouseMoved(1, 1);
    EXPECT_EQ(a.getNamePopup(), nullptr) << "a hand-over to a nameless button ends the chain";
    racine.removeComponent(&a);
    racine.removeComponent(&b);
    racine.removeComponent(&sansNom);
}

TEST_F(PopupsTest, MomentaryButtonShowsStatusOneOnlyWhileHeld)
{
    std::vector<std::string> j;
    EcouteBouton e(j);
    AButtonStyle s(nullptr, 30, 20, nullptr, nullptr);
    AButton b(&s, &inst);
    b.setListener(&e);
    // setAuto(true) makes the button momentary: its status is 1 while held and goes back to 0 on
    // release.
    b.setAuto(true);
    b.mousePressed(1, 1, 2);
    EXPECT_EQ(b.getStatus(), 1);
    b.mouseReleased(1, 1);
    EXPECT_EQ(b.getStatus(), 0);
    // The listener also sees status 1 on release, so the release is reported before the status
    // drops back to 0.
    EXPECT_EQ(j, (std::vector<std::string>{"press 1", "release 1"}));
}
