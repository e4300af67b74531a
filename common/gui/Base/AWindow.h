#pragma once
#include "APanel.h"

// A popup panel shown over the whole tree by the root panel. It swallows
// every press, drag, release and move that reaches it.
class AWindow : public APanel
{
public:
    AWindow(GuiInterface* gui = nullptr, InstrumentInterface* instrument = nullptr) : APanel(gui, instrument) {}
    // A window deleted while shown leaves the root panel first, so that no
    // panel keeps drawing or routing to it.
    ~AWindow() override;

    virtual bool canAutoHide() { return true; }
    virtual void windowShowing() {}
    virtual void windowClosing() {}

    void paintBack(VSTGUI::CDrawContext*, VSTGUI::CRect&, const VSTGUI::CPoint&, unsigned char) override {}
    bool mousePressed(int x, int y, int buttons) override;
    bool mouseDragged(int x, int y) override;
    bool mouseReleased(int x, int y) override;
    bool mouseMoved(int x, int y) override;
};
