#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AKeyboard.h"
#include "CRecordingDrawContext.h"
#include "InstrumentTemoin.h"

namespace
{
using Notes = std::vector<std::pair<int, int>>;
}

TEST(AKeyboard, KeyUnderAPoint)
{
    const struct
    {
        int x, y, touche;
    } cas[] = {{10, 100, 0},  {10, 20, 1},   {70, 20, -1},  {800, 0, 60},  {-200, 20, 0}, {-10, 100, 0},
               {-30, 100, -1}, {-8, 20, -1}, {-7, 20, 1},   {40, 20, 3},   {90, 20, 6},   {150, 20, -1},
               {153, 100, 12}, {151, 100, 12}, {754, 100, 59}, {754, 20, -1}, {130, 100, 9}, {66, 100, 5}};
    for (const auto& c : cas)
        EXPECT_EQ(AKeyboard::keyAt(c.x, c.y), c.touche) << c.x << "," << c.y;
}

TEST(AKeyboard, ClicksAndDragsPlayOneNoteAtATime)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    clavier.mousePressed(10, 100, 2);
    clavier.mouseDragged(30, 100); // onto D
    clavier.mouseDragged(70, 20);  // a gap: D keeps sounding
    clavier.mouseReleased(70, 20);
    clavier.mousePressed(70, 20, 2); // nothing
    clavier.mouseReleased(70, 20);
    clavier.mousePressed(800, 100, 2);
    clavier.mouseReleased(800, 100);
    EXPECT_EQ(inst.notes, (Notes{{36, 64}, {36, 0}, {38, 64}, {38, 0}, {96, 64}, {96, 0}}));
}

TEST(AKeyboard, ClosingWithAKeyHeldLetsTheNoteGo)
{
    InstrumentTemoin inst;
    {
        AKeyboard clavier(&inst);
        clavier.mousePressed(10, 20, 2);
    }
    EXPECT_EQ(inst.notes, (Notes{{37, 64}, {37, 0}}));
}

TEST(AKeyboard, SetNoteOutsideTheKeysChangesNoFlagButRepaints)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    for (int note : {97, 35})
    {
        clavier.setUpToDate(true);
        clavier.setNote(note, true);
        EXPECT_FALSE(clavier.isUpToDate());
    }
    for (int k = 0; k < AKeyboard::kNbrTouches; ++k)
        EXPECT_FALSE(clavier.isHeld(k));
    clavier.setNote(36, true);
    EXPECT_TRUE(clavier.isHeld(0));
}

TEST(AKeyboard, AdjacentHeldWhitesUseTheThirdViewOnTheRight)
{
    InstrumentTemoin inst;
    AKeyboard clavier(&inst);
    clavier.setNote(36 + 12, true); // C of the second octave
    clavier.setNote(36 + 14, true); // D beside it
    clavier.setNote(36 + 17, true); // F alone
    VSTGUI::CRecordingDrawContext ctx(800, 130);
    clavier.paint(&ctx, 0, 0);
    auto source = [&](int gauche, int haut) {
        const std::string debut = "image " + std::to_string(gauche) + " " + std::to_string(haut) + " ";
        for (const std::string& a : ctx.appels)
            if (a.rfind(debut, 0) == 0)
                return std::stoi(a.substr(a.rfind(' ') + 1));
        return -1;
    };
    EXPECT_EQ(source(151, 0), 122);      // C held, B below it up
    EXPECT_EQ(source(151 + 21, 74), 96); // D held with C held
    EXPECT_EQ(source(151 + 64, 0), 122); // F held, E up
    EXPECT_EQ(source(151 + 43, 74), 0);  // E up
}
