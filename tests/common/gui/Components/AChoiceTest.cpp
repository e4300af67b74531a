/*
 * Tests the choice control and its option menu. A choice built on a style of text and value pairs
 * writes the chosen item's value to its parameter and maps echoed values back to an item index. A
 * style built from raw strings disables entries prefixed with "-G", and AOptionMenu stops at
 * kNbrEntrees entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "AChoice.h"
#include "AChoiceListener.h"
#include "AChoiceStyle.h"
#include "AOptionMenu.h"
#include "COptionMenu.h"
#include "InstrumentTemoin.h"

namespace
{
struct EcouteChoix : AChoiceListener
{
    std::vector<int> choix;
    void choiceChanged(AChoice*, int index) override { choix.push_back(index); }
};
} // namespace

TEST(AChoice, ItemsWriteTheirValueAndEchoesSelectByValue)
{
    InstrumentTemoin inst;
    AChoiceStyle style(0, 12, 0, VSTGUI::kBlackCColor, VSTGUI::kWhiteCColor, nullptr);
    style.addChoice("un", 1);
    style.addChoice("trois", 3);
    style.addChoice("sept", 7);
    inst.valeurs[40] = 3.0f;
    EcouteChoix e;
    AChoice c(&style, &e, &inst, 40);
    // getValue is an item index: the stored value 3 matches "trois", index 1.
    EXPECT_EQ(c.getValue(), 1);
    // Choosing index 2 notifies the listener with 2 and writes that item's value, 7, to parameter
    // 40.
    ASSERT_TRUE(c.getMenu()->choose(c.getMenu(), 2));
    EXPECT_EQ(e.choix, std::vector<int>{2});
    EXPECT_EQ(inst.ecritures.back(), (std::pair<int, float>{40, 7.0f}));
    EXPECT_EQ(c.getStringValue(), "sept");
    inst.gui.setParameter(40, 5.0f);
    // An echoed value that matches no item (5) falls back to index 0.
    EXPECT_EQ(c.getValue(), 0);
    inst.gui.setParameter(40, 7.0f);
    EXPECT_EQ(c.getValue(), 2);
}

TEST(AChoice, DashGEntriesAreDisabledAndShowTheRest)
{
    const char* textes[] = {"Sine", "-GOff"};
    AChoiceStyle style(textes, 2, 0, 12, 0, VSTGUI::kBlackCColor, VSTGUI::kWhiteCColor, nullptr);
    AChoice c(&style, nullptr);
    VSTGUI::COptionMenu* menu = c.getMenu();
    ASSERT_EQ(menu->getNbEntries(), 2);
    // The "-G" prefix is dropped from the shown title.
    EXPECT_EQ(menu->getEntry(1)->getTitle(), "Off");
    EXPECT_FALSE(menu->getEntry(1)->isEnabled());
    EXPECT_TRUE(menu->getEntry(0)->isEnabled());
    EXPECT_EQ(menu->getNbItemsPerColumn(), AChoice::kEntreesParColonne);
}

TEST(AOptionMenu, At256EntriesAddParamEntryRefusesAndAddsNothing)
{
    AOptionMenu menu(VSTGUI::CRect(0, 0, 10, 10), 0, nullptr, "m", 0);
    for (int i = 0; i < AOptionMenu::kNbrEntrees; ++i)
        ASSERT_TRUE(menu.addParamEntry("e", 1000 + i));
    EXPECT_FALSE(menu.addParamEntry("de trop", 7));
    EXPECT_EQ(menu.getNbEntries(), AOptionMenu::kNbrEntrees);
    EXPECT_EQ(menu.getParameter(255), 1255);
    // Indices outside 0 to 255 answer -1, both past the end and below zero.
    EXPECT_EQ(menu.getParameter(256), -1);
    EXPECT_EQ(menu.getParameter(-1), -1);
}
