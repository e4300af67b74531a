#pragma once
#include <memory>

#include <juce_graphics/juce_graphics.h>

#include "CViewContainer.h"

class AEffEditor;
namespace juce
{
class Component;
}

namespace VSTGUI
{
class CTooltipSupport;
class PositionRacine;

// The root of an editor's views. Headless, it paints into an image and
// takes events that tests inject; the embedded window (in the host's
// window) shows the same image.
class CFrameFenetre;

class CFrame : public CViewContainer
{
public:
    // `editor`, not owned, gets the keys pressed in the window as the host's
    // key opcodes give them to it.
    CFrame(const CRect& size, void* systemWindow = nullptr, AEffEditor* editor = nullptr);
    ~CFrame() override;

    CFrame* estCadre() const override { return const_cast<CFrame*>(this); }
    void* getSystemWindow() const { return systemWindow_; }

    bool setSize(CCoord width, CCoord height);
    // Paints every view into the frame's image (all of it, or only dirty
    // views) and returns it.
    const juce::Image& dessine(bool tout = true);
    const juce::Image& image() const { return image_; }
    // The GUI thread's idle: repaints what is dirty and shows that part,
    // and only that, in the host's window when embedded.
    void idle();
    // What the last idle repainted and showed, in frame pixels; empty when
    // nothing had changed.
    const CRect& getZoneRepeinte() const { return zoneRepeinte_; }
    bool estEmbarque() const { return fenetre_ != nullptr; }
    // The JUCE component showing the frame in the host's window; null
    // headless. Popups and text fields open over it.
    juce::Component* getComposant() const;

    // The view that gets the keys first (a text being edited). The old one
    // loses the focus, then the new one takes it.
    void setFocusView(CView* view);
    CView* getFocusView() const { return focusView_; }
    // Told of hovers and presses; not owned (its creator registers it).
    void setTooltipSupport(CTooltipSupport* support) { tooltip_ = support; }
    CTooltipSupport* getTooltipSupport() const { return tooltip_; }
    // The deepest visible view under the point.
    CView* getViewAtDeep(const CPoint& where) const;
    // A view leaving the tree: forgets it as the focus or hovered view,
    // with any view inside it.
    void vueRetiree(CView* view);

    // The mouse in frame coordinates and its buttons: read from the screen
    // when embedded; headless, the last point and buttons the frame got.
    void getCurrentMouseLocation(CPoint& where) const;
    long getCurrentMouseButtons() const;
    // The frame's place on the screen, as the X server has it now; false
    // headless.
    bool getPosition(CCoord& x, CCoord& y) const;

    long onMouseDown(CPoint& where, const long& buttons) override;
    long onMouseUp(CPoint& where, const long& buttons) override;
    long onMouseMoved(CPoint& where, const long& buttons) override;
    long onKeyDown(VstKeyCode& key) override;
    // A key pressed in the embedded window: to the editor when there is one,
    // else to the views. True when used.
    bool toucheFenetre(VstKeyCode& key);

private:
    void* systemWindow_;
    AEffEditor* editeur_;
    std::unique_ptr<CFrameFenetre> fenetre_;
    std::unique_ptr<PositionRacine> racine_;
    juce::Image image_;
    bool toutRedessiner_ = false;
    CRect zoneSale_;     // painted into the image, not yet shown
    CRect zoneRepeinte_; // shown by the last idle
    CView* focusView_ = nullptr;
    CTooltipSupport* tooltip_ = nullptr;
    CPoint souris_;
    long boutons_ = 0;
};
} // namespace VSTGUI
