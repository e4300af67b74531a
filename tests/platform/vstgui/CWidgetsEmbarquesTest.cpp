// Widgets that open JUCE windows of their own over a frame embedded in a
// host's X11 window: the option menu's popup and the text field's editor.
// Needs an X display; skipped with a message without one.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "CControlListener.h"
#include "CFrame.h"
#include "COptionMenu.h"
#include "CTextEdit.h"

using VSTGUI::CRect;

namespace juce
{
// JUCE's own message pump on Linux, which it does not declare in a header.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace
{
struct Compteur : VSTGUI::CControlListener
{
    int appels = 0;
    void valueChanged(VSTGUI::CControl*) override { ++appels; }
};

// What the editor's idle does between host events.
void Pompe(int fois)
{
    for (int i = 0; i < fois; ++i)
        if (!juce::dispatchNextMessageOnSystemQueue(true))
            break;
}
} // namespace

TEST(CWidgetsEmbarques, MenuPopupAndTextEditorOpenOverTheHostWindow)
{
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        GTEST_SKIP() << "no X display (run the suite under xvfb-run for this test)";
    const Window parent = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 200, 100, 0, 0, 0);
    XMapWindow(d, parent);
    XSync(d, False);
    {
        juce::ScopedJuceInitialiser_GUI juce;
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
        Compteur l;
        VSTGUI::CFrame cadre(CRect(0, 0, 200, 100), reinterpret_cast<void*>(parent));
        auto* menu = new VSTGUI::COptionMenu(CRect(10, 10, 60, 30), &l, 7);
        menu->addEntry("a");
        menu->addEntry("b");
        cadre.addView(menu);

        // Closed without a choice: nobody hears of it.
        menu->takeFocus();
        Pompe(20);
        EXPECT_TRUE(menu->isOpen());
        EXPECT_TRUE(juce::PopupMenu::dismissAllActiveMenus());
        Pompe(20);
        EXPECT_FALSE(menu->isOpen());
        EXPECT_EQ(l.appels, 0);

        // A choice closes the popup.
        menu->takeFocus();
        Pompe(20);
        EXPECT_TRUE(menu->choose(menu, 1));
        EXPECT_EQ(l.appels, 1);
        Pompe(20);
        EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());

        auto* champ = new VSTGUI::CTextEdit(CRect(10, 40, 100, 57), &l, 8, "Pad");
        cadre.addView(champ);
        cadre.setFocusView(champ);
        juce::Component* fenetre = cadre.getComposant();
        ASSERT_EQ(fenetre->getNumChildComponents(), 1);
        auto* editeur = dynamic_cast<juce::TextEditor*>(fenetre->getChildComponent(0));
        ASSERT_NE(editeur, nullptr);
        EXPECT_EQ(editeur->getText(), "Pad");
        editeur->setText("Lead");
        cadre.setFocusView(nullptr);
        EXPECT_STREQ(champ->getText(), "Lead");
        EXPECT_EQ(l.appels, 2);
        Pompe(20);
        EXPECT_EQ(fenetre->getNumChildComponents(), 0);

        // A menu closed with its popup open takes the popup with it.
        menu->takeFocus();
        Pompe(5);
        cadre.removeView(menu, true);
        Pompe(20);
        EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    }
    XDestroyWindow(d, parent);
    XCloseDisplay(d);
}
