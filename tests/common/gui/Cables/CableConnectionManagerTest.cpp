/*
 * Drives whole drag gestures and cable rebuilds through the bench's connection manager. It checks
 * the parameters each gesture writes, which jacks light up during a drag, and how often the drawn
 * set is rebuilt. It also checks how unplugging an output spreads to its inputs.
 */
#include <gtest/gtest.h>

#include "MontageCables.h"

TEST(CableConnectionManager, DragsConnectUnplugAndPickUpCables)
{
    struct Cas
    {
        const char* quoi;
        int entree;        // connection parameter set before the gesture
        float avant;       // its value
        int x1, y1, x2, y2;
        int parametre;     // the parameter checked afterwards
        float apres;
    };
    // Jacks: outputs 7 at 105,105 and 8 at 405,105, inputs 600 at 105,305 and 601 at 305,305,
    // trigger input 700 at 505,305. A value of -1 means unplugged and -2 bypassed.
    const Cas cas[] = {
        {"output dropped on an input", 600, -1, 105, 105, 305, 305, 601, 7},
        {"input dropped on an output", 600, -1, 105, 305, 405, 105, 600, 8},
        {"input picked up, dropped on nothing", 600, 7, 105, 305, 800, 500, 600, -1},
        {"input picked up, dropped on another input", 600, 7, 105, 305, 305, 305, 601, 7},
        {"picked up: its old input stays unplugged", 600, 7, 105, 305, 305, 305, 600, -1},
        {"audio output dropped on a trigger input", 600, -1, 405, 105, 505, 305, 700, 8},
        {"dropped on the jack it came from", 600, -1, 105, 305, 105, 305, 600, -1},
        {"bypassed input drags as a free one", 600, -2, 105, 305, 105, 105, 600, 7},
        // Output 158 is not on screen: the drag starts from the input itself.
        {"picked up from an unknown output", 600, 158, 105, 305, 405, 105, 600, 8},
    };
    for (const Cas& c : cas)
    {
        MontageCables b;
        b.facade.setParameter(c.entree, c.avant);
        b.Glisse(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(b.facade.getParameter(c.parametre), c.apres) << c.quoi;
        EXPECT_FALSE(b.manager.isDragging()) << c.quoi;
        // Every gesture must leave no jack lit once it is released.
        for (auto& j : b.jacks)
            EXPECT_FALSE(j->isHighLighted()) << c.quoi;
    }
}

TEST(CableConnectionManager, ADragLightsTheOtherSideAndGrowsItsOwnCable)
{
    MontageCables b;
    b.panneau->mousePressed(105, 105, MontageCables::kBoutonGauche);
    EXPECT_TRUE(b.entree600->isHighLighted());
    EXPECT_TRUE(b.entree700->isHighLighted() == false) << "trigger inputs are not audio inputs";
    EXPECT_FALSE(b.sortie8->isHighLighted());
    b.panneau->mouseDragged(200, 200);
    EXPECT_EQ(b.manager.getDragCable(), nullptr) << "no cable before the next rebuild";
    // The drag cable is built only by the next rebuild, so 501 ms must pass first. It then runs
    // from the jack centre at x 109 to the pointer.
    b.Idle(501);
    Cable* c = b.manager.getDragCable();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->node(0).x, 109);
    EXPECT_EQ(c->node(39).x, 200);
    EXPECT_TRUE(c->hasFingerImmunity());
    EXPECT_TRUE(c->isSelected());
    EXPECT_EQ(c->getFlavor(), Cable::kFlavorOscillator);
    b.panneau->mouseDragged(250, 260);
    EXPECT_EQ(c->node(39).x, 250);
    EXPECT_EQ(c->node(39).y, 260);
    b.panneau->mouseReleased(250, 260);
    EXPECT_FALSE(c->hasFingerImmunity());
    b.Idle(501);
    EXPECT_EQ(b.Cables()->getCount(), 0) << "the drag cable goes with the gesture";
}

TEST(CableConnectionManager, RebuildsDrawOnlyRegisteredAudioOutputsAtMostTwiceASecond)
{
    MontageCables b;
    b.facade.setParameter(600, 7);
    b.facade.setParameter(700, 20); // trigger connections are never drawn
    b.Idle(1);
    ASSERT_EQ(b.Cables()->getCount(), 1);
    Cable* c = b.Cables()->getCable(0);
    EXPECT_EQ(c->getFlavor(), Cable::kFlavorOscillator);
    EXPECT_EQ(c->getUserData(), b.entree600);
    EXPECT_EQ(c->node(0).x, 109);
    EXPECT_EQ(c->node(0).y, 309);
    EXPECT_EQ(c->node(39).y, 109);

    b.facade.setParameter(601, 8);
    // The last rebuild came at the first Idle, so 500 ms later is still too soon and one more ms
    // is enough.
    b.Idle(500);
    EXPECT_EQ(b.Cables()->getCount(), 1) << "500 ms after the last rebuild: none yet";
    b.Idle(1);
    EXPECT_EQ(b.Cables()->getCount(), 2);
    EXPECT_EQ(b.CableDe(b.entree600), c) << "an unchanged connection keeps its cable";

    b.facade.setParameter(601, 158);
    testing::internal::CaptureStdout();
    // Each of the two rebuilds warns again about the missing output and draws no cable for 601,
    // leaving only 600.
    b.Idle(501);
    b.Idle(501);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "WARNING : connection 601 -> 158 output not found\nWARNING : connection 601 -> 158 output not found\n");
    EXPECT_EQ(b.Cables()->getCount(), 1);
    // Output 7 reports the input 600 plugged into it; output 8 has none left and reports -1.
    EXPECT_EQ(b.manager.isOutputConnected(7), 600);
    EXPECT_EQ(b.manager.isOutputConnected(8), -1);
}

TEST(CableConnectionManager, UnplugOutputUnplugsOnlyTheInputsOnIt)
{
    MontageCables b;
    b.facade.setParameter(600, 7);
    b.facade.setParameter(601, 8);
    b.facade.setParameter(700, 7);
    b.manager.unplugOutput(7);
    EXPECT_EQ(b.facade.getParameter(600), -1);
    EXPECT_EQ(b.facade.getParameter(601), 8);
    EXPECT_EQ(b.facade.getParameter(700), 7) << "only audio inputs";
}
