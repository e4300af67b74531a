// The text selector: clicks step with wrap, drags move through the list,
// and no value, however odd, makes it write outside its list.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "ASelect.h"
#include "ASelectStyle.h"
#include "CButtonState.h"
#include "COffscreenContext.h"
#include "FacadeSimple.h"
#include "GuiInterface.h"

namespace
{
// Parameter index the selector is bound to; the receptor count is checked under this same index.
constexpr int kIndex = 40;
// Used as the buttons mask for a plain click, and or-ed with VSTGUI::kShift for a Shift click.
constexpr int kGauche = 1;
// Ten labels shared by every selector here; the count passed with them decides how many form the
// list, so 0.4 in a list of 6 draws C.
const char* const kTextes[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};

// Facade whose parameter is a single float: getParameter returns the last value set.
class ValeursSelect : public FacadeSimple
{
public:
    explicit ValeursSelect(GuiInterface* gui) : FacadeSimple(nullptr) { setGuiInterface(gui); }
    float valeur = 0.0f;
    std::vector<float> ecritures;
    void setParameter(int, float value) override
    {
        valeur = value;
        // Every write is kept, not only the last, so the inert-list test can require that none
        // happened.
        ecritures.push_back(value);
    }
    float getParameter(int) override { return valeur; }
};

// Writes down the texts drawn.
class ContexteTextes : public VSTGUI::COffscreenContext
{
public:
    ContexteTextes() : COffscreenContext(nullptr, 100, 40) {}
    std::vector<std::string> textes;
    // Records the text before drawing it as usual, so a test can compare the drawn labels.
    void drawString(const std::string& text, const VSTGUI::CRect& r, VSTGUI::CHoriTxtAlign align) override
    {
        textes.push_back(text);
        COffscreenContext::drawString(text, r, align);
    }
};

struct Selecteur : testing::Test
{
    GuiInterface gui;
    ValeursSelect facade{&gui};
    ASelectStyle style{nullptr, 40, 16, 10, VSTGUI::kBlackCColor};

    // Builds a fresh selector on each call, so no earlier press carries over. Press and release at
    // one point must both report being handled.
    float Clic(int nbr, float depart, int boutons)
    {
        ASelect s(&style, &facade, kIndex, kTextes, nbr);
        facade.valeur = depart;
        EXPECT_TRUE(s.mousePressed(5, 5, boutons));
        EXPECT_TRUE(s.mouseReleased(5, 5));
        return facade.valeur;
    }
};
} // namespace

TEST_F(Selecteur, AClickStepsAndWrapsAtBothEnds)
{
    struct Cas
    {
        int nbr;
        float depart;
        int boutons;
        float attendu;
    };
    // Values are index/(nbr-1): 0.4 of 6 is entry 2. A click goes to 3 (0.6), and Shift or the
    // right button goes back to 1 (0.2). The last of 5 wraps to 0, and the first wraps back to 4
    // (1.0).
    const Cas cas[] = {
        {6, 0.4f, kGauche, 0.6f},
        {6, 0.4f, kGauche | VSTGUI::kShift, 0.2f},
        {6, 0.4f, VSTGUI::kRButton, 0.2f},
        {5, 1.0f, kGauche, 0.0f},
        {5, 0.0f, kGauche | VSTGUI::kShift, 1.0f},
        {2, 0.0f, kGauche, 1.0f},
    };
    for (const Cas& c : cas)
        EXPECT_FLOAT_EQ(Clic(c.nbr, c.depart, c.boutons), c.attendu) << c.nbr << " " << c.depart << " " << c.boutons;
}

TEST_F(Selecteur, ADragMovesThroughTheListAndTheReleaseThenKeepsIt)
{
    ASelect s(&style, &facade, kIndex, kTextes, 10);
    facade.valeur = 0.0f;
    s.mousePressed(5, 200, kGauche);
    s.mouseDragged(5, 136);
    s.mouseDragged(5, 72); // 128 px up: 0.5 + 5.0
    // With 10 entries, entry 5 is 5/9.
    EXPECT_FLOAT_EQ(facade.valeur, 5.0f / 9.0f);
    s.mouseReleased(5, 72);
    EXPECT_FLOAT_EQ(facade.valeur, 5.0f / 9.0f) << "a drag that moved is not a click";

    // Down from the first entry: it stays, and the release steps as a click.
    facade.valeur = 0.0f;
    s.mousePressed(5, 200, kGauche);
    s.mouseDragged(5, 400);
    EXPECT_EQ(facade.valeur, 0.0f);
    s.mouseReleased(5, 400);
    EXPECT_FLOAT_EQ(facade.valeur, 1.0f / 9.0f);
}

TEST_F(Selecteur, AValueOutsideTheListShowsNoTextAndStepsFromTheNearerEnd)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Cas
    {
        float depart;
        float clic;       // plain click
        float retour;     // Shift click
    };
    // Values below the range and NaN step as from entry 0: a click goes to 0.25, and Shift wraps
    // to 1.0. Values above the range, infinity included, step as from entry 4: a click wraps to 0,
    // and Shift goes to 0.75.
    for (const Cas& c : {Cas{-1.0f, 0.25f, 1.0f}, Cas{2.0f, 0.0f, 0.75f}, Cas{1e30f, 0.0f, 0.75f},
                         Cas{inf, 0.0f, 0.75f}, Cas{nan, 0.25f, 1.0f}})
    {
        EXPECT_FLOAT_EQ(Clic(5, c.depart, kGauche), c.clic) << c.depart;
        EXPECT_FLOAT_EQ(Clic(5, c.depart, VSTGUI::kShift), c.retour) << c.depart;

        ASelect s(&style, &facade, kIndex, kTextes, 5);
        facade.valeur = c.depart;
        ContexteTextes ctx;
        s.paint(&ctx, 0, 0);
        EXPECT_TRUE(ctx.textes.empty()) << c.depart;
        // Drags far down, far up and a little way, each from a fresh out-of-range start, must
        // leave a value within 0..1.
        for (int y : {300, -300, 100})
        {
            facade.valeur = c.depart;
            s.mousePressed(5, 100, kGauche);
            s.mouseDragged(5, y);
            EXPECT_TRUE(facade.valeur >= 0.0f && facade.valeur <= 1.0f) << c.depart << " to " << y;
        }
    }
    ASelect s(&style, &facade, kIndex, kTextes, 6);
    facade.valeur = 0.4f;
    ContexteTextes ctx;
    s.paint(&ctx, 0, 0);
    EXPECT_EQ(ctx.textes, std::vector<std::string>{"C"});
}

TEST_F(Selecteur, AListOfFewerThanTwoEntriesIsInert)
{
    // A single entry, no entries and a negative count must each refuse the press and write or draw
    // nothing.
    for (int nbr : {1, 0, -3})
    {
        facade.ecritures.clear();
        ASelect s(&style, &facade, kIndex, kTextes, nbr);
        EXPECT_FALSE(s.mousePressed(5, 5, kGauche));
        s.mouseDragged(5, -500);
        s.mouseReleased(5, 5);
        ContexteTextes ctx;
        s.paint(&ctx, 0, 0);
        EXPECT_TRUE(facade.ecritures.empty()) << nbr;
        EXPECT_TRUE(ctx.textes.empty()) << nbr;
    }
}

TEST_F(Selecteur, FollowsItsIndexWhileItLives)
{
    {
        ASelect s(&style, &facade, kIndex, kTextes, 4);
        // The selector registers one receptor for its index while it lives; leaving the block
        // removes it.
        EXPECT_EQ(gui.NbrReceptors(kIndex), 1);
        s.setUpToDate(true);
        // A value set through the gui for that index clears the selector's up-to-date flag.
        gui.setParameter(kIndex, 0.5f);
        EXPECT_FALSE(s.isUpToDate());
    }
    EXPECT_EQ(gui.NbrReceptors(kIndex), 0);
}
