// The toolbar's learn button and configuration menu over a real client and
// repository, with the dialogs answered by the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BitmapManager.h"
#include "CControlListener.h"
#include "COnOffButton.h"
#include "COptionMenu.h"
#include "CViewContainer.h"
#include "ControlMapClient.h"
#include "ControlMapRepository.h"
#include "LearnMenuSupport.h"
#include "LearnMenuSupportListener.h"
#include "ScriptedLearnDialogs.h"
#include "TempDataRoot.h"

using namespace VSTGUI;

namespace
{
// The toolbar: hands the controls' changes to the support and closes the
// learn window when told.
struct Toolbar : CControlListener, LearnMenuSupportListener
{
    // Sends every control change to LearnMenuSupport together with the client, so menu choices and
    // button presses reach the client.
    void valueChanged(CControl* control) override { support->process(control, *client); }
    // Counts close requests, so tests can check how often learning ended with the window closed.
    void closeLearnWindow() override { ++closes; }
    LearnMenuSupport* support = nullptr;
    ControlMapClient* client = nullptr;
    int closes = 0;
};

// Configurations A (current, with one binding) and B, the default.
class LearnMenu : public testing::Test
{
protected:
    // Builds two configurations under a temporary root: B first, marked as the default, then A,
    // which stays current and binds cc 7 to parameter 40. create then adds the menu and the learn
    // button to the container.
    LearnMenu()
    {
        BitmapManager::regist();
        root.MakeFolder("control");
        client.getRepository().init(juce::File(root.At("control")));
        client.create("B");
        client.setDefault();
        client.create("A");
        client.assign(cc, 7, 40);
        toolbar.support = &support;
        toolbar.client = &client;
        CRect menuRect(0, 0, 12, 24);
        CRect buttonRect(20, 0, 54, 24);
        support.create(menuRect, buttonRect, &toolbar, &container, client);
    }
    ~LearnMenu() override
    {
        support.destroy();
        BitmapManager::unregist();
    }

    // Entries as "title", "-" for the separator, "title*" when checked.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> out;
        for (long i = 0; i < menu()->getNbEntries(); ++i)
        {
            const CMenuItem* item = menu()->getEntry(i);
            out.push_back(item->isSeparator() ? "-" : item->getTitle() + (item->isChecked() ? "*" : ""));
        }
        return out;
    }
    COptionMenu* menu() const { return support.getMenu(); }
    // Picks entry `index` as a user would; the menu's listener, the Toolbar, passes the choice on
    // to support.process.
    void choose(long index) { menu()->choose(menu(), index); }
    void press()
    {
        // (25, 5) lies inside buttonRect (x 20..54, y 0..24), so the press lands on the learn
        // button.
        CPoint where(25, 5);
        support.getLearnButton()->onMouseDown(where, kLButton);
    }
    std::string current() const { return client.getCurrentMap()->getName().toStdString(); }

    TempDataRoot root;
    ControlMapClient client;
    ScriptedLearnDialogs dialogs;
    Toolbar toolbar;
    // support takes the toolbar's address, and members are constructed in declaration order, so
    // toolbar already exists when support is built.
    LearnMenuSupport support{&toolbar};
    CViewContainer container{CRect(0, 0, 200, 30)};
};

std::string Tooltip(const CView& view)
{
    // Zeroed so that the result is terminated even if getAttribute writes nothing.
    char text[64] = {};
    long size = 0;
    view.getAttribute(kCViewTooltipAttribute, sizeof text, text, size);
    return text;
}
} // namespace

TEST_F(LearnMenu, BuildsBothControlsAndListsTheConfigurationsWithTheCurrentChecked)
{
    ASSERT_EQ(container.getNbViews(), 2);
    EXPECT_EQ(menu()->getTag(), 99001);
    EXPECT_EQ(menu()->getStyle(), 3073);
    EXPECT_EQ(menu()->getFontColor(), (CColor{203, 188, 169, 255}));
    EXPECT_EQ(Tooltip(*menu()), "MIDI assignment menu");
    EXPECT_EQ(support.getLearnButton()->getTag(), 99000);
    EXPECT_EQ(Tooltip(*support.getLearnButton()), "Learn MIDI assignment");
    // Three actions (indices 0..2), the separator at index 3, then the configurations by name from
    // index 4, with the current one checked.
    EXPECT_EQ(entries(), (std::vector<std::string>{"New Config", "Save Config As", "Delete Current Config", "-",
                                                   "A*", "B"}));
    // No entry shows as selected.
    EXPECT_EQ(menu()->getCurrentIndex(), -1);
}

TEST_F(LearnMenu, ChoosingAConfigurationMakesItCurrentAndEndsLearning)
{
    press();
    ASSERT_TRUE(client.isLearnMode());
    // Index 5 is B, after the three actions, the separator and A. Choosing it makes B current,
    // leaves learn mode, resets the button and closes the window once.
    choose(5);
    EXPECT_EQ(current(), "B");
    EXPECT_FALSE(client.isLearnMode());
    EXPECT_EQ(support.getLearnButton()->getValue(), 0.0f);
    EXPECT_EQ(toolbar.closes, 1);
    EXPECT_EQ(entries(), (std::vector<std::string>{"New Config", "Save Config As", "Delete Current Config", "-", "A",
                                                   "B*"}));

    // The separator, and a value that names no entry, do nothing.
    for (float value : {3.0f, -1.0f, 42.0f})
    {
        menu()->setValue(value);
        EXPECT_NO_THROW(support.process(menu(), client));
        EXPECT_EQ(current(), "B");
    }
}

TEST_F(LearnMenu, AConfigurationRemovedElsewhereSinceTheMenuWasBuiltFailsQuietly)
{
    // A second client removes B from the same repository, so entry 5 now names a configuration
    // that no longer exists.
    ControlMapClient other;
    other.load("B");
    other.remove();
    EXPECT_NO_THROW(choose(5));
    // After the failed choice, the menu is rebuilt from the configurations that remain.
    EXPECT_EQ(entries(), (std::vector<std::string>{"New Config", "Save Config As", "Delete Current Config", "-", "A"}));
    EXPECT_EQ(client.getControlId(40), -1);
}

TEST_F(LearnMenu, DeleteAsksWithTheNameAndKeepsTheLastConfiguration)
{
    // With the answer No, the question names the current configuration and nothing is removed.
    dialogs.yes = false;
    choose(2);
    ASSERT_EQ(dialogs.questions,
              (std::vector<std::string>{"Remove A? | Are you sure you want to remove A? | Yes/No"}));
    EXPECT_EQ(client.getConfigCount(), 2);

    dialogs.yes = true;
    // Yes removes A, and the default B becomes current and checked.
    choose(2);
    EXPECT_EQ(client.getConfigNames(), (std::vector<juce::String>{"B"}));
    ASSERT_NE(client.getDefault(), nullptr);
    EXPECT_TRUE(client.isCurrent(*client.getDefault()));
    EXPECT_EQ(entries().back(), "B*");

    // With only one configuration left, delete shows a message instead of asking, so the question
    // count stays at 2.
    choose(2);
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"Cannot remove the last configuration | There must be one configuration at least"}));
    EXPECT_EQ(client.getConfigCount(), 1);
    EXPECT_EQ(dialogs.questions.size(), 2u);
}

TEST_F(LearnMenu, NameDialogOutcomes)
{
    const std::string invalid = std::string("Error | ") + ControlMapRepository::kInvalidNameMessage;
    const std::string exists = std::string("Error | ") + ControlMapRepository::kAlreadyExistsMessage;
    // A row picks entry 1 (Save Config As) or 0 (New Config), the name typed, whether Save is
    // pressed and the Yes/No answer to an overwrite question. It then lists the expected
    // configurations, the current name, the controller of parameter 40, the error message and the
    // question count.
    const struct
    {
        long entry;
        std::string name;
        bool save, yes;
        std::vector<juce::String> names;
        std::string current;
        int binding; // control id of parameter 40 afterwards
        std::string message;
        size_t questions;
    } cases[] = {
        {1, "B", true, true, {"A", "B"}, "A", 7, exists, 0},
        {1, "C", false, true, {"A", "B"}, "A", 7, "", 0},
        {1, "C", true, true, {"A", "B", "C"}, "C", 7, "", 0},
        {0, "C", true, true, {"A", "B", "C"}, "C", -1, "", 0},
        {0, "", true, true, {"A", "B"}, "A", 7, invalid, 0},
        {0, "x/y", true, true, {"A", "B"}, "A", 7, invalid, 0},
        {0, "..", true, true, {"A", "B"}, "A", 7, invalid, 0},
        {0, "A", true, false, {"A", "B"}, "A", 7, "", 1},
        {0, "A", true, true, {"A", "B"}, "A", -1, "", 1},
    };
    // For example, Save As C copies A's binding (7) into the new current C, while New Config C
    // starts empty (-1). Saving as the existing B gives an error without asking, but New Config A
    // asks first, and a Yes replaces A with an empty configuration.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.entry) + " '" + c.name + "'");
        // A fresh pair of configurations for each case.
        for (const juce::String& n : client.getConfigNames())
        {
            client.load(n);
            client.remove();
        }
        client.create("B");
        client.create("A");
        client.assign(cc, 7, 40);
        // Rebuilt after the reset so that entry indices match the fresh pair.
        support.updateLearnMenu(client);
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.nameDialogs.clear();
        toolbar.closes = 0;

        dialogs.name = c.name;
        dialogs.save = c.save;
        dialogs.yes = c.yes;
        choose(c.entry);
        EXPECT_EQ(client.getConfigNames(), c.names);
        EXPECT_EQ(current(), c.current);
        EXPECT_EQ(client.getControlId(40), c.binding);
        EXPECT_EQ(dialogs.messages, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_EQ(dialogs.questions.size(), c.questions);
        EXPECT_EQ(dialogs.nameDialogs,
                  (std::vector<std::string>{"New configuration name | Please enter the name of the configuration "
                                            "being saved | configName=New Config | Configuration name: | Save/Cancel"}));
        // Every outcome, including cancel and errors, closes the learn window exactly once.
        EXPECT_EQ(toolbar.closes, 1);
        // Four fixed entries (three actions and the separator) plus one per configuration.
        EXPECT_EQ(entries().size(), 4 + c.names.size());
    }
}

TEST_F(LearnMenu, TheButtonTurnsLearningOnThenOffAndTheSecondPressClosesTheWindow)
{
    // The first press turns learning on without closing the window, and the second press turns it
    // off and closes it.
    press();
    EXPECT_TRUE(client.isLearnMode());
    EXPECT_EQ(support.getLearnButton()->getValue(), 1.0f);
    EXPECT_EQ(toolbar.closes, 0);
    press();
    EXPECT_FALSE(client.isLearnMode());
    EXPECT_EQ(support.getLearnButton()->getValue(), 0.0f);
    EXPECT_EQ(toolbar.closes, 1);
    // Other controls of the toolbar are not the support's.
    COnOffButton other(CRect(0, 0, 10, 10), nullptr, 7, nullptr);
    // Neither a control other than the support's own two nor nullptr changes learn mode.
    support.process(&other, client);
    support.process(nullptr, client);
    EXPECT_FALSE(client.isLearnMode());
}

TEST_F(LearnMenu, DestroyRemovesBothControlsAndClosesTheWindow)
{
    // destroy removes both views from the container, forgets the menu and closes the learn window.
    support.destroy();
    EXPECT_EQ(container.getNbViews(), 0);
    EXPECT_EQ(support.getMenu(), nullptr);
    EXPECT_EQ(toolbar.closes, 1);
}
