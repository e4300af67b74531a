// The editor embedded in a host's X11 window: a test effect opens its
// editor by opcode into a parent window, and after the idles the window
// shows what the headless frame draws. Needs an X display (the suite runs
// under Xvfb with a window manager); skipped with a message without one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include "AEffGUIEditor.h"
#include "AudioEffectX.h"
#include "CControl.h"
#include "CDrawContext.h"
#include "CFrame.h"

using VSTGUI::CRect;

namespace
{
constexpr int kLargeur = 160;
constexpr int kHauteur = 100;
constexpr int kIdles = 50;

// Three coloured blocks, so that a misplaced copy shows.
class Motif : public VSTGUI::CView
{
public:
    Motif() : CView(CRect(0, 0, kLargeur, kHauteur)) {}
    void draw(VSTGUI::CDrawContext* ctx) override
    {
        ctx->setFillColor(VSTGUI::CColor{30, 40, 50, 255});
        ctx->drawRect(CRect(0, 0, kLargeur, kHauteur), VSTGUI::kDrawFilled);
        ctx->setFillColor(VSTGUI::CColor{220, 20, 20, 255});
        ctx->drawRect(CRect(10, 10, 60, 40), VSTGUI::kDrawFilled);
        ctx->setFillColor(VSTGUI::CColor{20, 20, 220, 255});
        ctx->drawRect(CRect(90, 50, 150, 90), VSTGUI::kDrawFilled);
    }
};

class EditeurTest : public VSTGUI::AEffGUIEditor
{
public:
    using AEffGUIEditor::AEffGUIEditor;
    bool open(void* parent) override
    {
        AEffGUIEditor::open(parent);
        cadre = std::make_unique<VSTGUI::CFrame>(CRect(0, 0, kLargeur, kHauteur), parent);
        cadre->addView(new Motif);
        return true;
    }
    void close() override
    {
        cadre.reset();
        AEffGUIEditor::close();
    }
    void idle() override
    {
        AEffGUIEditor::idle();
        if (cadre)
            cadre->idle();
    }
    std::unique_ptr<VSTGUI::CFrame> cadre;
};

class EffetTest : public AudioEffectX
{
public:
    EffetTest() : AudioEffectX(nullptr, 1, 0) { setEditor(new EditeurTest(this)); }
    void processReplacing(float**, float**, VstInt32) override {}
    void setParameter(VstInt32, float) override {}
    float getParameter(VstInt32) override { return 0.0f; }
};

juce::Image Headless()
{
    VSTGUI::CFrame cadre(CRect(0, 0, kLargeur, kHauteur));
    cadre.addView(new Motif);
    return cadre.dessine().createCopy();
}
// The host's window the editor opens in, shown.
Window FenetreHote(Display* d)
{
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, kLargeur, kHauteur, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
}
} // namespace

TEST(CFrameEmbarque, EditorOpenedByOpcodeShowsTheHeadlessImageInTheHostWindow)
{
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        GTEST_SKIP() << "no X display (run the suite under xvfb-run for this test)";
    const Window parent = FenetreHote(d);

    const juce::Image attendu = Headless();
    juce::ScopedJuceInitialiser_GUI juce;
    EffetTest effet;
    for (int ouverture = 0; ouverture < 3; ++ouverture)
    {
        ASSERT_EQ(effet.dispatcher(effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f), 1);
        for (int i = 0; i < kIdles; ++i)
        {
            effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
        }
        XSync(d, False);
        XImage* vu = XGetImage(d, parent, 0, 0, kLargeur, kHauteur, AllPlanes, ZPixmap);
        ASSERT_NE(vu, nullptr);
        int differents = 0;
        for (int y = 0; y < kHauteur; ++y)
            for (int x = 0; x < kLargeur; ++x)
            {
                const unsigned long p = XGetPixel(vu, x, y);
                const juce::Colour c = attendu.getPixelAt(x, y);
                differents += ((p >> 16) & 0xff) != c.getRed() || ((p >> 8) & 0xff) != c.getGreen() ||
                              (p & 0xff) != c.getBlue();
            }
        XDestroyImage(vu);
        EXPECT_EQ(differents, 0) << "opening " << ouverture;
        effet.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
        for (int i = 0; i < 5; ++i)
            effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    }
    XDestroyWindow(d, parent);
    XCloseDisplay(d);
}

// JUCE's queue waits for the next drain, a quarter of a second apart, while
// the window shows only itself; a JUCE control inside it (a text field being
// edited) has its timers and deferred calls served at every idle.
TEST(CFrameEmbarque, JucesQueueIsDrainedAtEveryIdleOnlyWhileAJuceControlShows)
{
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr)
        GTEST_SKIP() << "no X display (run the suite under xvfb-run for this test)";
    const Window parent = FenetreHote(d);
    juce::ScopedJuceInitialiser_GUI juce;
    EffetTest effet;
    ASSERT_EQ(effet.dispatcher(effEditOpen, 0, 0, reinterpret_cast<void*>(parent), 0.0f), 1);
    auto* editeur = static_cast<EditeurTest*>(effet.getEditor());
    bool servi = false;
    auto appelDiffere = [&servi] {
        servi = false;
        juce::MessageManager::callAsync([&servi] { servi = true; });
    };

    // The open's first idle drains; the one right after does not.
    effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    const auto drainee = std::chrono::steady_clock::now();
    appelDiffere();
    effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    if (std::chrono::steady_clock::now() - drainee < std::chrono::milliseconds(VSTGUI::AEffGUIEditor::kPompeMs))
        EXPECT_FALSE(servi) << "drained again at once";
    std::this_thread::sleep_for(std::chrono::milliseconds(VSTGUI::AEffGUIEditor::kPompeMs));
    effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(servi) << "not drained a quarter of a second on";

    juce::Label champ;
    editeur->cadre->getComposant()->addAndMakeVisible(champ);
    appelDiffere();
    effet.dispatcher(effEditIdle, 0, 0, nullptr, 0.0f);
    EXPECT_TRUE(servi) << "a control in the window waits for the next drain";
    editeur->cadre->getComposant()->removeChildComponent(&champ);

    effet.dispatcher(effEditClose, 0, 0, nullptr, 0.0f);
    XDestroyWindow(d, parent);
    XCloseDisplay(d);
}
