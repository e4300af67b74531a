#pragma once
#include "AComponent.h"
#include "AContainer.h"

class AWindow;
class GuiInterface;
class InstrumentInterface;

// A widget that holds widgets: it routes mouse, wheel and key events to
// its children in their coordinates, paints only what is out of date, and
// on the root panel shows one popup window over everything.
class APanel : public AComponent, public AContainer
{
public:
    APanel(GuiInterface* gui = nullptr, InstrumentInterface* instrument = nullptr);
    ~APanel() override;

    AFrame* getFrame() override;
    int getAbsolutePosX(bool toHost) override;
    int getAbsolutePosY(bool toHost) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& area) override;
    void update(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed) override;
    bool isUpToDate() override;
    void idle() override;
    void focusLost() override;
    bool mouseMoved(int x, int y) override;
    bool mouseDragged(int x, int y) override;
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseReleased(int x, int y) override;
    bool mouseExited() override;
    bool onWheel(int x, int y, float distance) override;
    bool onKeyDown(VstKeyCode& key) override;
    bool onKeyUp(VstKeyCode& key) override;
    AComponent* getComponentAt(int x, int y) override;
    void currentPositionChanged(int x, int y) override;
    void setVisible(bool visible) override;

    void removeComponent(AComponent* component) override;
    // Draws behind and in front of the children; `area` in context
    // coordinates, `offset` the area's corner in the panel.
    virtual void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                           unsigned char alpha);
    virtual void paintForeground(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                                 unsigned char alpha);
    // The shown window, over everything, its rectangle added to `changed`.
    virtual void paintWindow(VSTGUI::CDrawContext* ctx, int x, int y, VSTGUI::CRect& changed);
    virtual void setFrame(AFrame* frame) { frame_ = frame; }
    void repaintComponent(AComponent* component) override;
    virtual bool showWindow(AWindow* window);
    virtual void hideWindow(AWindow* window);
    virtual AWindow* getWindow();
    virtual void setAutoScroll(bool autoScroll);

    APanel* getPanel() override { return this; }
    void oublie(AComponent* component) override;
    // The panel holding this one, or null.
    APanel* parentPanel();
    AComponent* getFocusedComponent() const { return focused_; }
    AComponent* getHoveredComponent() const { return hovered_; }
    const VSTGUI::CRect& getRemovedArea() const { return removedArea_; }
    GuiInterface* getGuiInterface() const { return gui_; }
    InstrumentInterface* getInstrumentInterface() const { return instrument_; }

    // How far above the view's bottom a popup window ends at the lowest.
    static constexpr int kMargeBasFenetre = 30;

protected:
    void changeFocus(AComponent* target);
    // For panels that restore the removed area themselves.
    void clearRemovedArea() { removedArea_ = VSTGUI::CRect(-1, -1, -1, -1); }
    AWindow* window_ = nullptr;

private:
    static void GardeDansLaVue(AWindow& window, VSTGUI::CRect vue);
    AComponent* focused_ = nullptr;
    AFrame* frame_ = nullptr;
    AComponent* hovered_ = nullptr;
    GuiInterface* gui_;
    InstrumentInterface* instrument_;
    bool painting_ = false;
    bool updating_ = false;
    bool idling_ = false;
    VSTGUI::CRect removedArea_{-1, -1, -1, -1};
};
