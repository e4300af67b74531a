#pragma once
#include "ControlKey.h"

class AAssignableComponent;
class APanel;
class CableConnectionManager;
class GuiInterface;
class VstInstInterface;
namespace VSTGUI
{
struct CPoint;
}

// What every widget, panel and editor object holds to talk to the
// instrument: parameters and edit gestures, notes from the on-screen
// keyboard, MIDI learning, knob mode, value popups and the host. Most calls
// go straight to the plug-in; the editor's subclass supplies the control-map
// and learn-window operations.
class InstrumentInterface
{
public:
    // Host codes of getHost, from the host's vendor string.
    static constexpr int kHostAutre = 0;
    static constexpr int kHostAudioUnit = 1;
    static constexpr int kHostProTools = 2;
    static constexpr int kHostImageLine = 3;
    static constexpr int kHostFxpansion = 4;
    static constexpr int kHostDigitalPerformer = 5;
    static constexpr int kHostLogic = 6;
    static constexpr int kHostVantorium = 7;
    // Knob modes: circular, relative circular, linear.
    static constexpr int kKnobCirculaire = 0;
    static constexpr int kKnobCirculaireRelatif = 1;
    static constexpr int kKnobLineaire = 2;

    explicit InstrumentInterface(VstInstInterface* instrument) : instrument_(instrument) {}
    virtual ~InstrumentInterface() = default;
    InstrumentInterface(const InstrumentInterface&) = delete;
    InstrumentInterface& operator=(const InstrumentInterface&) = delete;

    virtual void setGuiInterface(GuiInterface* gui) { gui_ = gui; }
    virtual GuiInterface* getGuiInterface() { return gui_; }
    virtual void setConnectionManager(CableConnectionManager* manager) { connexions_ = manager; }
    virtual CableConnectionManager* getConnectionManager() { return connexions_; }

    virtual void setParameter(int index, float value);
    virtual void setIntParameter(int index, int value);
    virtual float getParameter(int index);
    virtual int getIntParameter(int index);
    // The value of getParameter; the flag is always cleared.
    virtual void getMultiParameter(int index, float& value, bool& flag);
    virtual int getEtatLed(int index);
    virtual void sendNoteOn(int note, int velocity, int channel);
    // A note off is the note with velocity 0.
    virtual void sendNoteOff(int note, int channel);
    virtual const char* ParamName(long index);
    virtual const char* ParamToValue(long index);
    virtual void setFrameSize(int width, int height);
    virtual bool isMidiControlable(int index);
    virtual void startMidiLearn(int index);
    // Clears the plug-in's whole learn wait queue; the index is not needed.
    virtual void stopMidiLearn(int index);

    virtual void assignControl(Type type, int control, int index) = 0;
    virtual void clearControl(int index) = 0;
    virtual Type getControlType(int index) = 0;
    virtual int getControlId(int index) = 0;
    virtual void setControlMin(float value) = 0;
    virtual void setControlMax(float value) = 0;
    virtual float getControlMin(Type type, int control, int index) = 0;
    virtual float getControlMax(Type type, int control, int index) = 0;
    virtual bool isLearningControl() = 0;
    virtual void startLearningControl(int index) = 0;
    virtual void stopLearningControl(int index) = 0;
    virtual void openLearnWindow(AAssignableComponent* control, int index) = 0;
    virtual void openLearnWindow(APanel* panel, VSTGUI::CPoint where, int index) = 0;
    virtual void closeLearnWindow() = 0;

    // The host's code from its vendor string (kHost...).
    virtual int getHost();
    virtual int getKnobMode() { return kKnobLineaire; }
    virtual bool isParameterAutomatable(int index)
    {
        (void)index;
        return false;
    }
    virtual void beginParameterAutomated(int index);
    virtual void endParameterAutomated(int index);
    virtual bool controlPopupOnMouseOver() { return true; }
    virtual bool controlPopupOnMouseClic() { return true; }

    // The host code of a vendor string: the first table entry the string
    // begins with.
    static int CodeHost(const char* vendeur);

protected:
    VstInstInterface* instrument() { return instrument_; }

private:
    GuiInterface* gui_ = nullptr;
    VstInstInterface* const instrument_;
    CableConnectionManager* connexions_ = nullptr;
};
