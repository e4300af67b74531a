// Parameter echoes, highlights and notes written straight into knobs, a
// double knob, a slider, a choice's neighbours, the pad and the keyboard
// from another thread (the audio thread delivers notes, any thread may
// echo) while the GUI thread drags, turns, idles and draws them. Echoes
// only store atomics and mark widgets; the GUI thread does the rest. Run
// under ThreadSanitizer by tools/stress.sh. Bounded by
// work: each side goes on until all have done their counts.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>

#include "ADoubleKnob.h"
#include "AFrame.h"
#include "AJoystick.h"
#include "AJoystickStyle.h"
#include "AKeyboard.h"
#include "AKnob.h"
#include "AKnobStyle.h"
#include "APanel.h"
#include "ASlider.h"
#include "ASliderStyle.h"
#include "BitmapManager.h"
#include "CFrame.h"
#include "FacadeSimple.h"
#include "GuiInterface.h"
#include "InstrumentInterface.h"
#include "ToursCroises.h"

// Every stress test names its threads' sides and round counts alike: each keeps
// them in a namespace of its own.
namespace stresscontrolesechos
{
namespace
{
// The sides, and the rounds each does at least.
enum Cote : std::size_t
{
    kEchos,
    kGestes
};
constexpr int kNbrEchos = 3000;
constexpr int kNbrGestes = 500;
// An instrument that keeps values for the GUI thread only and echoes its
// writes there.
class InstrumentGui : public FacadeSimple
{
public:
    InstrumentGui() : FacadeSimple(nullptr) { setGuiInterface(&gui); }
    GuiInterface gui;
    float valeurs[16] = {};
    void setParameter(int index, float value) override
    {
        valeurs[index] = value;
        gui.setParameter(index, value);
    }
    float getParameter(int index) override { return valeurs[index]; }
    const char* ParamName(long) override { return "Nom"; }
    const char* ParamToValue(long) override { return "0"; }
    bool isMidiControlable(int) override { return true; }
    void sendNoteOn(int, int, int) override {}
    void sendNoteOff(int, int) override {}
    void beginParameterAutomated(int) override {}
    void endParameterAutomated(int) override {}
};
} // namespace

TEST(ControlesEchos, EchoesHighlightsAndNotesFromAnotherThreadWhileTheGuiDragsAndDraws)
{
    // The keyboard takes its images from the process's cache, which empties
    // when the last registered editor leaves: the test registers as one,
    // before the widgets are made and after they are gone.
    struct Editeur
    {
        Editeur() { BitmapManager::regist(); }
        ~Editeur() { BitmapManager::unregist(); }
    } editeur;
    InstrumentGui inst;
    VSTGUI::CFrame cadre(VSTGUI::CRect(0, 0, 800, 300));
    VSTGUI::CRect r(0, 0, 800, 300);
    VSTGUI::CPoint decalage;
    auto* af = new AFrame(r, nullptr, 0, nullptr, decalage, &cadre, &inst, &inst.gui);
    cadre.addView(af);
    auto* panneau = new APanel(&inst.gui, &inst);
    panneau->setBounds(0, 0, 800, 300);
    AKnobStyle styleKnob(nullptr, 40, 40, 31, false, nullptr);
    ASliderStyle styleSlider(nullptr, nullptr, 10, 60, 10, 8, 0, 0, 50, 0, nullptr);
    AJoystickStyle stylePad(nullptr, nullptr, nullptr, 100, 100, 10, 10, 10, 10, 80, 80, 0);
    AKnob knob(&styleKnob, &inst, 1, 2, true);
    ADoubleKnob tune(&styleKnob, &inst, 3, 4, true);
    ASlider slider(&styleSlider, &inst, 5, true);
    AJoystick pad(&stylePad, &inst, 6, 7, true);
    AKeyboard clavier(&inst);
    knob.setLocation(0, 0);
    tune.setLocation(50, 0);
    slider.setLocation(100, 0);
    pad.setLocation(120, 0);
    clavier.setLocation(0, 150);
    for (AComponent* c : std::initializer_list<AComponent*>{&knob, &tune, &slider, &pad, &clavier})
        panneau->addComponent(c);
    af->setContentPanel(panneau);

    ToursCroises tours{kNbrEchos, kNbrGestes};
    std::thread echos([&] {
        for (int tour = 0; tours.Encore(kEchos); ++tour)
        {
            const float v = static_cast<float>(tour % 100) / 100.0f;
            knob.setParameter(1, v);
            knob.setHighlight(static_cast<float>(tour % 6) - 1.0f);
            tune.setParameter(3 + tour % 2, v);
            slider.setParameter(5, v);
            slider.setHighlight(static_cast<float>(tour % 3) - 1.0f);
            pad.setParameter(6 + tour % 2, v);
            clavier.setNote(36 + tour % 61, (tour & 64) != 0);
        }
    });
    int dessins = 0;
    for (int n = 0; tours.Encore(kGestes); ++n)
    {
        knob.mousePressed(20, 20, 2);
        knob.mouseDragged(20, n % 40);
        knob.mouseReleased(20, 20);
        tune.mousePressed(20, 20, (n % 2) != 0 ? 16 : 2);
        tune.mouseDragged(20, n % 40);
        tune.mouseReleased(20, 20);
        slider.onWheel(0, 0, (n % 2) != 0 ? 1.0f : -1.0f);
        pad.mousePressed(10, 10, 2);
        pad.mouseDragged(n % 50, n % 30);
        pad.mouseReleased(0, 0);
        af->idle(0, 0);
        if (af->isDirty())
        {
            cadre.dessine(false);
            ++dessins;
        }
    }
    echos.join();
    EXPECT_GT(dessins, 0);
    for (AComponent* c : std::initializer_list<AComponent*>{&knob, &tune, &slider, &pad, &clavier})
        panneau->removeComponent(c);
}
}  // namespace stresscontrolesechos
