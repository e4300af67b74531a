#pragma once
#include <memory>

#include "CControl.h"
#include "CControlListener.h"

struct VstKeyCode;
class APanel;
class GuiInterface;
class InstrumentInterface;
namespace VSTGUI
{
class CBitmap;
class CFrame;
class COffscreenContext;
class COptionMenu;
} // namespace VSTGUI

// The one host-toolkit control that carries the widget tree: it turns the
// host's mouse, wheel and key events into widget events, paints the tree
// into an offscreen surface and copies the visible part to the screen, and
// scrolls the content vertically (dragging empty space, the wheel, and
// near the edges while a cable is dragged). GUI thread only.
class AFrame : public VSTGUI::CControl, public VSTGUI::CControlListener
{
public:
    // Scroll distance of one wheel notch, and of one auto-scroll step
    // within kBordAutoScroll pixels of an edge.
    static constexpr int kPixelsParCran = 30;
    static constexpr int kPasAutoScroll = 10;
    static constexpr int kBordAutoScroll = 19;

    AFrame(VSTGUI::CRect& size, VSTGUI::CControlListener* listener, int tag, VSTGUI::CBitmap* background,
           VSTGUI::CPoint& offset, VSTGUI::CFrame* hostFrame, InstrumentInterface* instrument, GuiInterface* gui);
    ~AFrame() override;

    void draw(VSTGUI::CDrawContext* ctx) override;
    // Copies to the screen only what the widgets repainted, unless the
    // content scrolled since the last copy.
    VSTGUI::CRect drawChanged(VSTGUI::CDrawContext* ctx) override;
    long onMouseDown(VSTGUI::CPoint& where, const long& buttons) override;
    long onMouseUp(VSTGUI::CPoint& where, const long& buttons) override;
    long onMouseMoved(VSTGUI::CPoint& where, const long& buttons) override;
    bool onWheel(const VSTGUI::CPoint& where, const float& distance, const long& buttons) override;
    void valueChanged(VSTGUI::CControl*) override {}

    virtual void idle(int x, int y);
    virtual void idlevst(int x, int y);
    virtual bool keyDown(VstKeyCode& key);
    virtual bool keyUp(VstKeyCode& key);
    virtual bool onWheel(VSTGUI::CDrawContext* ctx, const VSTGUI::CPoint& where, float distance);
    virtual bool controlModifierClicked(VSTGUI::CDrawContext*, VSTGUI::CControl*, long) { return true; }

    // The frame owns its content panel: a new one deletes the one it replaces.
    void setContentPanel(APanel* panel);
    APanel* getContentPanel() const { return contentPanel_.get(); }
    void setFrame(VSTGUI::CFrame* frame) { hostFrame_ = frame; }
    VSTGUI::CFrame* getFrame() const { return hostFrame_; }
    void enableScroll(bool enabled) { scrollEnabled_ = enabled; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setAutoScroll(bool autoScroll) { autoScroll_ = autoScroll; }
    void setScrollOffset(int offset);
    int getScrollOffset() const { return scrollOffset_; }
    void setHeight(int h);
    // The content's visible area, w x h; the host frame grows or shrinks
    // with it.
    void setSize(int w, int h);
    VSTGUI::CRect getViewRect() const;
    void getViewRect(VSTGUI::CRect& r) const { r = getViewRect(); }
    int getOffsetX() const;
    int getOffsetY() const;
    void setCurrentPosition(int x, int y);
    // Shows `menu` over the tree and opens it: the host frame holds it
    // (with a reference of its own) until hideMenu, the next showMenu or
    // close. The caller places the menu in root-panel coordinates first.
    void showMenu(VSTGUI::COptionMenu* menu);
    // Takes the shown menu off the host frame; `forget` also drops the
    // caller's reference to it.
    void hideMenu(bool forget);
    VSTGUI::COptionMenu* getShownMenu() const { return optionMenu_; }
    static bool menuIsShowing() { return false; }
    void close();
    const VSTGUI::CPoint& getLastPoint() const { return lastPoint_; }
    InstrumentInterface* getInstrumentInterface() const { return instrument_; }
    GuiInterface* getGuiInterface() const { return gui_; }

private:
    // 0 <= offset <= max(0, content height - visible height).
    void ClampScroll();
    VSTGUI::CPoint PointWidget(const VSTGUI::CPoint& p) const;
    void Survol(int x, int y);
    // Brings the offscreen surface up to date and copies to `ctx` all of
    // the visible part, or what changed; returns what was copied.
    VSTGUI::CRect Peint(VSTGUI::CDrawContext* ctx, bool tout);

    int scrollOffset_ = 0;
    int scrollCopie_ = -1; // the offset of the last copy to the screen
    bool autoScroll_ = false;
    bool scrollEnabled_ = false;
    VSTGUI::CFrame* hostFrame_;
    VSTGUI::CDrawContext* drawContext_ = nullptr;
    VSTGUI::COptionMenu* optionMenu_ = nullptr;
    std::unique_ptr<APanel> contentPanel_;
    std::unique_ptr<VSTGUI::COffscreenContext> offscreen_;
    int lastMouseX_ = 0;
    int lastMouseY_ = 0;
    bool buttonDown_ = false;
    int offsetX_;
    int offsetY_;
    int visibleWidth_;
    int visibleHeight_;
    GuiInterface* gui_;
    InstrumentInterface* instrument_;
    VSTGUI::CPoint dragPoint_;
    VSTGUI::CPoint lastPoint_;
    long downButtons_ = 0;
    int downScroll_ = 0;
    int downY_ = 0;
    bool pressConsumed_ = false;
};
