#pragma once
#include <memory>

#include "AButtonListener.h"
#include "AButtonStyle.h"
#include "AWindow.h"
#include "CPoint.h"

class AAssignableComponent;
class AButton;
class AMidiLearnPanel;
namespace VSTGUI
{
class CBitmap;
}

// The "MIDI Control Setup" window: the learn panel of one parameter under
// a title bar with a close button. It never hides by itself, so while it
// shows no value popup can replace it.
class AMidiLearnWindow : public AWindow, public AButtonListener
{
public:
    // Opens a window beside the component, in the component's panel: to its
    // right and below it, or left and above where there is no room. The
    // panel only shows the window; the caller owns it.
    static std::unique_ptr<AMidiLearnWindow> open(InstrumentInterface* instrument, AAssignableComponent* component,
                                                  int parameter, int minParameter, int maxParameter);
    // Opens a window at a point of the panel.
    static std::unique_ptr<AMidiLearnWindow> open(InstrumentInterface* instrument, APanel* panel,
                                                  VSTGUI::CPoint point, int parameter, int minParameter,
                                                  int maxParameter);

    AMidiLearnWindow(InstrumentInterface* instrument, int parameter, int minParameter, int maxParameter);
    ~AMidiLearnWindow() override;

    // Hides the window and leaves learning on with no parameter waiting.
    void close();

    void buttonPressed(AButton* button, int buttons) override;
    void buttonReleased(AButton*) override {}
    bool canAutoHide() override { return false; }
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;

    AMidiLearnPanel* getLearnPanel() const { return panel_.get(); }
    AButton* getCloseButton() const { return closeButton_.get(); }

private:
    InstrumentInterface* instrument_;
    std::unique_ptr<AMidiLearnPanel> panel_;
    VSTGUI::CBitmap* background_;
    AButtonStyle closeStyle_;
    std::unique_ptr<AButton> closeButton_;
};
