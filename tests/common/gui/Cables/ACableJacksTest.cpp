/*
 * Checks how cable jacks draw and react to the mouse. Each case builds a fresh MontageCables bench
 * and drives the connection and amount parameters through its facade. Table-driven cases then
 * compare recorded draw calls, ring frames, parameter values after a drag, popup placement, or the
 * learning, drag and popup state a press leaves. Drawing goes through a recording context, so
 * results are compared as strings.
 */
#include <gtest/gtest.h>

#include "AControlPopup.h"
#include "AModulationInput.h"
#include "MontageCables.h"
#include "CBitmap.h"
#include "CRecordingDrawContext.h"

namespace
{
// A bitmap that exists in every build; only where it is drawn from matters.
struct ImageJack
{
    // Owned here and released with forget() in the destructor, so one object can serve several
    // benches in a loop.
    VSTGUI::CBitmap* b = new VSTGUI::CBitmap(99002);
    ~ImageJack() { b->forget(); }
};

// What a jack draws: images by source y, then outlines.
std::vector<std::string> Dessin(ACable& jack)
{
    VSTGUI::CRecordingDrawContext ctx(300, 300);
    jack.paint(&ctx, 50, 60);
    return ctx.appels;
}
} // namespace

TEST(ACableJacks, InputsShowConnectionPlugAndHighlight)
{
    struct Cas
    {
        const char* quoi;
        float valeur;
        bool image2, connecte, eclaire;
        std::vector<std::string> dessin;
    };
    // Frames are 19 px tall, so a source y of 19 is the second frame. A value of -1 is unplugged
    // and -2 bypassed. Bypassed draws the plug image over the unplugged frame only when bitmap2 is
    // set. A highlighted input adds an ellipse outline.
    const Cas cas[] = {
        {"unplugged", -1, false, true, false, {"image 50 60 69 79 0"}},
        {"plugged, second frame", 7, false, true, false, {"image 50 60 69 79 19"}},
        {"plugged, one-frame look", 7, false, false, false, {"image 50 60 69 79 0"}},
        {"bypassed: the plug, unplugged frame", -2, true, true, false, {"image 50 60 69 79 0", "image 50 60 69 79 0"}},
        {"bypassed without a plug", -2, false, true, false, {"image 50 60 69 79 0"}},
        {"drop target", -1, false, false, true, {"image 50 60 69 79 0", "ellipse 50 60 68 78 0"}},
    };
    ImageJack image, bouchon;
    for (const Cas& c : cas)
    {
        MontageCables b;
        b.style.bitmap = image.b;
        b.style.bitmap2 = c.image2 ? bouchon.b : nullptr;
        b.style.connectedFrame = c.connecte;
        b.facade.setParameter(600, c.valeur);
        b.entree600->setHighLight(c.eclaire);
        EXPECT_EQ(b.entree600->isBypassed(), c.valeur == -2) << c.quoi;
        EXPECT_EQ(b.entree600->bouchonnable(), c.image2) << c.quoi;
        EXPECT_EQ(Dessin(*b.entree600), c.dessin) << c.quoi;
    }
}

TEST(ACableJacks, TheModulationRingShowsTheAmountOrItsUnpluggedFrame)
{
    struct Cas
    {
        float connexion, amount;
        int frames, cadre;
    };
    // Plugged, the frame follows the amount: with 64 frames, 0.5 gives 31, 1.0 gives 63, and 1.5
    // stays at 63. Unplugged or bypassed gives 31 whatever the amount, cut to 19 when there are
    // only 20 frames and to 0 when there are none.
    const Cas cas[] = {
        {-1, 0.5f, 64, 31}, {-2, 0.9f, 64, 31}, {7, 0.0f, 64, 0},  {7, 0.5f, 64, 31},
        {7, 1.0f, 64, 63},  {7, 1.5f, 64, 63},  {-1, 0.5f, 20, 19}, // fewer frames than the unplugged one
        {-1, 0.5f, 0, 0},
    };
    for (const Cas& c : cas)
    {
        MontageCables b;
        b.style.ringFrames = c.frames;
        AModulationInput m(&b.style, &b.facade, 610, 650, "Mod", ACable::kAudio);
        b.facade.setParameter(610, c.connexion);
        b.facade.setParameter(650, c.amount);
        EXPECT_EQ(m.frame(), c.cadre) << c.connexion << " " << c.amount << " " << c.frames;
    }
}

TEST(ACableJacks, ModulationHighlightOutlinesInFourColours)
{
    MontageCables b;
    ImageJack image;
    b.style.bitmap = image.b;
    b.style.ringFrames = 64;
    auto* m = new AModulationInput(&b.style, &b.facade, 610, 650, "Mod", ACable::kAudio);
    b.Place(m, 200, 200);
    // A highlight of 2.7 selects outline colour index 2; the later negative value removes the
    // outline.
    b.gui.setHighlight(650, 2.7f);
    EXPECT_EQ(m->getHighlightIndex(), 2);
    const auto dessin = Dessin(*m);
    ASSERT_EQ(dessin.size(), 2u);
    // Source y 589 is frame 31 times the 19 px frame height.
    EXPECT_EQ(dessin[0], "image 50 60 69 79 589") << "unplugged: frame 31";
    EXPECT_EQ(dessin[1], "rect 50 60 68 78 0");
    // Marked up to date first, so the next check shows that clearing the highlight invalidates the
    // panel.
    b.panneau->setUpToDate(true);
    b.gui.setHighlight(650, -1.0f);
    EXPECT_EQ(Dessin(*m).size(), 1u);
    EXPECT_FALSE(b.panneau->AComponent::isUpToDate()) << "the panel repaints the outline away";
}

TEST(ACableJacks, AnAmountDragSetsTheAmountBesideAPopup)
{
    struct Cas
    {
        int boutons, dy;
        float attendu;
    };
    // From 0.25, a plain drag moves the amount by 1.0 per 128 px upward, so dy -64 gives 0.75 and
    // larger moves clamp to 0 or 1. With shift (16) or button 8 it takes 2000 px, so -1000 adds
    // 0.5 and -500 adds 0.25.
    const Cas cas[] = {{2, -64, 0.75f},   {2, -200, 1.0f}, {2, 16, 0.125f},   {2, 100, 0.0f},
                       {2 | 16, -1000, 0.75f}, {8, -2000, 1.0f}, {8, -500, 0.5f}};
    for (const Cas& c : cas)
    {
        MontageCables b;
        auto* m = new AModulationInput(&b.style, &b.facade, 610, 650, "Mod", ACable::kAudio);
        b.Place(m, 200, 200);
        b.facade.setParameter(610, 7);
        b.facade.setParameter(650, 0.25f);
        // The press opens the amount popup as the panel's window instead of starting a cable drag;
        // releasing closes it.
        EXPECT_TRUE(b.panneau->mousePressed(202, 202, c.boutons));
        EXPECT_FALSE(b.manager.isDragging());
        ASSERT_NE(m->getPopup(), nullptr);
        EXPECT_EQ(b.panneau->getWindow(), static_cast<AWindow*>(m->getPopup()));
        b.panneau->mouseDragged(202, 202 + c.dy);
        EXPECT_FLOAT_EQ(b.facade.getParameter(650), c.attendu) << c.boutons << " " << c.dy;
        b.panneau->mouseReleased(202, 202 + c.dy);
        EXPECT_EQ(m->getPopup(), nullptr);
        EXPECT_EQ(b.panneau->getWindow(), nullptr);
        EXPECT_EQ(b.facade.getParameter(610), 7) << "the cable stays";
    }
}

TEST(ACableJacks, TheAmountPopupOpensRightAndBelowUpToItsLimits)
{
    struct Cas
    {
        int x, y, px, py;
    };
    const int l = AControlPopup::kLargeur, h = AControlPopup::kHauteurDeuxLignes;
    // A jack at 500,400 puts the popup 19 px right and below. One pixel further right or down
    // flips it to end at the jack's x or y, so 501 gives 501 minus the popup width.
    const Cas cas[] = {{500, 400, 519, 419}, {501, 400, 501 - l, 419}, {500, 401, 519, 401 - h},
                       {700, 500, 700 - l, 500 - h}};
    for (const Cas& c : cas)
    {
        MontageCables b;
        auto* m = new AModulationInput(&b.style, &b.facade, 610, 650, "Mod", ACable::kAudio);
        b.Place(m, c.x, c.y);
        b.facade.setParameter(610, 7);
        b.panneau->mousePressed(c.x + 1, c.y + 1, 2);
        ASSERT_NE(m->getPopup(), nullptr);
        EXPECT_EQ(m->getPopup()->getX(), c.px) << c.x << "," << c.y;
        EXPECT_EQ(m->getPopup()->getY(), c.py) << c.x << "," << c.y;
        b.panneau->mouseReleased(c.x + 1, c.y + 1);
    }
}

TEST(ACableJacks, ModulationPressesLearnDragCablesOrPickThemUp)
{
    struct Cas
    {
        const char* quoi;
        bool apprend;
        float connexion;
        int x, y;
        bool fenetre, glisse, popup;
        float apres;
    };
    // Offsets are from the jack's corner: 1,1 is the rim and 9,9 the centre. 14,9 on a connected
    // jack opens the amount popup. In learning mode any press opens the learning window for amount
    // parameter 650 instead.
    const Cas cas[] = {
        {"learning: the rim", true, 7, 1, 1, true, false, false, 7},
        {"learning: the centre of a free jack", true, -1, 9, 9, true, false, false, -1},
        {"connected: the centre picks the cable up", false, 7, 9, 9, false, true, false, -1},
        {"free: the rim starts a cable", false, -1, 1, 1, false, true, false, -1},
        {"connected: the rim sets the amount", false, 7, 14, 9, false, false, true, 7},
    };
    for (const Cas& c : cas)
    {
        MontageCables b;
        auto* m = new AModulationInput(&b.style, &b.facade, 610, 650, "Mod", ACable::kAudio);
        b.Place(m, 200, 200);
        b.manager.registerInputConnector(m, "Mod");
        b.facade.apprend = c.apprend;
        b.facade.setParameter(610, c.connexion);
        EXPECT_TRUE(b.panneau->mousePressed(200 + c.x, 200 + c.y, 2)) << c.quoi;
        EXPECT_EQ(b.facade.fenetresApprentissage, c.fenetre ? std::vector<int>{650} : std::vector<int>{}) << c.quoi;
        EXPECT_EQ(b.facade.apprentissages, c.fenetre ? std::vector<int>{650} : std::vector<int>{}) << c.quoi;
        EXPECT_EQ(b.manager.isDragging(), c.glisse) << c.quoi;
        EXPECT_EQ(m->getPopup() != nullptr, c.popup) << c.quoi;
        EXPECT_EQ(b.facade.getParameter(610), c.apres) << c.quoi;
        // Released on empty space, so any drag started ends without connecting anything.
        b.panneau->mouseReleased(900, 550);
        EXPECT_FALSE(b.manager.isDragging()) << c.quoi;
    }
}
