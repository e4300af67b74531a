#pragma once
#include <juce_gui_basics/juce_gui_basics.h>

namespace VSTGUI
{
class CFrame;

// The frame shown inside the host's window: a JUCE component whose native
// window is a child of the host's, showing the frame's image and handing
// it the mouse.
class CFrameFenetre : public juce::Component
{
public:
    CFrameFenetre(CFrame& cadre, void* fenetreHote);
    ~CFrameFenetre() override;

    void paint(juce::Graphics& g) override;
    // Hovering, for tooltips; leaving the window hovers nothing.
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& roue) override;
    // Keys pressed in this window, for hosts that do not pass them on.
    bool keyPressed(const juce::KeyPress& touche) override;

    // JUCE's X11 wheel step for one notch.
    static constexpr float kJuceParCran = 50.0f / 256.0f;

    // The button word of the toolkit for buttons and modifier keys.
    static long BoutonsDe(const juce::ModifierKeys& m);

private:
    // The button word of the toolkit for a JUCE event.
    static long Boutons(const juce::MouseEvent& e);
    CFrame& cadre_;
};
} // namespace VSTGUI
