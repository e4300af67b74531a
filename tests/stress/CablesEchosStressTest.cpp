// Connection echoes (bypassed or not) and modulation highlights written
// straight into cable jacks from another thread (any thread may echo) while
// the GUI thread idles the cable panel, drags cables and draws. Echoes only
// store atomics and mark jacks for repaint; the GUI thread does the rest.
// Run under ThreadSanitizer by tools/stress.sh. Bounded by
// work: each side goes on until all have done their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>

#include "ACableConnectorStyle.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "ACablePanel.h"
#include "AFrame.h"
#include "AModulationInput.h"
#include "CFrame.h"
#include "CableConnectionManager.h"
#include "CableSetView.h"
#include "FacadeSimple.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresscablesechos
{
namespace
{
// The sides, and the rounds each does at least: a gesture round draws,
// and twenty of them drag a cable from press to drop once.
enum Cote : std::size_t
{
    kEchos,
    kGestes
};
constexpr int kNbrEchos = 2000;
constexpr int kNbrGestes = 20;
// Connection values kept for the GUI thread only: every input plugged
// into output 1, amounts at a half.
class InstrumentCables : public FacadeSimple
{
public:
    InstrumentCables() : FacadeSimple(nullptr) { setGuiInterface(&gui); }
    GuiInterface gui;
    float valeurs[16] = {0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f};
    void setParameter(int index, float value) override
    {
        valeurs[index] = value;
        gui.setParameter(index, value);
    }
    float getParameter(int index) override { return valeurs[index]; }
    const char* ParamName(long) override { return "Nom"; }
    const char* ParamToValue(long) override { return "0"; }
    void beginParameterAutomated(int) override {}
    void endParameterAutomated(int) override {}
};
} // namespace

TEST(CablesEchos, ConnectionEchoesAndHighlightsFromAnotherThreadWhileCablesSwingAndDraw)
{
    InstrumentCables inst;
    CableConnectionManager manager(&inst, &inst.gui);
    inst.setConnectionManager(&manager);
    VSTGUI::CFrame cadre(VSTGUI::CRect(0, 0, 600, 400));
    VSTGUI::CRect r(0, 0, 600, 400);
    VSTGUI::CPoint decalage;
    auto* af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, &inst, &inst.gui);
    cadre.addView(af);
    auto* panneau = new ACablePanel(&inst, &inst.gui, &manager);
    panneau->setBounds(0, 0, 600, 400);
    inst.gui.setPanel(panneau);
    af->setContentPanel(panneau);

    ACableConnectorStyle style(nullptr, 20, 20, true, 64);
    ACableOutput sortie(&style, &inst, 1, "Out", ACable::kAudio);
    ACableInput entree(&style, &inst, 2, "In", ACable::kAudio);
    ACableInput entree2(&style, &inst, 3, "In 2", ACable::kAudio);
    AModulationInput mod(&style, &inst, 5, 6, "Mod", ACable::kAudio);
    sortie.setLocation(50, 50);
    entree.setLocation(300, 300);
    entree2.setLocation(500, 200);
    mod.setLocation(100, 300);
    for (ACable* j : std::initializer_list<ACable*>{&sortie, &entree, &entree2, &mod})
        panneau->addComponent(j);
    manager.registerOutputConnector(&sortie, "Osc");
    for (ACableInput* j : std::initializer_list<ACableInput*>{&entree, &entree2, &mod})
        manager.registerInputConnector(j, "Amp");

    ToursCroises tours{kNbrEchos, kNbrGestes};
    std::thread echos([&] {
        for (int tour = 0; tours.Encore(kEchos); ++tour)
        {
            entree.setParameter(2, (tour % 3) == 0 ? -2.0f : 1.0f);
            entree2.setParameter(3, (tour % 5) == 0 ? -2.0f : 1.0f);
            mod.setParameter(6, static_cast<float>(tour % 100) / 100.0f);
            mod.setHighlight(static_cast<float>(tour % 6) - 1.0f);
        }
    });
    int dessins = 0;
    for (int n = 0; tours.Encore(kGestes); ++n)
    {
        // A cable dragged from the output now and then, dropped on nothing.
        if (n % 20 == 0)
            sortie.mousePressed(5, 5, 2);
        sortie.mouseDragged(n % 200, n % 100);
        if (n % 20 == 19)
            sortie.mouseReleased(n % 200, n % 100);
        panneau->mouseMoved(300 + n % 40, 200);
        af->idle(300 + n % 40, 200);
        if (af->isDirty())
        {
            cadre.dessine(false);
            ++dessins;
        }
    }
    echos.join();
    EXPECT_GT(dessins, 0);
    EXPECT_GE(panneau->getCableSet()->getCount(), 2);
    for (ACable* j : std::initializer_list<ACable*>{&sortie, &entree, &entree2, &mod})
        panneau->removeComponent(j);
}
}  // namespace stresscablesechos
