/*
 * Checks GuiInterface as a registry of receptors per parameter index: broadcast order, duplicate
 * registrations, changes made during a broadcast, and receptors that unregister themselves when
 * destroyed. It also checks the knob style hook, ParameterEchoStore buffering values until
 * Diffuse, and ZelkEditor holding values until it is linked to a registry. EcouteurNomme writes
 * every call into a shared journal with its name and can run an action after logging.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AParameterReceptor.h"
#include "GuiInterface.h"
#include "ParameterEchoStore.h"
#include "ZelkEditor.h"

namespace
{
// Writes what it hears into a shared log, tagged with its name.
class EcouteurNomme final : public AParameterReceptor
{
public:
    EcouteurNomme(const char* nom, std::vector<std::string>& journal) : nom_(nom), journal_(journal) {}
    void setParameter(int index, float value) override
    {
        // to_string gives six decimals, so "0.500000" is cut to "0.50".
        journal_.push_back(nom_ + " " + std::to_string(index) + "=" + std::to_string(value).substr(0, 4));
        // Runs after the entry is logged, so the journal shows who was called before the registry
        // changed.
        if (action)
            action();
    }
    void setHighlight(float value) override { journal_.push_back(nom_ + " h" + std::to_string(value).substr(0, 4)); }
    std::function<void()> action;

private:
    std::string nom_;
    std::vector<std::string>& journal_;
};

using Journal = std::vector<std::string>;
} // namespace

TEST(GuiInterface, BroadcastsInRegistrationOrderToTheIndexOnly)
{
    Journal j;
    EcouteurNomme a("A", j), b("B", j), c("C", j);
    GuiInterface gui;
    gui.addParameterListener(17, &a);
    gui.addParameterListener(18, &c);
    gui.addParameterListener(17, &b);

    gui.setParameter(17, 0.5f);
    gui.setHighlight(17, 1.0f);
    gui.setParameter(99, 0.1f);
    // Index 99 has no receptors. Highlight entries carry no index.
    EXPECT_EQ(j, (Journal{"A 17=0.50", "B 17=0.50", "A h1.00", "B h1.00"}));
}

TEST(GuiInterface, DoubleRegistrationNeedsTwoRemovals)
{
    Journal j;
    EcouteurNomme a("A", j), b("B", j);
    GuiInterface gui;
    gui.addParameterListener(4, &a);
    gui.addParameterListener(4, &b);
    gui.addParameterListener(4, &a);
    gui.setParameter(4, 0.0f);
    // A registration is a separate entry each time, so A hears the change twice.
    EXPECT_EQ(j, (Journal{"A 4=0.00", "B 4=0.00", "A 4=0.00"}));

    gui.removeParameterListener(4, &a);
    gui.removeParameterListener(5, &b); // not registered: nothing
    j.clear();
    gui.setParameter(4, 0.0f);
    // The earliest of A's two entries goes, which leaves B first. The removal at index 5 finds no
    // entry and changes nothing.
    EXPECT_EQ(j, (Journal{"B 4=0.00", "A 4=0.00"})) << "the earliest registration goes";
    EXPECT_EQ(gui.NbrReceptors(4), 2);
}

// A receptor may unregister itself or a neighbour, or register someone,
// from inside its own call: nobody removed is called afterwards, nobody
// added hears the change under way, and the registry stays whole.
TEST(GuiInterface, ReceptorsMayChangeTheRegistryFromTheirOwnCall)
{
    Journal j;
    EcouteurNomme a("A", j), b("B", j), c("C", j), d("D", j);
    GuiInterface gui;
    for (EcouteurNomme* e : {&a, &b, &c})
        gui.addParameterListener(1, e);
    a.action = [&] {
        gui.removeParameterListener(1, &a);
        gui.removeParameterListener(1, &b);
        gui.addParameterListener(1, &d);
        // Clears itself so the changes happen only once.
        a.action = nullptr;
    };
    gui.setParameter(1, 0.5f);
    // B was removed before its turn and D was added during the broadcast, so only A and C hear
    // 0.5. The next broadcast reaches C and D.
    EXPECT_EQ(j, (Journal{"A 1=0.50", "C 1=0.50"}));
    j.clear();
    gui.setParameter(1, 0.25f);
    EXPECT_EQ(j, (Journal{"C 1=0.25", "D 1=0.25"}));
}

namespace
{
class GuiAvecStyles : public GuiInterface
{
public:
    int creations = 0;
    // The hook adds three default styles, so indices 0 to 2 are valid.
    void CreateKnobStyles() override
    {
        ++creations;
        for (int i = 0; i < 3; ++i)
            knobStyles_.push_back(AKnobStyle{});
    }
};
} // namespace

TEST(GuiInterface, StyleHookRunsOnceOnFirstUse)
{
    GuiAvecStyles gui;
    // Asking for index 2 first must already run the hook. Its result lies two elements after index
    // 0, so the styles are stored contiguously.
    AKnobStyle* troisieme = gui.GetKnobStyle(2);
    AKnobStyle* premier = gui.GetKnobStyle(0);
    EXPECT_EQ(troisieme, premier + 2);
    EXPECT_EQ(gui.creations, 1);
}

TEST(ParameterEchoStore, IdleBroadcastsTheLastValueOfEachMarkedIndexInOrder)
{
    Journal j;
    EcouteurNomme a("A", j);
    GuiInterface gui;
    gui.addParameterListener(3, &a);
    gui.addParameterListener(700, &a);
    ParameterEchoStore echos;

    echos.Ecrire(700, 0.1f);
    echos.Ecrire(3, 0.2f);
    // Only the last value per index is kept, 0.3. The writes at -1 and at kNbrIndices are out of
    // range and are dropped.
    echos.Ecrire(3, 0.3f);
    echos.EcrireSurbrillance(3, 1.0f);
    echos.Ecrire(-1, 0.5f);
    echos.Ecrire(ParameterEchoStore::kNbrIndices, 0.5f);
    EXPECT_TRUE(j.empty()) << "writers never call receptors";

    echos.Diffuse(gui);
    // Values go out in index order, 3 before 700, followed by the highlight.
    EXPECT_EQ(j, (Journal{"A 3=0.30", "A 700=0.10", "A h1.00"}));
    j.clear();
    echos.Diffuse(gui);
    EXPECT_TRUE(j.empty()) << "a value is delivered once";
}

TEST(ParameterEchoStore, EditorSendsIndicesFromTheHighlightBaseToTheHighlightChannel)
{
    Journal j;
    EcouteurNomme a("A", j);
    GuiInterface gui;
    gui.addParameterListener(5, &a);
    ZelkEditor editeur;
    editeur.setParameter(5, 0.5f);
    // Indices from kIndexSurbrillance upward go to the highlight channel as index 5.
    editeur.setParameter(ZelkEditor::kIndexSurbrillance + 5, 1.0f);
    editeur.idle();
    EXPECT_TRUE(j.empty()) << "no registry linked yet";
    editeur.setGuiInterface(&gui);
    editeur.idle();
    // The values held while no registry was linked are delivered at the first idle after linking.
    EXPECT_EQ(j, (Journal{"A 5=0.50", "A h1.00"}));
}

// A receptor that goes takes back every registration it holds, also in
// the middle of a broadcast; one that outlives the registry leaves it be.
TEST(GuiInterface, DestroyedReceptorTakesBackItsRegistrations)
{
    Journal j;
    EcouteurNomme a("A", j);
    {
        GuiInterface gui;
        {
            EcouteurNomme parti("P", j);
            gui.addParameterListener(4, &parti);
            gui.addParameterListener(4, &parti);
            gui.addParameterListener(5, &parti);
            // Each registration is counted, including the duplicate at 4.
            EXPECT_EQ(parti.NbrInscriptions(), 3);
            gui.removeParameterListener(4, &parti);
            EXPECT_EQ(parti.NbrInscriptions(), 2);
        }
        // Destroying P removed its remaining two entries.
        EXPECT_EQ(gui.NbrReceptors(4), 0);
        EXPECT_EQ(gui.NbrReceptors(5), 0);

        auto* victime = new EcouteurNomme("V", j);
        gui.addParameterListener(4, &a);
        gui.addParameterListener(4, victime);
        // A deletes the receptor registered after it in the middle of the broadcast. V is never
        // called, and one entry remains.
        a.action = [&victime] {
            delete victime;
            victime = nullptr;
        };
        gui.setParameter(4, 0.5f);
        a.action = nullptr;
        gui.setParameter(4, 0.25f);
        EXPECT_EQ(j, (Journal{"A 4=0.50", "A 4=0.25"}));
        EXPECT_EQ(gui.NbrReceptors(4), 1);
    }
    // The registry is gone before A, and A's count is already 0.
    EXPECT_EQ(a.NbrInscriptions(), 0);
}
