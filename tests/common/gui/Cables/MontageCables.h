#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ACableConnectorStyle.h"
#include "ACableInput.h"
#include "ACableOutput.h"
#include "ACablePanel.h"
#include "AFrame.h"
#include "CFrame.h"
#include "Cable.h"
#include "CableConnectionManager.h"
#include "CableSetView.h"
#include "FacadeSimple.h"
#include "GuiInterface.h"
#include "GuiUtilities.h"
#include "InstrumentInterface.h"

// A facade that keeps the parameters itself and echoes every change to the
// GUI interface before it returns, as the parameter road does.
class FacadeCables : public FacadeSimple
{
public:
    explicit FacadeCables(GuiInterface* gui) : FacadeSimple(nullptr) { setGuiInterface(gui); }

    std::map<int, float> valeurs;
    std::vector<std::pair<int, float>> ecritures;
    bool apprend = false;
    std::vector<int> fenetresApprentissage, apprentissages;

    void setParameter(int index, float value) override
    {
        valeurs[index] = value;
        ecritures.push_back({index, value});
        getGuiInterface()->setParameter(index, value);
    }
    float getParameter(int index) override
    {
        auto v = valeurs.find(index);
        return v != valeurs.end() ? v->second : -1.0f;
    }
    bool isLearningControl() override { return apprend; }
    void startLearningControl(int index) override { apprentissages.push_back(index); }
    void openLearnWindow(AAssignableComponent*, int index) override { fenetresApprentissage.push_back(index); }
    void beginParameterAutomated(int) override {}
    void endParameterAutomated(int) override {}
};

// A cable panel of 1016 x 600 in a headless frame, with its manager and a
// few jacks (19 x 19):
// audio outputs 7 (flavor 1) at (100, 100) and 8 (flavor 5) at (400, 100),
// audio inputs 600 at (100, 300) and 601 at (300, 300), trigger input 700
// at (500, 300) and trigger output 20 at (600, 100). Time stands still
// until a test moves it.
struct MontageCables
{
    static constexpr int kLargeur = 1016;
    static constexpr int kHauteur = 600;
    static constexpr int kBoutonGauche = 2;

    GuiInterface gui;
    FacadeCables facade{&gui};
    CableConnectionManager manager{&facade, &gui};
    ACableConnectorStyle style{nullptr, 19, 19, true};
    ACableConnectorStyle styleBouchon{style}; // input 600's, with a plug image when given
    VSTGUI::CFrame cadre{VSTGUI::CRect(0, 0, kLargeur, kHauteur)};
    AFrame* af = nullptr;      // the host frame owns it
    ACablePanel* panneau;      // the frame control owns it
    std::vector<std::unique_ptr<ACable>> jacks;
    ACableOutput* sortie7;
    ACableOutput* sortie8;
    ACableInput* entree600;
    ACableInput* entree601;
    ACableInput* entree700;
    std::int64_t temps = 100000;

    explicit MontageCables(VSTGUI::CBitmap* bouchon600 = nullptr)
    {
        styleBouchon.bitmap2 = bouchon600;
        setTimeMillisForTests(temps);
        facade.setConnectionManager(&manager);
        panneau = new ACablePanel(&facade, &gui, &manager);
        panneau->setBounds(0, 0, kLargeur, kHauteur);
        gui.setPanel(panneau);
        VSTGUI::CRect r(0, 0, kLargeur, kHauteur);
        VSTGUI::CPoint decalage(0, 0);
        af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, &facade, &gui);
        cadre.addView(af);
        af->setContentPanel(panneau);
        sortie7 = Sortie(7, 100, 100, Cable::kFlavorOscillator, ACable::kAudio);
        sortie8 = Sortie(8, 400, 100, Cable::kFlavorOther, ACable::kAudio);
        Sortie(20, 600, 100, Cable::kFlavorOther, ACable::kTrigger);
        entree600 = Entree(600, 100, 300, ACable::kAudio, "Amp", bouchon600 ? &styleBouchon : &style);
        entree601 = Entree(601, 300, 300, ACable::kAudio);
        entree700 = Entree(700, 500, 300, ACable::kTrigger);
    }
    ~MontageCables()
    {
        jacks.clear();
        setTimeMillisForTests(-1);
    }

    ACableOutput* Sortie(int n, int x, int y, int flavor, int kind, const std::string& cat = "Osc")
    {
        auto* s = new ACableOutput(&style, &facade, n, "Out " + std::to_string(n), kind);
        s->setFlavor(flavor);
        Place(s, x, y);
        manager.registerOutputConnector(s, cat);
        return s;
    }
    ACableInput* Entree(int p, int x, int y, int kind, const std::string& cat = "Amp",
                        ACableConnectorStyle* styleEntree = nullptr)
    {
        auto* e = new ACableInput(styleEntree ? styleEntree : &style, &facade, p, "In " + std::to_string(p), kind);
        Place(e, x, y);
        manager.registerInputConnector(e, cat);
        return e;
    }
    void Place(ACable* j, int x, int y)
    {
        j->setLocation(x, y);
        panneau->addComponent(j);
        jacks.emplace_back(j);
    }

    // Moves the clock and runs the panel's idle.
    void Idle(std::int64_t ms)
    {
        temps += ms;
        setTimeMillisForTests(temps);
        panneau->idle();
    }
    // A press, a drag to and a release at root-panel points.
    void Glisse(int x1, int y1, int x2, int y2, int boutons = kBoutonGauche)
    {
        panneau->mousePressed(x1, y1, boutons);
        panneau->mouseDragged((x1 + x2) / 2, (y1 + y2) / 2);
        panneau->mouseDragged(x2, y2);
        panneau->mouseReleased(x2, y2);
    }
    CableSetView* Cables() { return panneau->getCableSet(); }
    // The drawn cable of an input (the depth sort may reorder the set).
    Cable* CableDe(ACableInput* entree)
    {
        for (int i = 0; i < Cables()->getCount(); ++i)
            if (Cables()->getCable(i)->getUserData() == entree)
                return Cables()->getCable(i);
        return nullptr;
    }
};
