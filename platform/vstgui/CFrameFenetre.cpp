/*
 * Bridges JUCE and the frame: a component placed inside the host's native window that paints the
 * frame's image and forwards JUCE mouse, wheel and key events to the frame as the toolkit's button
 * word and key codes.
 */
#include "CFrameFenetre.h"

#include "CButtonState.h"
#include "CFrame.h"
#include "VstKeyCode.h"

namespace VSTGUI
{
CFrameFenetre::CFrameFenetre(CFrame& cadre, void* fenetreHote) : cadre_(cadre)
{
    const CRect& r = cadre.getViewSize();
    setOpaque(true);
    setBounds(0, 0, static_cast<int>(r.width()), static_cast<int>(r.height()));
    // The host's native window becomes the parent, so the component lives inside it rather than as
    // a top-level window.
    addToDesktop(0, fenetreHote);
    setVisible(true);
}

CFrameFenetre::~CFrameFenetre()
{
    removeFromDesktop();
}

void CFrameFenetre::paint(juce::Graphics& g)
{
    // Black shows wherever the component is larger than the frame's image.
    g.fillAll(juce::Colours::black);
    g.drawImageAt(cadre_.image(), 0, 0);
}

long CFrameFenetre::Boutons(const juce::MouseEvent& e)
{
    // The second click of a double click adds kDoubleClick to the buttons and modifiers.
    return BoutonsDe(e.mods) | (e.getNumberOfClicks() == 2 ? kDoubleClick : 0);
}

long CFrameFenetre::BoutonsDe(const juce::ModifierKeys& m)
{
    long b = 0;
    b |= m.isLeftButtonDown() ? kLButton : 0;
    b |= m.isMiddleButtonDown() ? kMButton : 0;
    b |= m.isRightButtonDown() ? kRButton : 0;
    b |= m.isShiftDown() ? kShift : 0;
    b |= m.isCtrlDown() ? kControl : 0;
    b |= m.isAltDown() ? kAlt : 0;
    return b;
}

void CFrameFenetre::mouseMove(const juce::MouseEvent& e)
{
    CPoint p(e.x, e.y);
    cadre_.onMouseMoved(p, Boutons(e));
}

void CFrameFenetre::mouseExit(const juce::MouseEvent& e)
{
    // A point with no view under it, so the tooltip sees nothing hovered.
    CPoint dehors(-1, -1);
    cadre_.onMouseMoved(dehors, Boutons(e));
}

void CFrameFenetre::mouseDown(const juce::MouseEvent& e)
{
    CPoint p(e.x, e.y);
    cadre_.onMouseDown(p, Boutons(e));
}

void CFrameFenetre::mouseDrag(const juce::MouseEvent& e)
{
    CPoint p(e.x, e.y);
    cadre_.onMouseMoved(p, Boutons(e));
}

void CFrameFenetre::mouseUp(const juce::MouseEvent& e)
{
    CPoint p(e.x, e.y);
    cadre_.onMouseUp(p, Boutons(e));
}

// A deltaY of exactly kJuceParCran becomes one kWheelNotch, half of it half a notch.
void CFrameFenetre::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& roue)
{
    // The toolkit counts notches.
    cadre_.onWheel(CPoint(e.x, e.y), roue.deltaY / kJuceParCran * kWheelNotch, Boutons(e));
}
} // namespace VSTGUI

namespace VSTGUI
{
namespace
{
struct ToucheVirtuelle
{
    int juce;
    unsigned char virt;
};

// The keys whose virtual code the editor acts on; JUCE's codes are not
// constant expressions, hence a table built on first use. JUCE's X11 layer
// reports the keypad's digits, plus and minus as their characters, like
// those of the main keys.
unsigned char Virtuelle(int codeJuce)
{
    static const ToucheVirtuelle kTable[] = {
        {juce::KeyPress::backspaceKey, kVKeyBack}, {juce::KeyPress::deleteKey, kVKeyDelete},
        {juce::KeyPress::returnKey, kVKeyReturn},  {juce::KeyPress::escapeKey, kVKeyEscape},
        {'1', kVKeyNumpad1},                       {'2', kVKeyNumpad2},
        {'3', kVKeyNumpad3},                       {'+', kVKeyAdd},
        {'-', kVKeySubtract}};
    // A key not listed gets 0, meaning no virtual code.
    for (const ToucheVirtuelle& t : kTable)
        if (t.juce == codeJuce)
            return t.virt;
    return 0;
}
} // namespace

bool CFrameFenetre::keyPressed(const juce::KeyPress& touche)
{
    VstKeyCode code;
    code.virt = Virtuelle(touche.getKeyCode());
    const juce::juce_wchar c = touche.getTextCharacter();
    // Control characters below a space are dropped as 0; a main-key digit gets both its numpad
    // virtual code and its character.
    code.character = c >= ' ' ? static_cast<int>(c) : 0;
    // Returning false leaves the key unused, so JUCE offers it to other handlers.
    if (code.virt == 0 && code.character == 0)
        return false;
    return cadre_.toucheFenetre(code);
}
} // namespace VSTGUI
