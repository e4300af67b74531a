// The racks and module panels on the real plug-in: the views follow the
// slot model at idle, the title strips open the module menu, the filter
// shows its type, and a rack frees all it built.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "ACableInput.h"
#include "ACableOutput.h"
#include "AKnob.h"
#include "ASwitch.h"
#include "BitmapManager.h"
#include "COptionMenu.h"
#include "ASelect.h"
#include "ConstantesTest.h"
#include "ModulePanel.h"
#include "ParameterRackWrites.h"
#include "Rack1U.h"
#include "Rack2U.h"
#include "RackModel.h"
#include "../RouteEnregistree.h"
#include "ZelkConnectionManager.h"
#include "ZelkFilterPanel.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

namespace
{
// Button code handed to mousePressed; the press cases below use it for every click.
constexpr int kLeftButton = 1;
// Slot parameters of the one-unit rack run 416 to 423, one per slot, and a value of 15 there shows
// the slot's "Empty" panel.
constexpr int kFirst1U = 416;
// Slot parameters of the two-unit rack run 412 to 415, just below the one-unit ones; the fixture
// fills them with 6, the highest value the seven-entry two-unit menu writes.
constexpr int kFirst2U = 412;
// Filter 1's type as a value from 0 to 1; the filter test maps it onto four types, or onto -1 when
// it is out of range.
constexpr int kFilter1Type = 453;
// Filter 1's resonance and first frequency modulation inputs.
constexpr int kFilter1Resonance = 573;
constexpr int kFilter1Frequency = 574;

// A one-unit rack that records the menus its panels open.
struct Rack1UOpened : Rack1U
{
    using Rack1U::Rack1U;
    // Slot parameter of each showMenu call, in call order; cases clear it before each press so
    // that only that press is counted.
    std::vector<int> opened;
    // Records the call, then hands it on so the base rack still builds and holds its menu.
    void showMenu(int parameter, int x, int y) override
    {
        opened.push_back(parameter);
        Rack1U::showMenu(parameter, x, y);
    }
};

// An open editor on the plug-in: facade, looks, connection manager and the
// racks' model writing through the facade. Echoes reach the views when
// Idle() runs the editor's idle, as the host's idle does.
struct Vues : testing::Test
{
    // The plug-in under test is b.k; every parameter read and write below goes to it, either
    // directly or through the facade f.
    route::Banc b;
    ZelkGuiInterface gui;
    ZelkInterface f{&b.k, b.k.getEditor()};
    ZelkConnectionManager manager{&f, &gui};
    // The rack model's writes go through the facade, so a menu pick or a move lands in the
    // plug-in's parameters.
    ParameterRackWrites writes{f, {588, 596, 604, 577}};
    // One model shared by every rack a test builds, so two racks built in the same test see the
    // same placements.
    RackModel& model = b.k.getEditor()->Racks();

    // Bitmaps are registered before any panel is built. The GUI and the facade are wired to each
    // other in both directions. The slots are then emptied directly on the plug-in, and Idle
    // delivers those echoes. Load reads each index from the plug-in's current values, and the
    // writes are attached only after that.
    Vues()
    {
        BitmapManager::regist();
        f.setGuiInterface(&gui);
        gui.setInstrumentInterface(&f);
        f.setConnectionManager(&manager);
        b.k.getEditor()->setGuiInterface(&gui);
        for (int slot = 0; slot < 8; ++slot)
            b.k.setParameter(kFirst1U + slot, 15.0f);
        for (int slot = 0; slot < 4; ++slot)
            b.k.setParameter(kFirst2U + slot, 6.0f);
        Idle();
        model.Load([this](int index) { return b.k.getParameter(index); });
        model.setWrites(&writes);
    }
    // Teardown runs in the reverse order of setup: the model stops writing, the editor drops the
    // GUI, and the bitmaps go last.
    ~Vues() override
    {
        model.setWrites(nullptr);
        b.k.getEditor()->setGuiInterface(nullptr);
        BitmapManager::unregist();
    }
    void Idle() { b.k.getEditor()->idle(); }
    // Reads straight from the plug-in, with no idle in between, so it shows a write the moment it
    // is made.
    float P(int index) { return b.k.getParameter(index); }
};

// A module below 0 stands for the slot's "Empty" panel. The panel passes only when it is the one
// the slot shows and it is also a child of the rack, so a panel that is recorded as shown but has
// been detached fails.
bool Shows(ModifiableRack& rack, int slot, int module)
{
    ModulePanel* p = module < 0 ? rack.getEmpty(slot) : rack.getModule(module);
    return rack.getShown(slot) == p && rack.containsComponent(p);
}

// True only when every input and output jack matches the wanted state; a panel with no jacks
// passes for either value.
bool JacksEnabled(ModulePanel* p, bool on)
{
    for (ACableInput* in : p->inputs())
        if (in->isEnabled() != on)
            return false;
    for (ACableOutput* out : p->outputs())
        if (out->isEnabled() != on)
            return false;
    return true;
}
} // namespace

// The rack is built after the fixture has emptied every slot, so no module starts placed.
TEST_F(Vues, RacksShowWhatTheModelHoldsOnceTheEditorIdles)
{
    Rack1U rack(&f, model);
    for (int m = 0; m < rack.getModuleCount(); ++m)
        EXPECT_TRUE(JacksEnabled(rack.getModule(m), false)) << "an all-Empty patch places nothing: " << m;

    // The cases show the value being cut toward zero. For example, 2.9 shows module 2 and -0.5
    // shows module 0. The values -1, 15, NaN and 1e30 all fall back to the slot's "Empty" panel.
    struct Cas
    {
        float value;
        int module; // -1: the slot's "Empty" panel
    } const cas[] = {{2.9f, 2}, {-0.5f, 0}, {-1.0f, -1}, {15.0f, -1}, {14.0f, 14}, {kNaN, -1}, {1e30f, -1}};
    for (const Cas& c : cas)
    {
        f.setParameter(kFirst1U + 3, c.value);
        Idle();
        EXPECT_TRUE(Shows(rack, 3, c.module)) << c.value;
        ModulePanel* shown = rack.getShown(3);
        EXPECT_EQ(shown->getSlotParameter(), kFirst1U + 3) << c.value;
        // The panel sits at the slot's index times the rack pitch; slot 3 is therefore at 3 *
        // kPitch.
        EXPECT_EQ(shown->getX(), 3 * Rack1U::kPitch) << c.value;
        EXPECT_TRUE(JacksEnabled(shown, true)) << c.value;
    }

    // A move: the module leaves slot 3 for slot 6; slot 3 shows its "Empty"
    // panel, and its parameter says so.
    f.setParameter(kFirst1U + 3, 7.0f);
    // After this idle, module 7 sits in slot 3.
    Idle();
    // The write to slot 6 is seen by the view only when rack.idle() runs, which is why the next
    // check still finds module 7 in slot 3.
    f.setParameter(kFirst1U + 6, 7.0f);
    EXPECT_TRUE(Shows(rack, 3, 7)) << "the view waits for the idle";
    rack.idle();
    EXPECT_TRUE(Shows(rack, 6, 7));
    EXPECT_TRUE(Shows(rack, 3, -1));
    // Moving the module also rewrites the slot it left to 15, the "Empty" value.
    EXPECT_EQ(P(kFirst1U + 3), 15.0f);
    EXPECT_EQ(rack.getModule(7)->getSlotParameter(), kFirst1U + 6);

    // Taken out: jacks disabled, no longer a child.
    f.setParameter(kFirst1U + 6, 15.0f);
    Idle();
    // A module that has been taken out is left with no slot, is detached from the rack and has its
    // jacks disabled.
    EXPECT_EQ(rack.getModule(7)->getSlotParameter(), ModulePanel::kNoSlot);
    EXPECT_FALSE(rack.containsComponent(rack.getModule(7)));
    EXPECT_TRUE(JacksEnabled(rack.getModule(7), false));
}

TEST_F(Vues, TheMenuListsEveryModuleWithThosePlacedDisabledAndWritesTheChoice)
{
    // These two are written before the rack is built, so the menu starts with them already placed.
    f.setParameter(kFirst1U + 0, 2.0f); // "Envelope 3"
    f.setParameter(kFirst1U + 5, 9.0f); // "Env. Follow. 1"
    Rack1U rack(&f, model);
    rack.showMenu(kFirst1U + 0, 0, 0);
    VSTGUI::COptionMenu* menu = rack.getMenu();
    // The one-unit menu has 16 entries: modules 0 to 14, plus "Empty" at 15. Modules placed in any
    // slot, here 2 and 9, are disabled.
    ASSERT_EQ(menu->getNbEntries(), 16);
    for (long e = 0; e < 16; ++e)
        EXPECT_EQ(menu->getEntry(e)->isEnabled(), e != 2 && e != 9) << e;
    EXPECT_EQ(menu->getEntry(15)->getTitle(), "Empty");
    EXPECT_FALSE(menu->choose(menu, 9)) << "a placed module cannot be chosen";

    // A pick writes the slot parameter at once, with no idle needed.
    EXPECT_TRUE(menu->choose(menu, 15));
    EXPECT_EQ(P(kFirst1U + 0), 15.0f);
    rack.showMenu(kFirst1U + 1, 0, 0);
    EXPECT_TRUE(rack.getMenu()->choose(rack.getMenu(), 4));
    EXPECT_EQ(P(kFirst1U + 1), 4.0f);

    // The two-unit rack shares the same model but has its own menu of seven entries, 0 to 6.
    Rack2U wide(&f, model);
    wide.showMenu(kFirst2U + 2, 0, 0);
    ASSERT_EQ(wide.getMenu()->getNbEntries(), 7);
    EXPECT_TRUE(wide.getMenu()->choose(wide.getMenu(), 6));
    EXPECT_EQ(P(kFirst2U + 2), 6.0f);
}

TEST_F(Vues, OnlyTheTitleStripOpensTheMenu)
{
    // Slot 1 of the narrow rack holds module 13 and slot 1 of the wide rack holds module 5; slot 0
    // of the narrow rack stays "Empty".
    f.setParameter(kFirst1U + 1, 13.0f);
    f.setParameter(kFirst2U + 1, 5.0f);
    Rack1UOpened narrow(&f, model);
    Rack2U wide(&f, model);
    struct Cas
    {
        // Points are local to the panel. On the one-unit panel the cases bound the title strip to
        // x from 11 to 49 and y from 0 to 17. An "Empty" panel opens the menu too.
        ModulePanel* panel;
        int x, y;
        bool opens;
    } const cas[] = {
        {narrow.getShown(1), 11, 0, true},   {narrow.getShown(1), 49, 17, true},
        {narrow.getShown(1), 10, 5, false},  {narrow.getShown(1), 50, 5, false},
        {narrow.getShown(1), 20, 18, false}, {narrow.getShown(0), 30, 10, true},
    };
    for (const Cas& c : cas)
    {
        narrow.opened.clear();
        c.panel->mousePressed(c.x, c.y, kLeftButton);
        EXPECT_EQ(!narrow.opened.empty(), c.opens) << c.x << "," << c.y;
        if (c.opens && !narrow.opened.empty())
        {
            // The menu opened is always the one for the pressed panel's own slot.
            EXPECT_EQ(narrow.opened[0], c.panel->getSlotParameter());
        }
    }
    struct Cas2U
    {
        int x, y;
        bool opens;
    } const large[] = {{101, 17, true}, {11, 0, true}, {102, 5, false}, {50, 18, false}};
    for (const Cas2U& c : large)
    {
        // Rack2U records nothing itself, so its menu is cleared first and a non-empty menu after
        // the press counts as an open.
        wide.getMenu()->removeAllEntry();
        wide.getShown(1)->mousePressed(c.x, c.y, kLeftButton);
        EXPECT_EQ(wide.getMenu()->getNbEntries() > 0, c.opens) << c.x << "," << c.y;
    }
}

TEST_F(Vues, SampleAndHoldTwoIsBoundToItsOwnParameters)
{
    Rack1U rack(&f, model);
    ModulePanel* sh2 = rack.getModule(14);
    EXPECT_STREQ(sh2->getName(), "S & H 2");
    // These are set on the plug-in with no idle, and the knobs and the switch already read them
    // back.
    b.k.setParameter(304, 0.25f);
    b.k.setParameter(305, 0.75f);
    b.k.setParameter(380, 1.0f);
    ASSERT_EQ(sh2->controls().size(), 2u);
    EXPECT_EQ(static_cast<AKnob*>(sh2->controls()[0])->getValue(), 0.25f);
    EXPECT_EQ(static_cast<AKnob*>(sh2->controls()[1])->getValue(), 0.75f);
    ASSERT_EQ(sh2->unlisted().size(), 1u);
    EXPECT_EQ(static_cast<ASwitch*>(sh2->unlisted()[0].get())->getValue(), 1.0f);
    ASSERT_EQ(sh2->inputs().size(), 2u);
    // The inputs are listed in this order, 775 before 773.
    EXPECT_EQ(sh2->inputs()[0]->getParameter(), 775);
    EXPECT_EQ(sh2->inputs()[1]->getParameter(), 773);
    ASSERT_EQ(sh2->outputs().size(), 1u);
    EXPECT_EQ(sh2->outputs()[0]->getParameter(), 151);
    EXPECT_EQ(sh2->outputs()[0]->getCatName(), "Sample and hold 2");

    // Hidden jacks exist for the menus only.
    ModulePanel* trig = rack.getModule(6);
    ASSERT_EQ(trig->outputs().size(), 2u);
    for (ACableOutput* out : trig->outputs())
        EXPECT_FALSE(trig->containsComponent(out)) << out->getParameter();
    EXPECT_EQ(trig->outputs()[0]->getCatName(), "Trigger Delay");
    EXPECT_EQ(trig->inputs()[0]->getCatName(), "Trig");
    // Value -1 is the unplugged state that the filter test reads as well; unplug clears the
    // connection stored at 710.
    f.setConnection(710, 51);
    trig->unplug();
    EXPECT_EQ(P(710), -1.0f);
}

TEST_F(Vues, TheFilterShowsItsTypeAndOnlyAClickUnplugs)
{
    // The editor opens on filter 1 in type 0 with both of its shared-place
    // inputs plugged: nothing is unplugged.
    f.setParameter(kFirst2U + 0, 0.0f);
    b.k.setParameter(kFilter1Type, 0.0f);
    f.setConnection(kFilter1Frequency, 51);
    f.setConnection(kFilter1Resonance, 52);
    Rack2U rack(&f, model);
    auto* filter = static_cast<ZelkFilterPanel*>(rack.getModule(0));
    EXPECT_EQ(filter->getType(), 0);
    EXPECT_EQ(P(kFilter1Frequency), 51);
    b.k.setParameter(458, 0.5f); // filter 2's key follow
    // Filter 2's selector follows its parameter with no idle.
    EXPECT_EQ(static_cast<ZelkFilterPanel*>(rack.getModule(1))->select(0)->getValue(), 0.5f);

    struct Cas
    {
        float value;
        int type;
    } const cas[] = {{0.16f, 0}, {0.17f, 1}, {0.4f, 1}, {0.5f, 2}, {0.83f, 2}, {0.84f, 3}, {1.0f, 3},
                     {kNaN, -1}, {5.0f, -1}, {0.0f, 0}};
    for (const Cas& c : cas)
    {
        b.k.setParameter(kFilter1Type, c.value);
        Idle();
        EXPECT_EQ(filter->getType(), c.type) << c.value;
        EXPECT_EQ(filter->containsComponent(filter->resonanceKnob()), c.type == 0 || c.type == 1 || c.type == 3)
            << c.value;
        EXPECT_EQ(filter->containsComponent(filter->gainKnob()), c.type == 0) << c.value;
        EXPECT_EQ(filter->containsComponent(filter->cutoffKnob()), c.type >= 0) << c.value;
        EXPECT_EQ(filter->containsComponent(filter->select(1)), c.type >= 0) << c.value;
        EXPECT_EQ(filter->containsComponent(filter->inputs()[4]), c.type == 0 || c.type == 3) << c.value;
        // Inputs 1 and 4 share one place, and the type decides which of the two is shown.
        EXPECT_EQ(filter->containsComponent(filter->inputs()[1]), c.type == 1 || c.type == 2) << c.value;
    }
    EXPECT_EQ(P(kFilter1Frequency), 51) << "types from the host unplug nothing";
    EXPECT_EQ(P(kFilter1Resonance), 52);

    // The user's click on the type strip steps the type and unplugs the
    // input it hides; the title strip above opens the menu.
    filter->mousePressed(50, 12, kLeftButton);
    EXPECT_FLOAT_EQ(P(kFilter1Type), 1.0f / 3.0f);
    EXPECT_EQ(P(kFilter1Resonance), -1);
    EXPECT_EQ(P(kFilter1Frequency), 51);
    Idle();
    EXPECT_EQ(filter->getType(), 1);
    b.k.setParameter(kFilter1Type, 1.0f);
    Idle();
    // From 1.0, type 3, the step wraps back to 0.
    filter->mousePressed(50, 12, kLeftButton);
    EXPECT_EQ(P(kFilter1Type), 0.0f);
    EXPECT_EQ(P(kFilter1Frequency), -1);
    rack.getMenu()->removeAllEntry();
    // At y 5 the press lands on the title strip, which opens the menu instead of stepping the
    // type.
    filter->mousePressed(50, 5, kLeftButton);
    EXPECT_GT(rack.getMenu()->getNbEntries(), 0);
}

TEST_F(Vues, FilterHoverFramesFollowThePointer)
{
    Rack2U rack(&f, model);
    auto* filter = static_cast<ZelkFilterPanel*>(rack.getModule(1));
    // The same x gives the title strip at y 5 and the type strip at y 12; leaving the panel clears
    // both frames.
    filter->mouseMoved(50, 5);
    EXPECT_TRUE(filter->isTitleHovered());
    EXPECT_FALSE(filter->isTypeStripHovered());
    filter->mouseMoved(50, 12);
    EXPECT_FALSE(filter->isTitleHovered());
    EXPECT_TRUE(filter->isTypeStripHovered());
    filter->mouseExited();
    EXPECT_FALSE(filter->isTitleHovered());
    EXPECT_FALSE(filter->isTypeStripHovered());
}

TEST_F(Vues, RepeatedGraphBuildsFreeEverything)
{
    f.setParameter(kFirst1U + 0, 0.0f);
    f.setParameter(kFirst2U + 0, 5.0f);
    // Twenty builds and destructions, with a menu opened and idles in between. Any receptor or
    // jack left behind would show in the two checks below; 304 is a knob parameter of the S & H 2
    // module.
    for (int build = 0; build < 20; ++build)
    {
        auto narrow = std::make_unique<Rack1U>(&f, model);
        auto wide = std::make_unique<Rack2U>(&f, model);
        narrow->showMenu(kFirst1U, 0, 0);
        narrow->idle();
        wide->idle();
    }
    EXPECT_EQ(gui.NbrReceptors(304), 0);
    EXPECT_TRUE(manager.getAudioInputs().empty()) << "every jack left the connection manager";
}
