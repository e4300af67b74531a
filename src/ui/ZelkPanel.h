#pragma once
#include <memory>

#include "ACablePanel.h"

class AFrame;
class CableConnectionManager;
class ZelkDesignPanel;
class ZelkGuiInterface;
class ZelkInterface;
class ZelkKeyboardPanel;
class ZelkSequencerPanel;
namespace VSTGUI
{
class CBitmap;
}

// The root of the editor's widget tree: one tall panel carrying the cable
// layer and the three pages stacked from top to bottom (sequencer, design,
// keyboard). The window shows a part of it and the root frame scrolls it.
// Its four pages are scroll positions; the fourth also shrinks the window
// to the keyboard alone. It owns the window height: it resizes the root
// frame, asks the host to resize the window and keeps the height in the
// preferences. GUI thread only.
class ZelkPanel : public ACablePanel
{
public:
    static constexpr int DESIGN_PAGE = 1;
    static constexpr int SEQUENCER_PAGE = 2;
    static constexpr int KEYBOARD_PAGE = 3;
    static constexpr int REDUCED_PAGE = 4;

    static constexpr int kWidth = 1016;
    static constexpr int kHeight = 1360;
    // The window is the widget area plus the toolbar above it.
    static constexpr int kToolbarHeight = 24;
    // The reduced page: the toolbar and 324 rows of the keyboard page.
    static constexpr int kReducedHeight = 348;
    static constexpr int kSizeStep = 40;
    static constexpr int kMinHeight = 400;

    ZelkPanel(AFrame* frame, ZelkInterface* facade, ZelkGuiInterface* gui, CableConnectionManager* manager,
              int height);
    // Frees the pages, which give back what they made.
    ~ZelkPanel() override;

    // Where a page scrolls the panel to.
    static int pageOffset(int page);

    // Now, or at the next idle when deferred (the toolbar's request).
    void setPage(int page, bool deferred = false);
    int getCurrentPage() const { return currentPage_; }
    // Applies any height: root frame, widget area, host window, preference.
    void setSizeHeight(int height);
    // The size buttons: 40 pixels within 400..1360; nothing on the reduced page.
    void sizeUp();
    void sizeDown();
    // The height the user chose, the one to return to from the reduced page.
    int getStoredHeight() const { return storedHeight_; }

    void idle() override;
    bool onKeyDown(VstKeyCode& key) override;
    void paintBack(VSTGUI::CDrawContext* ctx, VSTGUI::CRect& area, const VSTGUI::CPoint& offset,
                   unsigned char alpha) override;

    ZelkDesignPanel* getDesignPanel() const { return design_.get(); }
    ZelkSequencerPanel* getSequencerPanel() const { return sequencer_.get(); }
    ZelkKeyboardPanel* getKeyboardPanel() const { return keyboard_.get(); }

private:
    // Leaves the reduced page when on it, then scrolls to the page.
    void ShowPage(int page);

    VSTGUI::CBitmap* background_;
    int currentPage_ = DESIGN_PAGE;
    AFrame* frame_;
    ZelkInterface* facade_;
    ZelkGuiInterface* gui_;
    std::unique_ptr<ZelkDesignPanel> design_;
    std::unique_ptr<ZelkSequencerPanel> sequencer_;
    std::unique_ptr<ZelkKeyboardPanel> keyboard_;
    int storedHeight_;
    bool pagePending_ = false;
    int pendingPage_ = 0;
};
