// The MIDI-learn window on the editor's facade over the real plug-in and its
// control-map client: how it opens, what it shows, what its controls assign.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../RouteEnregistree.h"
#include "AButton.h"
#include "AChoice.h"
#include "ADisplay.h"
#include "ADisplayStyle.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "AMidiLearnPanel.h"
#include "AMidiLearnWindow.h"
#include "APanel.h"
#include "BitmapManager.h"
#include "CRecordingDrawContext.h"
#include "GuiUtilities.h"
#include "ZelkInterface.h"

namespace
{
using route::MoteurEnregistreur;

// The parameter that the fixture's knob controls and that the learn window is opened for.
constexpr int kParameter = 40;

// Fills the product and vendor strings the plug-in asks for, and answers 0 to every other request.
VstIntPtr Host(AEffect*, int opcode, int, VstIntPtr, void* ptr, float)
{
    if (opcode == audioMasterGetProductString || opcode == audioMasterGetVendorString)
    {
        std::strcpy(static_cast<char*>(ptr), "Essai");
        return 1;
    }
    return 0;
}

// Members are built in declaration order, so the journal, engine, plug-in and facade must stay
// above the client reference and the knob that use them.
struct LearnWindow : testing::Test
{
    route::Journal journal;
    MoteurEnregistreur moteur{journal};
    CKorvaner k{moteur, &Host};
    ZelkInterface f{&k, k.getEditor()};
    ControlMapClient& client = f.getControlMapClient();
    APanel root;
    AKnobStyle style{nullptr, 20, 20, 10, false, nullptr};
    AKnob knob{&style, &f, kParameter, -1, true};

    LearnWindow()
    {
        BitmapManager::regist();
        // The clock is fixed so the hover test can move it by whole seconds; the destructor sets
        // -1 again.
        setTimeMillisForTests(100000);
        root.setBounds(0, 0, 1000, 800);
        knob.setLocation(100, 100);
        root.addComponent(&knob);
        client.create("LearnWindow");
    }
    ~LearnWindow() override
    {
        f.closeLearnWindow();
        client.setLearnMode(false);
        client.remove();
        root.removeComponent(&knob);
        setTimeMillisForTests(-1);
        BitmapManager::unregist();
    }

    // Learning on, then a click on the knob, as the user does it.
    AMidiLearnPanel& openByClick()
    {
        client.setLearnMode(true);
        // A press at (5, 5), inside the knob, while learning is on opens the window for the knob's
        // parameter.
        knob.mousePressed(5, 5, 1);
        EXPECT_NE(f.getLearnWindow(), nullptr);
        return *f.getLearnWindow()->getLearnPanel();
    }
};

std::string Shown(const AMidiLearnPanel& p)
{
    // Only the exact grey 128,128,128 counts as grey; any other colour reads as white.
    const bool grey = p.getStateDisplay()->getStyle()->color == VSTGUI::CColor{128, 128, 128, 255};
    return p.getStateDisplay()->getText() + (grey ? " grey" : " white");
}

// The menus in view, with their selection: "C7", "M3 L1".
std::string Menus(const AMidiLearnPanel& p)
{
    std::string s;
    if (p.getControllerMenu()->isVisible())
        s += "C" + std::to_string(p.getControllerMenu()->getValue());
    if (p.getMsbMenu()->isVisible())
        s += "M" + std::to_string(p.getMsbMenu()->getValue());
    if (p.getLsbMenu()->isVisible())
        s += " L" + std::to_string(p.getLsbMenu()->getValue());
    // For example "M3 L7 nrpn" means the NRPN menus are in view with MSB 3 and LSB 7, and the
    // switch is on.
    return s + (p.getNrpnSwitch()->getStatus() == 1 ? " nrpn" : "");
}
} // namespace

TEST_F(LearnWindow, AClickWhileLearningOpensItUnassignedInGreyBesideTheControl)
{
    AMidiLearnPanel& panel = openByClick();
    AMidiLearnWindow* window = f.getLearnWindow();
    EXPECT_EQ(root.getWindow(), window);
    EXPECT_EQ(client.getLearntParameter(), kParameter);
    EXPECT_TRUE(knob.isMouseHandled());
    // The window sits 20 points right of and below the knob's corner (100 → 120). The panel fills
    // it inside a 4-point margin and a 16-point title band: 280 − 8 = 272 and 114 − 20 = 94.
    EXPECT_EQ(window->getX(), 120);
    EXPECT_EQ(window->getY(), 120);
    EXPECT_EQ(window->getWidth(), 280);
    EXPECT_EQ(window->getHeight(), 114);
    EXPECT_EQ(panel.getX(), 4);
    EXPECT_EQ(panel.getY(), 16);
    EXPECT_EQ(panel.getWidth(), 272);
    EXPECT_EQ(panel.getHeight(), 94);
    EXPECT_FALSE(window->canAutoHide());
    EXPECT_EQ(Shown(panel), "UNASSIGNED grey");
    EXPECT_EQ(Menus(panel), "C0");

    VSTGUI::CRecordingDrawContext ctx(1000, 800);
    window->paint(&ctx, 0, 0);
    std::string texts;
    for (const std::string& call : ctx.appels)
    {
        if (call.rfind("string:", 0) != 0)
            continue;
        std::string text = call.substr(7);
        // Each recorded string call ends with five space-separated fields, so cutting at the last
        // space five times keeps the text whole even when it holds spaces.
        for (int n = 0; n < 5; ++n) // rectangle and alignment
            text = text.substr(0, text.rfind(' '));
        texts += text + "|";
    }
    const std::string name = f.ParamName(kParameter);
    // Texts are joined with "|" in paint order, so this checks that the labels appear in this
    // sequence.
    EXPECT_NE(texts.find("|Learning:   " + name + "|Min|Max|Use NRPN|"), std::string::npos) << texts;
    EXPECT_EQ(texts.rfind("MIDI Control Setup|", 0), 0u) << texts;
    EXPECT_NE(texts.find("|UNASSIGNED|"), std::string::npos) << texts;
    // The hidden NRPN menus at the controller menu's place draw nothing.
    EXPECT_NE(texts.find("|Control #0|"), std::string::npos) << texts;
    EXPECT_EQ(texts.find("MSB"), std::string::npos) << texts;
}

TEST_F(LearnWindow, OpensLeftOfOrAboveAControlNearTheFarEdges)
{
    // A knob at x 500 opens the window at 520, while at 501 it opens 280 to the knob's left. At y
    // 160 it opens below, at 161 it opens 114 above, and at (600, 200) both sides flip.
    const struct
    {
        int x, y, windowX, windowY;
    } cases[] = {{500, 160, 520, 180}, {501, 100, 501 - 280, 120}, {100, 161, 120, 161 - 114},
                 {600, 200, 600 - 280, 200 - 114}};
    for (const auto& c : cases)
    {
        knob.setLocation(c.x, c.y);
        f.openLearnWindow(&knob, kParameter);
        EXPECT_EQ(f.getLearnWindow()->getX(), c.windowX) << c.x << "," << c.y;
        EXPECT_EQ(f.getLearnWindow()->getY(), c.windowY) << c.x << "," << c.y;
        EXPECT_EQ(root.getWindow(), f.getLearnWindow());
    }
    // Opened at a point rather than at a control, the window takes that point's x, 30.
    f.openLearnWindow(&root, VSTGUI::CPoint(30, 40), kParameter);
    EXPECT_EQ(f.getLearnWindow()->getX(), 30);
    EXPECT_EQ(root.getWindow(), f.getLearnWindow());
}

TEST_F(LearnWindow, MenusSwitchAndClearWriteTheAssignment)
{
    AMidiLearnPanel& p = openByClick();
    enum Action
    {
        Controller,
        Msb,
        Lsb,
        Switch,
        Clear
    };
    // The map id is the controller number (at most 119) for a controller, and 128 + 128·MSB + LSB
    // for an NRPN: MSB 3 with LSB 7 gives 519, and LSB 127 gives 639. Switching turns the LSB into
    // the controller number and back, clamped to 119. A clear stores -1.
    const struct
    {
        Action action;
        int value;
        int id; // of the parameter in the map afterwards
        std::string menus;
        std::string shown;
    } steps[] = {
        {Controller, 7, 7, "C7", "ASSIGNED white"},
        {Msb, 3, 519, "M3 L7 nrpn", "ASSIGNED white"},
        {Lsb, 1, 513, "M3 L1 nrpn", "ASSIGNED white"},
        {Switch, 0, 1, "C1", "ASSIGNED white"},       // an NRPN's LSB becomes the controller
        {Switch, 0, 129, "M0 L1 nrpn", "ASSIGNED white"}, // a controller becomes LSB of MSB 0
        {Clear, 0, -1, "M0 L0 nrpn", "UNASSIGNED grey"},
        {Msb, 3, 512, "M3 L0 nrpn", "ASSIGNED white"}, // nothing assigned counts as LSB 0
        {Lsb, 127, 639, "M3 L127 nrpn", "ASSIGNED white"},
        {Switch, 0, 119, "C119", "ASSIGNED white"}, // controllers end at 119
        {Lsb, 5, 133, "M0 L5 nrpn", "ASSIGNED white"}, // a controller number has no MSB
        {Switch, 0, 5, "C5", "ASSIGNED white"},
        {Clear, 0, -1, "C0", "UNASSIGNED grey"},
        {Switch, 0, 128, "M0 L0 nrpn", "ASSIGNED white"},
        {Controller, 300, 119, "C119", "ASSIGNED white"},
    };
    for (const auto& s : steps)
    {
        switch (s.action)
        {
        case Controller:
            p.choiceChanged(p.getControllerMenu(), s.value);
            break;
        case Msb:
            p.choiceChanged(p.getMsbMenu(), s.value);
            break;
        case Lsb:
            p.choiceChanged(p.getLsbMenu(), s.value);
            break;
        case Switch:
            p.getNrpnSwitch()->mousePressed(1, 1, 1);
            p.getNrpnSwitch()->mouseReleased(1, 1);
            break;
        case Clear:
            p.getClearButton()->mousePressed(1, 1, 1);
            EXPECT_EQ(p.getClearButton()->getStatus(), 1);
            p.getClearButton()->mouseReleased(1, 1);
            EXPECT_EQ(p.getClearButton()->getStatus(), 0);
            break;
        }
        // What the window shows is what the map holds, also after an idle.
        root.idle();
        SCOPED_TRACE(s.menus);
        EXPECT_EQ(client.getControlId(kParameter), s.id);
        if (s.id >= 0)
        {
            // Ids from 128 up are NRPN entries; lower ones are controllers.
            EXPECT_EQ(client.getControlType(kParameter), s.id >= 128 ? nrpn : cc);
        }
        EXPECT_EQ(Menus(p), s.menus);
        EXPECT_EQ(Shown(p), s.shown);
    }
}

TEST_F(LearnWindow, ClosingWhileLearningLeavesLearningOnWithNoTarget)
{
    openByClick();
    AMidiLearnWindow* window = f.getLearnWindow();
    // Only a press is sent, and it is enough to close the window. Learning stays on, with no
    // parameter targeted.
    window->getCloseButton()->mousePressed(1, 1, 1);
    EXPECT_EQ(root.getWindow(), nullptr);
    EXPECT_TRUE(client.isLearnMode());
    EXPECT_EQ(client.getLearntParameter(), -1);
    EXPECT_EQ(window->getLearnPanel()->getParameter(), -1);

    // Opening again replaces the remembered window; closing forgets it.
    f.openLearnWindow(&knob, kParameter);
    EXPECT_NE(f.getLearnWindow(), nullptr);
    f.closeLearnWindow();
    EXPECT_EQ(f.getLearnWindow(), nullptr);
    EXPECT_EQ(root.getWindow(), nullptr);
}

TEST_F(LearnWindow, AControllerLearntFromMidiShowsAtTheNextIdle)
{
    AMidiLearnPanel& p = openByClick();
    // An idle before handleAssignmentRequest shows nothing new; the panel picks up the entry only
    // at the idle after it.
    client.learn(cc, 21, 0.5f); // the audio thread queues the request
    root.idle();
    EXPECT_EQ(Shown(p), "UNASSIGNED grey");
    client.handleAssignmentRequest(); // the editor's idle turns it into an entry
    root.idle();
    EXPECT_EQ(Shown(p), "ASSIGNED white");
    EXPECT_EQ(Menus(p), "C21");
}

TEST_F(LearnWindow, WhileItShowsAKnobsHoverPopupIsRefused)
{
    AKnob other(&style, &f, 41, -1, true);
    other.setLocation(700, 500);
    root.addComponent(&other);
    f.openLearnWindow(&knob, kParameter);
    other.mouseMoved(5, 5);
    // Two seconds of hovering pass, yet the root's window stays the learn window, so no popup
    // replaced it.
    setTimeMillisForTests(102000);
    other.idle();
    EXPECT_EQ(root.getWindow(), f.getLearnWindow());

    f.closeLearnWindow();
    // The exit and a new move start a fresh hover, which is again waited out two seconds later.
    other.mouseExited();
    other.mouseMoved(5, 5);
    setTimeMillisForTests(104000);
    other.idle();
    // With the learn window closed, the same hover now puts a window on the root.
    EXPECT_NE(root.getWindow(), nullptr);
    other.mouseExited();
    root.removeComponent(&other);
}
