// The editor's jack registry on the real plug-in: rack slot changes have the
// menus built again, and the pads' read-outs name the inputs they feed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ACableConnectorStyle.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "ADisplay.h"
#include "ADisplayStyle.h"
#include "COptionMenu.h"
#include "KorvanerZelk.h"
#include "ZelkConnectionManager.h"
#include "ZelkGuiInterface.h"
#include "ZelkInterface.h"

namespace
{
using Titres = std::vector<std::string>;

// Fixture wiring the real plug-in to its editor side. The facade and the gui interface point at
// each other, the connection manager is given to the facade, and four empty pads become the gui's
// pad read-outs. The jacks the tests create are owned here, not by the manager.
struct Registre : testing::Test
{
    CKorvaner k;
    ZelkInterface facade{&k, k.getEditor()};
    ZelkGuiInterface gui;
    std::unique_ptr<ZelkConnectionManager> manager;
    ACableConnectorStyle style{nullptr, 19, 19, true};
    ADisplayStyle styleTexte;
    // Owns every jack made by a test, inputs and outputs alike, so each one lives as long as its
    // registration.
    std::vector<std::unique_ptr<ACable>> jacks;
    // Index 0 to 3 is pad 1 X, pad 1 Y, pad 2 X and pad 2 Y, which is also the order Textes
    // reports.
    std::vector<std::unique_ptr<ADisplay>> pads;

    Registre()
    {
        k.KorvanerDefaut();
        facade.setGuiInterface(&gui);
        gui.setInstrumentInterface(&facade);
        // The manager is built only once facade and gui know each other, then handed back to the
        // facade.
        manager = std::make_unique<ZelkConnectionManager>(&facade, &gui);
        facade.setConnectionManager(manager.get());
        for (int i = 0; i < 4; ++i)
            pads.push_back(std::make_unique<ADisplay>(&styleTexte, "?", false));
        gui.setPad1X(pads[0].get());
        gui.setPad1Y(pads[1].get());
        gui.setPad2X(pads[2].get());
        gui.setPad2Y(pads[3].get());
    }
    // The jacks go while the manager that registered them still exists; the manager goes last.
    ~Registre() override
    {
        jacks.clear();
        manager.reset();
    }
    // Makes an audio input fed through connection parameter p and registers it under "Amp", the
    // only category Offertes reads.
    ACableInput* Entree(int p, const std::string& nom)
    {
        auto* e = new ACableInput(&style, &facade, p, nom, ACable::kAudio);
        jacks.emplace_back(e);
        manager->registerInputConnector(e, "Amp");
        return e;
    }
    Titres Textes() const
    {
        Titres t;
        for (const auto& p : pads)
            t.push_back(p->getText());
        return t;
    }
    // The inputs the output menu of `sortie` offers.
    Titres Offertes(ACableOutput* sortie)
    {
        // The menu is refreshed for this output first. The path taken is the first submenu, then
        // its first submenu; if either is missing the list comes back empty.
        manager->connectionMenu(sortie);
        Titres t;
        VSTGUI::COptionMenu* connect = manager->getOutputMenu()->getSubMenu(0);
        VSTGUI::COptionMenu* amp = connect != nullptr ? connect->getSubMenu(0) : nullptr;
        for (long i = 0; amp != nullptr && i < amp->getNbEntries(); ++i)
            t.push_back(amp->getEntry(i)->getTitle());
        return t;
    }
};
} // namespace

TEST_F(Registre, OnlyASlotChangeHasTheMenusBuiltAgain)
{
    // The manager listens on 412 and 423, and nothing listens on 424.
    EXPECT_EQ(gui.NbrReceptors(412), 1);
    EXPECT_EQ(gui.NbrReceptors(423), 1);
    EXPECT_EQ(gui.NbrReceptors(424), 0);
    auto* sortie = new ACableOutput(&style, &facade, 7, "Out 7", ACable::kAudio);
    jacks.emplace_back(sortie);
    manager->registerOutputConnector(sortie, "Osc");
    Entree(600, "In A");
    EXPECT_EQ(Offertes(sortie), Titres{"In A"});
    Entree(601, "In B");
    // With no receptor on 424 the built menus are kept, so "In B" is not offered yet.
    gui.setParameter(424, 0.5f);
    EXPECT_EQ(Offertes(sortie), Titres{"In A"}) << "kept until a slot changes";
    // A change on 412 reaches the manager, and the next menu lists both inputs.
    gui.setParameter(412, 3.0f);
    EXPECT_EQ(Offertes(sortie), (Titres{"In A", "In B"}));
    // Destroying the manager removes its listener from 412.
    manager.reset();
    EXPECT_EQ(gui.NbrReceptors(412), 0);
}

// Worked case: 600 and 610 both hold 117, which lands on pad 0, and the highest of them, "Pan"
// (610), names it. 620 holds 120, which lands on pad 3. Pads 1 and 2 feed nothing and show "".
TEST_F(Registre, EachPadNamesTheHighestInputItFeeds)
{
    Entree(600, "Cutoff");
    Entree(610, "Pan");
    Entree(620, "Depth");
    k.setParameter(600, 117.0f);
    k.setParameter(610, 117.0f);
    k.setParameter(620, 120.0f);
    // The value read through the facade must equal the raw one, or the pad case above does not
    // hold.
    ASSERT_EQ(facade.getParameter(610), 117.0f);
    manager->updatePads();
    EXPECT_EQ(Textes(), (Titres{"Pan", "", "", "Depth"}));

    // -1 on all three inputs leaves no pad fed, so every read-out empties.
    for (int p : {600, 610, 620})
        k.setParameter(p, -1.0f);
    manager->updatePads();
    EXPECT_EQ(Textes(), (Titres{"", "", "", ""}));
}
