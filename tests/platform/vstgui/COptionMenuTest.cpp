/*
 * Checks COptionMenu: the entry list and its checks, how the value picks the current entry, where
 * a choice is reported, and whether the current title is drawn. Submenus are handed to entries of
 * a root menu and then forgotten by the test, so the entries hold them. A choice sets the value of
 * the menu holding the entry and tells that menu's listener, or the root's listener when it has
 * none. A menu may also be released by its own listener during the choice.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CControlListener.h"
#include "CControlStyle.h"
#include "CFrame.h"
#include "COptionMenu.h"

using VSTGUI::CMenuItem;
using VSTGUI::COptionMenu;
using VSTGUI::CRect;

namespace
{
// Writes down which menu reported which value.
struct EcouteurMenu : VSTGUI::CControlListener
{
    std::vector<std::string> j;
    void valueChanged(VSTGUI::CControl* c) override
    {
        // Records "tag:value", so a test can see which menu reported.
        j.push_back(std::to_string(c->getTag()) + ":" + std::to_string(static_cast<int>(c->getValue())));
    }
};

std::vector<std::string> Titres(const COptionMenu& m)
{
    std::vector<std::string> t;
    for (long i = 0; i < m.getNbEntries(); ++i)
        t.push_back(m.getEntry(i)->getTitle() + (m.getEntry(i)->isSeparator() ? "|sep" : ""));
    return t;
}
} // namespace

TEST(COptionMenu, EntriesInsertRemoveAndCount)
{
    COptionMenu m(CRect(), nullptr, 1);
    m.addEntry("a");
    m.addEntry("c");
    // Inserting at index 1 moves "c" to index 2.
    m.addEntry("b", 1);
    m.addEntry("z", 99); // past the end: appended
    m.addSeparator();
    // Index −1 appends the entry, here one that is disabled and checked.
    m.addEntry("d", -1, CMenuItem::kDisabled | CMenuItem::kChecked);
    EXPECT_EQ(Titres(m), (std::vector<std::string>{"a", "b", "c", "z", "-|sep", "d"}));
    EXPECT_FALSE(m.getEntry(5)->isEnabled());
    EXPECT_TRUE(m.isCheckEntry(5));
    // Index 6 is one past the last entry, and −1 is before the first.
    EXPECT_EQ(m.getEntry(6), nullptr);
    EXPECT_EQ(m.getEntry(-1), nullptr);

    // Removing "z" leaves 5 entries, so index 5 no longer exists.
    EXPECT_TRUE(m.removeEntry(3));
    EXPECT_FALSE(m.removeEntry(5));
    EXPECT_EQ(m.getNbEntries(), 5);
    // Checks "b" and unchecks the others, including "d", now at index 4.
    EXPECT_TRUE(m.checkEntryAlone(1));
    EXPECT_FALSE(m.isCheckEntry(4));
    EXPECT_TRUE(m.isCheckEntry(1));
    m.removeAllEntry();
    EXPECT_EQ(m.getNbEntries(), 0);
}

TEST(COptionMenu, ValueDesignatesTheCurrentEntry)
{
    COptionMenu m(CRect(), nullptr, 1);
    // An empty menu has no current entry.
    EXPECT_EQ(m.getCurrentIndex(), -1);
    for (const char* t : {"All", " 1", " 2"})
        m.addEntry(t);
    // The value is the index of the current entry.
    m.setValue(2.0f);
    EXPECT_EQ(m.getCurrentIndex(), 2);
    EXPECT_EQ(m.getCurrent()->getTitle(), " 2");
    // Value 3 is past the last index (2), so there is no current entry.
    m.setValue(3.0f);
    EXPECT_EQ(m.getCurrentIndex(), -1);
    EXPECT_FALSE(m.setCurrent(7));
    // −1 is accepted and clears the current entry.
    EXPECT_TRUE(m.setCurrent(-1));
    EXPECT_EQ(m.getCurrent(), nullptr);
}

// A choice sets the value of the menu holding the entry and tells its
// listener (the root's when the submenu has none); entries that cannot be
// chosen, menus outside the tree and a dismissal tell nobody.
TEST(COptionMenu, ChoiceReachesTheHoldingMenuAndDismissalNobody)
{
    EcouteurMenu racine, sous;
    auto* m = new COptionMenu(CRect(), &racine, 10);
    auto* s1 = new COptionMenu(CRect(), &sous, 11);
    // Has no listener, so its choices go to the root's listener.
    auto* s2 = new COptionMenu(CRect(), nullptr, 12);
    s1->addEntry("x");
    s1->addEntry("y");
    s2->addEntry("p");
    s2->addEntry("q", -1, CMenuItem::kDisabled);
    m->addEntry("plain");
    m->addEntry(s1, "sub 1");
    m->addEntry(s2, "sub 2");
    m->addSeparator();
    s1->forget(); // held by their entries from here on
    s2->forget();

    // Taking focus opens the menu; a choice closes it.
    m->takeFocus();
    EXPECT_TRUE(m->isOpen());
    EXPECT_TRUE(m->choose(s1, 1));
    EXPECT_FALSE(m->isOpen());
    // Root entry "sub 2" holds s2, so its choice is reported to the root's listener as "12:0".
    EXPECT_TRUE(m->choose(s2, 0));
    EXPECT_TRUE(m->choose(m, 0));
    EXPECT_EQ(sous.j, (std::vector<std::string>{"11:1"}));
    EXPECT_EQ(racine.j, (std::vector<std::string>{"12:0", "10:0"}));

    COptionMenu etranger(CRect(), &racine, 13);
    etranger.addEntry("e");
    // Rejected: the disabled "q", the entry holding s1, the separator, index 4 past the end, a
    // menu not in the tree, and null.
    for (auto [menu, index] : std::vector<std::pair<COptionMenu*, long>>{
             {s2, 1}, {m, 1}, {m, 3}, {m, 4}, {&etranger, 0}, {nullptr, 0}})
        EXPECT_FALSE(m->choose(menu, index)) << index;
    m->takeFocus();
    m->dismiss();
    EXPECT_FALSE(m->isOpen());
    EXPECT_EQ(racine.j.size(), 2u);
    // Dismissing keeps the result of the last choice.
    EXPECT_EQ(m->getLastResult(), 0);
    m->forget();
}

// The listener may take the menu off the frame and drop the last
// reference to it while the choice is under way.
TEST(COptionMenu, ListenerMayReleaseTheMenuDuringItsChoice)
{
    struct Liberateur : VSTGUI::CControlListener
    {
        int appels = 0;
        void valueChanged(VSTGUI::CControl* c) override
        {
            ++appels;
            // Removes the menu with deletion, while choose is still running.
            c->getParentView()->removeView(c, true);
        }
    } l;
    VSTGUI::CFrame cadre(CRect(0, 0, 50, 50));
    auto* m = new COptionMenu(CRect(0, 0, 20, 10), &l, 1);
    m->addEntry("a");
    cadre.addView(m);
    VSTGUI::CPoint p(5, 5);
    // A press on the menu inside the frame opens it.
    EXPECT_EQ(cadre.onMouseDown(p, VSTGUI::kLButton), VSTGUI::kMouseHandledNoFollow);
    EXPECT_TRUE(m->isOpen());
    // choose still returns true after its listener has removed the menu.
    EXPECT_TRUE(m->choose(m, 0));
    EXPECT_EQ(l.appels, 1);
    EXPECT_EQ(cadre.getNbViews(), 0);
}

TEST(COptionMenu, DrawsTheCurrentTitleUnlessTheStyleHidesIt)
{
    for (long style : {0L, VSTGUI::kNoTextStyle | VSTGUI::kMultipleCheckStyle})
    {
        VSTGUI::CFrame cadre(CRect(0, 0, 50, 20));
        auto* m = new COptionMenu(CRect(0, 0, 50, 20), nullptr, 1, nullptr, nullptr, style);
        // A red font lets the title be found by counting red pixels.
        m->setFontColor(VSTGUI::CColor{255, 0, 0, 255});
        m->addEntry("MMMM");
        m->setCurrent(0);
        cadre.addView(m);
        const juce::Image& image = cadre.dessine();
        int rouges = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 50; ++x)
                rouges += image.getPixelAt(x, y).getRed() > 128;
        // Only style 0 draws the title.
        EXPECT_EQ(rouges > 0, style == 0) << style;
    }
}
