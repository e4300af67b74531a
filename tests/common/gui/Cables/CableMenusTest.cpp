/*
 * Tests the context menus of cable jacks and what their entries write. It covers which presses
 * open which menu or start a drag, and the parameter each choice sets. It also checks the titles
 * naming current connections, lazy rebuilding of the listed jacks, and sync inputs. Finally it
 * checks the state left once a jack is unregistered. Menus are located by a path of submenu titles
 * and chosen through the shown menu.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "MontageCables.h"
#include "CBitmap.h"
#include "COptionMenu.h"
#include "MenusOptions.h"

using VSTGUI::COptionMenu;

namespace
{
// Button bits for presses: 8 gives the right-click behaviour and 16 adds shift to the plain left
// press, 2.
constexpr int kDroit = 8;
constexpr int kShift = 16;

// Opens a jack's menu with a right click at its corner.
COptionMenu* Ouvre(MontageCables& b, ACable* jack)
{
    b.panneau->mousePressed(jack->getX() + 1, jack->getY() + 1, kDroit);
    b.panneau->mouseReleased(jack->getX() + 1, jack->getY() + 1);
    return b.af->getShownMenu();
}

long Indice(const COptionMenu* m, const std::string& titre)
{
    // Gives -1 for a null menu or a missing title, so a failed open yields -1 instead of reading
    // through a null menu.
    for (long i = 0; m != nullptr && i < m->getNbEntries(); ++i)
        if (m->getEntry(i)->getTitle() == titre)
            return i;
    return -1;
}
} // namespace

TEST(CableMenus, PressesOpenMenusOrStartDrags)
{
    struct Cas
    {
        const char* quoi;
        int jack; // index in the bench's jacks: 0 out 7, 2 trigger out 20, 3 in 600, 5 trigger in 700
        int boutons;
        long menu; // tag of the menu shown, 0 none
        bool glisse, pris;
    };
    // Every press is taken, but only a plain left press on an audio jack starts a drag. Right
    // click or shift opens the output menu, and a left press on a trigger input opens its menu.
    // Trigger outputs do nothing.
    const Cas cas[] = {
        {"audio output, left", 0, 2, 0, true, true},
        {"audio output, right", 0, kDroit, CableConnectionManager::kTagOutputMenu, false, true},
        {"audio output, shift", 0, 2 | kShift, CableConnectionManager::kTagOutputMenu, false, true},
        {"audio input, left", 3, 2, 0, true, true},
        {"audio input, right", 3, kDroit, CableConnectionManager::kTagAudioInputMenu, false, true},
        {"trigger input, left", 5, 2, CableConnectionManager::kTagTriggerInputMenu, false, true},
        {"trigger output, left: nothing", 2, 2, 0, false, true},
        {"trigger output, right: nothing", 2, kDroit, 0, false, true},
    };
    for (const Cas& c : cas)
    {
        MontageCables b;
        ACable* jack = b.jacks[static_cast<size_t>(c.jack)].get();
        EXPECT_EQ(b.panneau->mousePressed(jack->getX() + 1, jack->getY() + 1, c.boutons), c.pris) << c.quoi;
        COptionMenu* m = b.af->getShownMenu();
        EXPECT_EQ(m != nullptr ? m->getTag() : 0, c.menu) << c.quoi;
        EXPECT_EQ(b.manager.isDragging(), c.glisse) << c.quoi;
        b.panneau->mouseReleased(jack->getX() + 1, jack->getY() + 1);
    }
    MontageCables b;
    b.entree600->setEnabled(false);
    // Pressed directly rather than through the panel, so the jack alone decides whether it takes
    // the press.
    EXPECT_FALSE(b.entree600->mousePressed(1, 1, 2)) << "a disabled jack does not take the press";
    EXPECT_FALSE(b.manager.isDragging());
}

TEST(CableMenus, ChoicesWriteTheConnectionParameters)
{
    struct Cas
    {
        const char* quoi;
        int jack;             // 0 out 7, 1 out 8, 3 in 600, 4 in 601, 5 trigger in 700
        Titres chemin;        // submenu holding the choice, {} the menu itself
        std::string entree;   // its title, or "#n" for entry n
        std::map<int, float> apres;
    };
    // Entry 2 is Remove connection. Entry 3 is the bypass choice only on a jack with a plug, and a
    // separator otherwise, which choose refuses. Removing from output 7 unplugs audio input 600
    // but not trigger input 700.
    const Cas cas[] = {
        {"output: remove connection", 0, {}, "#2", {{600, -1}, {601, 8}, {700, 7}}},
        {"input: remove connection", 3, {}, "#2", {{600, -1}, {601, 8}}},
        {"input: bypass default connection", 3, {}, "#3", {{600, -2}}},
        {"bypass needs a plug: separator", 4, {}, "#3", {{601, 8}}},
        {"input: connect to an output", 4, {"Connect", "Osc"}, "Out 7", {{601, 7}, {600, 7}}},
        {"output: connect an input", 1, {"Connect", "Amp"}, "In 600", {{600, 8}, {601, 8}}},
        {"trigger input: connect", 5, {"Connect", "Osc"}, "Out 20", {{700, 20}}},
        {"trigger input: remove connection", 5, {}, "#2", {{700, -1}}},
        {"a connection line does nothing", 3, {}, "Connected to [ Osc - Out 7 ]", {{600, 7}}},
    };
    // One plug bitmap is shared by every bench in the loop and released once after it.
    VSTGUI::CBitmap* bouchon = new VSTGUI::CBitmap(99002);
    for (const Cas& c : cas)
    {
        // Only input 600 has a plug.
        MontageCables b(bouchon);
        b.facade.setParameter(600, 7);
        b.facade.setParameter(601, 8);
        b.facade.setParameter(700, 7);

        COptionMenu* m = Ouvre(b, b.jacks[static_cast<size_t>(c.jack)].get());
        ASSERT_NE(m, nullptr) << c.quoi;
        COptionMenu* tenant = Sous(m, c.chemin);
        ASSERT_NE(tenant, nullptr) << c.quoi;
        // Either the literal index after "#" or the position of the titled entry in the holding
        // submenu.
        const long i = c.entree[0] == '#' ? std::stol(c.entree.substr(1)) : Indice(tenant, c.entree);
        const bool choisi = m->choose(tenant, i);
        // Only the separator at index 3 on input 601 fails. Choosing the connection line still
        // counts as chosen and closes the menu, but changes nothing.
        EXPECT_EQ(choisi, c.entree != "#3" || c.jack == 3) << c.quoi;
        for (const auto& [p, v] : c.apres)
            EXPECT_EQ(b.facade.getParameter(p), v) << c.quoi << ": parameter " << p;
        if (choisi)
        {
            EXPECT_EQ(b.af->getShownMenu(), nullptr) << c.quoi << ": the menu closes";
        }
    }
    bouchon->forget();
}

TEST(CableMenus, MenusNameTheConnection)
{
    struct Cas
    {
        const char* quoi;
        int jack;
        float valeur; // of input 600
        Titres titres;
    };
    // An unknown output is named by its bare id, and an output lists one line per input plugged
    // into it. A value of -2 reads as not connected, like -1.
    const Cas cas[] = {
        {"free input", 3, -1, {"Connect", "-", "Remove connection", "-", "[ Not Connected ]"}},
        {"bypassed input", 3, -2, {"Connect", "-", "Remove connection", "-", "[ Not Connected ]"}},
        {"plugged input", 3, 8, {"Connect", "-", "Remove connection", "-", "Connected to [ Osc - Out 8 ]"}},
        {"unknown output", 3, 158, {"Connect", "-", "Remove connection", "-", "Connected to [ 158 ]"}},
        {"output with inputs", 1, 8,
         {"Connect", "-", "Remove connection", "-", "Connected to [ Amp - In 600 ]", "Connected to [ Amp - In 601 ]"}},
        {"output without", 0, 8, {"Connect", "-", "Remove connection", "-", "[ Not Connected ]"}},
    };
    for (const Cas& c : cas)
    {
        MontageCables b;
        b.facade.setParameter(600, c.valeur);
        b.facade.setParameter(601, 8);
        COptionMenu* m = Ouvre(b, b.jacks[static_cast<size_t>(c.jack)].get());
        EXPECT_EQ(TitresDe(m), c.titres) << c.quoi;
        // The same menu again: the lines are rebuilt, not added twice.
        EXPECT_EQ(TitresDe(Ouvre(b, b.jacks[static_cast<size_t>(c.jack)].get())), c.titres) << c.quoi;
    }
    MontageCables b;
    testing::internal::CaptureStdout();
    b.facade.setParameter(600, 158);
    b.Idle(1);
    // A connection to an output no jack provides warns once per rebuild and draws nothing.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARNING : connection 600 -> 158 output not found\n");
    EXPECT_EQ(b.Cables()->getCount(), 0);
}

TEST(CableMenus, OnlyEnabledJacksAreListedOnceTheListHasChanged)
{
    MontageCables b;
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.sortie7), {"Connect", "Amp"})), (Titres{"In 600", "In 601"}));
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.entree600), {"Connect"})), (Titres{"Osc"}));
    b.entree601->setEnabled(false);
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.sortie7), {"Connect", "Amp"})), (Titres{"In 600", "In 601"}))
        << "built lazily: unchanged until told";
    // Telling the manager the list changed makes the next open rebuild it without the disabled
    // input.
    b.manager.connectorListHasChanged();
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.sortie7), {"Connect", "Amp"})), (Titres{"In 600"}));
    b.entree600->setEnabled(false);
    b.manager.connectorListHasChanged();
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.sortie7), {"Connect"})), Titres{}) << "an empty category disappears";
}

TEST(CableMenus, SyncInputsListEverySyncOutput)
{
    MontageCables b;
    // Output 31 carries both the sync and audio flags, yet it still appears under Sync, listed
    // after output 30.
    b.Sortie(30, 700, 100, Cable::kFlavorOther, ACable::kSync, "LFO");
    b.Sortie(31, 740, 100, Cable::kFlavorOther, ACable::kSync | ACable::kAudio, "Seq");
    ACableInput* sync = b.Entree(710, 700, 300, ACable::kSync);
    COptionMenu* m = Ouvre(b, sync);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTag(), CableConnectionManager::kTagSyncInputMenu);
    COptionMenu* liste = Sous(m, {"Connect", "Sync"});
    EXPECT_EQ(TitresDe(liste), (Titres{"Out 30", "Out 31"}));
    // Entry 1 of the Sync list is Out 31, so the choice writes 31 into input 710.
    EXPECT_TRUE(m->choose(liste, 1));
    EXPECT_EQ(b.facade.getParameter(710), 31);
    EXPECT_EQ(TitresDe(Ouvre(b, sync)).back(), "Connected to [ Seq - Out 31 ]");
}

TEST(CableMenus, AJackTakenOutLeavesTheMenusTheDragAndTheDrawnCables)
{
    MontageCables b;
    b.facade.setParameter(600, 7);
    b.facade.setParameter(601, 8);
    b.Idle(1);
    ASSERT_NE(b.CableDe(b.entree600), nullptr);
    b.manager.startCable(b.sortie7, 110, 110);
    ASSERT_TRUE(b.manager.isDragging());

    // Unregistering the output that began the drag ends it. Unregistering input 600 then clears
    // the drawn cable that named it.
    b.manager.unregisterOutputConnector(b.sortie7);
    EXPECT_FALSE(b.manager.isDragging()) << "the drag it started ends";
    b.manager.unregisterInputConnector(b.entree600);
    EXPECT_EQ(b.CableDe(b.entree600), nullptr) << "no drawn cable names it";
    for (ACable* jack : {static_cast<ACable*>(b.entree600), static_cast<ACable*>(b.sortie7)})
    {
        b.panneau->removeComponent(jack);
        // Also removed from the bench's own list, so the bench no longer holds it.
        b.jacks.erase(std::find_if(b.jacks.begin(), b.jacks.end(), [jack](const auto& j) { return j.get() == jack; }));
    }
    // After the unregistering, the very next idle rebuilds, only 1 ms later, instead of waiting
    // out the interval. Only 601 on output 8 is left to draw.
    b.Idle(1);
    EXPECT_EQ(b.Cables()->getCount(), 1) << "drawn again at once from the jacks left";
    EXPECT_EQ(b.manager.isOutputConnected(7), -1);
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.entree601), {"Connect", "Osc"})), Titres{"Out 8"});
    EXPECT_EQ(TitresDe(Sous(Ouvre(b, b.sortie8), {"Connect", "Amp"})), Titres{"In 601"});
}
