#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "AParameterReceptor.h"
#include "CControlListener.h"

class ACable;
class ACableInput;
class ACableOutput;
class APanel;
class Cable;
class CableSetView;
class GuiInterface;
class InstrumentInterface;

// Knows every jack of the editor and turns the user's cable gestures and
// menu choices into connection parameters, which it only ever changes
// through the instrument's parameter road. Twice a second it rebuilds the
// drawn cables from the connection parameters as they stand. GUI thread
// only.
class CableConnectionManager : public VSTGUI::CControlListener, public AParameterReceptor
{
public:
    // Rebuild period of the drawn cables.
    static constexpr std::int64_t kBuildPeriod = 500;

    CableConnectionManager(InstrumentInterface* instrument, GuiInterface* gui);
    virtual ~CableConnectionManager();
    CableConnectionManager(const CableConnectionManager&) = delete;
    CableConnectionManager& operator=(const CableConnectionManager&) = delete;

    void valueChanged(VSTGUI::CControl* control) override;
    virtual void idle(std::int64_t now, CableSetView* cables);
    void setParameter(int index, float value) override
    {
        (void)index;
        (void)value;
    }
    void setHighlight(float value) override { (void)value; }

    void registerInputConnector(ACableInput* input, const std::string& category);
    void registerOutputConnector(ACableOutput* output, const std::string& category);
    // Jacks were enabled or disabled: the menus are built again on next use.
    void connectorListHasChanged();

    void startCable(ACableInput* input, int x, int y);
    void startCable(ACableOutput* output, int x, int y);
    void dragCable(int x, int y);
    void endCable(int x, int y);

    void connectionMenu(ACableInput* input);
    void connectionMenu(ACableOutput* output);

    void unplugInput(int parameter);
    void unplugOutput(int output);
    // The lowest audio input plugged into the output, else −1.
    int isOutputConnected(int output);
    void buildCables(CableSetView* cables);

    bool isDragging() const { return dragging_; }
    Cable* getDragCable() const { return dragCable_; }

private:
    using Categories = std::map<std::string, std::vector<ACable*>>;

    void Eclaire(std::map<int, ACableInput*>& jacks, bool on);
    void Eclaire(std::map<int, ACableOutput*>& jacks, bool on);
    void AutoScroll(bool on);
    void Connecte(int parameter, float value);
    ACableOutput* SortieAudio(int output) const;

    InstrumentInterface* instrumentInterface_;
    GuiInterface* guiInterface_;
    std::map<int, ACableOutput*> audioOutputs_;
    std::map<int, ACableInput*> audioInputs_;
    Categories audioOutputsByCategory_;
    Categories audioInputsByCategory_;
    std::map<int, ACableOutput*> triggerOutputs_;
    std::map<int, ACableInput*> triggerInputs_;
    Categories triggerOutputsByCategory_;
    Categories triggerInputsByCategory_;
    std::map<int, ACableOutput*> syncOutputs_;
    std::map<int, ACableInput*> syncInputs_;
    bool dragging_ = false;
    ACableInput* dragFromInput_ = nullptr;
    ACableOutput* dragFromOutput_ = nullptr;
    int dragOriginX_ = 0;
    int dragOriginY_ = 0;
    int dragEndX_ = 0;
    int dragEndY_ = 0;
    Cable* dragCable_ = nullptr;
    std::int64_t lastBuildTime_ = 0;
};
