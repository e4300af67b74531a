#pragma once
#include <memory>
#include <string>

#include "AButtonListener.h"
#include "AChoiceListener.h"
#include "AChoiceStyle.h"
#include "ADisplayStyle.h"
#include "AButtonStyle.h"
#include "APanel.h"
#include "ASliderStyle.h"
#include "ControlKey.h"

class AButton;
class AChoice;
class ADisplay;
class ASlider;

// The controls of the MIDI-learn window for one parameter: its assignment
// state, the controller or NRPN number, and the range sliders. The
// control-map client is the source of truth: the panel reads it back at
// every idle, so an assignment learnt from incoming MIDI shows at once.
class AMidiLearnPanel : public APanel, public AChoiceListener, public AButtonListener
{
public:
    AMidiLearnPanel(InstrumentInterface* instrument, int parameter, int minParameter, int maxParameter);
    ~AMidiLearnPanel() override;

    // Reads the assignment of the parameter from the instrument.
    void getState();
    // Shows the state read last.
    void showCtrlValue();
    void idle() override;
    // Learning stays on, but no parameter waits for a controller any more.
    void close();

    void choiceChanged(AChoice* choice, int value) override;
    void buttonPressed(AButton* button, int buttons) override;
    void buttonReleased(AButton* button) override;
    void paint(VSTGUI::CDrawContext* ctx, int x, int y) override;

    int getParameter() const { return parameter_; }
    int getAssignState() const { return state_; }
    Type getType() const { return type_; }
    int getId() const { return id_; }
    ADisplay* getStateDisplay() const { return stateDisplay_.get(); }
    AButton* getClearButton() const { return clearButton_.get(); }
    AButton* getNrpnSwitch() const { return nrpnSwitch_.get(); }
    AChoice* getControllerMenu() const { return controllerMenu_.get(); }
    AChoice* getMsbMenu() const { return msbMenu_.get(); }
    AChoice* getLsbMenu() const { return lsbMenu_.get(); }
    ASlider* getMinSlider() const { return minSlider_.get(); }
    ASlider* getMaxSlider() const { return maxSlider_.get(); }

private:
    void build();
    void assign();

    InstrumentInterface* instrument_;
    int parameter_;
    int minParameter_;
    int maxParameter_;
    std::string name_;
    int state_;
    Type type_ = cc; // with nothing assigned, a new assignment is a controller
    int id_ = -1;
    float min_ = 0.0f;
    float max_ = 1.0f;

    ADisplayStyle whiteStyle_;
    ADisplayStyle greyStyle_;
    AButtonStyle clearStyle_;
    AButtonStyle nrpnStyle_;
    ASliderStyle sliderStyle_;
    AChoiceStyle controllerStyle_;
    AChoiceStyle msbStyle_;
    AChoiceStyle lsbStyle_;

    std::unique_ptr<ADisplay> stateDisplay_;
    std::unique_ptr<AButton> clearButton_;
    std::unique_ptr<ASlider> minSlider_;
    std::unique_ptr<ASlider> maxSlider_;
    std::unique_ptr<AButton> nrpnSwitch_;
    std::unique_ptr<AChoice> controllerMenu_;
    std::unique_ptr<AChoice> msbMenu_;
    std::unique_ptr<AChoice> lsbMenu_;
};
